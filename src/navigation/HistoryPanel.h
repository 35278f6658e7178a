// The history panel: every place the vessel has left, newest first in the save record.
#pragma once
#include "src/navigation/LocationsPanel.h"
#include "src/navigation/LocationsScrollList.h"

class HistoryPanel : public LocationsPanel {
public:
    vk::Ref<LocationsScrollList> historyListBox;

    // A row for the record just put at the head of the history (the arrival's commit does that first).
    void Add(const SpaceTimeLocation& record);
    // Removes the row's record from the history and saves.
    void RemoveHistoryElement(const LocationItem& row);

protected:
    LocationsScrollList* List() const override { return historyListBox.get(); }
    std::vector<SpaceTimeLocation>* RecordsOf(VORNAK& vessel) const override;
};
