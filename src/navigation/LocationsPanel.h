// What the history and saved-places panels share: rows built from a list of the save record, kept in step
// with it, and the text shown while the list is empty.
#pragma once
#include <vector>
#include "engine/core/GameObject.h"
#include "src/scripting/StateDump.h"
#include "src/shared/WindowAnimations.h"

class LocationItem;
class LocationsScrollList;
class SpaceTimeLocation;
class VORNAK;

class LocationsPanel : public WindowAnimations, public IDescribeState {
public:
    // Taken when the panel starts.
    vk::Ref<VORNAK> vornak;
    // Shown while the list is empty.
    vk::Ref<vk::GameObject> emptyListText;

    // The rows are built once, from the save record, the first time the panel starts or is shown.
    void Start() override;
    void Show() override;
    // The rows' texts in display order.
    void DescribeState(vk::JsonValue& out) const override;

protected:
    virtual LocationsScrollList* List() const = 0;
    // The save record's list that the panel shows; none before the vessel is set up.
    std::vector<SpaceTimeLocation>* Records() const;
    virtual std::vector<SpaceTimeLocation>* RecordsOf(VORNAK& vessel) const = 0;

    bool Build();
    bool built() const { return built_; }
    // A row for the record at `position` of the list (which already holds it).
    void AddRow(size_t position);
    // Removes the row's own record from the list, whatever equal records it holds too, then saves.
    void RemoveRow(const LocationItem& row);

private:
    // The rows in the order of the list they stand for: the row at k shows the list's record at k, so a row
    // finds its own record even among equal ones.
    std::vector<vk::Ref<LocationItem>> rows_;
    bool built_ = false;
};
