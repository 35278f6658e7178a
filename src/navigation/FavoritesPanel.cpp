// The saved-places panel's list: the save record's SavedPlaces.
#include "src/navigation/FavoritesPanel.h"

#include "src/core/VORNAK.h"
#include "src/navigation/DestinationTerminal.h"

// Points the shared list code at the vessel's own SavedPlaces, so a row removed through the base
// class also leaves the save record.
std::vector<SpaceTimeLocation>* FavoritesPanel::RecordsOf(VORNAK& vessel) const {
    return &vessel.config->SavedPlaces;
}

void FavoritesPanel::SaveLocation() {
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel || !vessel->config || !vessel->destionationTerminal) return;
    // Rows are built before the push; a first build afterwards would already include the new
    // record, and AddRow would then show it twice.
    Build();
    std::vector<SpaceTimeLocation>& saved = vessel->config->SavedPlaces;
    saved.push_back(vessel->destionationTerminal->GetPresent());
    AddRow(saved.size() - 1);
    vessel->SaveInfo();
}

void FavoritesPanel::RemoveLocation(const LocationItem& row) { RemoveRow(row); }
