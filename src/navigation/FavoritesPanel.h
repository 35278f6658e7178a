// The saved-places panel: places the player chose to keep, in the order saved.
#pragma once
#include "src/navigation/LocationsPanel.h"
#include "src/navigation/LocationsScrollList.h"

class FavoritesPanel : public LocationsPanel {
public:
    vk::Ref<LocationsScrollList> savedListBox;

    // The save-place button: keeps a copy of the present, with a row for it, and saves.
    void SaveLocation();
    // Removes the row's record from the saved places and saves.
    void RemoveLocation(const LocationItem& row);

protected:
    LocationsScrollList* List() const override { return savedListBox.get(); }
    std::vector<SpaceTimeLocation>* RecordsOf(VORNAK& vessel) const override;
};
