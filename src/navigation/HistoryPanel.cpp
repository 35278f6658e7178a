// The history panel's list: the save record's History.
#include "src/navigation/HistoryPanel.h"

#include "src/core/VORNAK.h"

std::vector<SpaceTimeLocation>* HistoryPanel::RecordsOf(VORNAK& vessel) const { return &vessel.config->History; }

void HistoryPanel::Add(const SpaceTimeLocation& record) {
    // A panel not built yet builds every row from the history, this record's among them.
    if (!built()) {
        Build();
        return;
    }
    std::vector<SpaceTimeLocation>* history = Records();
    if (history && !history->empty() && (*history)[0] == record) AddRow(0);
}

void HistoryPanel::RemoveHistoryElement(const LocationItem& row) { RemoveRow(row); }
