// Rows of places kept in step with a list of the save record.
#include "src/navigation/LocationsPanel.h"

#include <algorithm>
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "src/core/VORNAK.h"
#include "src/navigation/LocationItem.h"
#include "src/navigation/LocationsScrollList.h"

// Keeps three things in step: the save record's list, the rows_ vector and the row objects on
// screen. Derived panels supply the list and the scroll list; Build makes a row for each record
// once, and after that AddRow and RemoveRow change single entries. A caller of AddRow puts the
// record in the list first, whereas RemoveRow erases the record itself and then saves.
std::vector<SpaceTimeLocation>* LocationsPanel::Records() const {
    VORNAK* vessel = vornak ? vornak.get() : VORNAK::Instance();
    return vessel && vessel->config ? RecordsOf(*vessel) : nullptr;
}

void LocationsPanel::Start() {
    vornak = VORNAK::Instance();
    Build();
}

void LocationsPanel::Show() {
    Build();
    WindowAnimations::Show();
}

bool LocationsPanel::Build() {
    if (built_) return true;
    std::vector<SpaceTimeLocation>* records = Records();
    // built_ stays false here, so a panel opened before the records exist tries again at the next
    // Start or Show.
    if (!records) return false;
    built_ = true;
    if (emptyListText) emptyListText->SetActive(true);
    for (size_t k = 0; k < records->size(); ++k) AddRow(k);
    return true;
}

void LocationsPanel::AddRow(size_t position) {
    std::vector<SpaceTimeLocation>* records = Records();
    LocationsScrollList* list = List();
    if (!records || !list || position >= records->size()) return;
    LocationItem* row = list->Add((*records)[position]);
    // Inserting at the record's own position keeps the indexes paired: a new record at 0 moves
    // every older record and row up by one. The position is capped at the end of rows_.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(std::min(position, rows_.size())), row);
    if (emptyListText) emptyListText->SetActive(false);
}

void LocationsPanel::RemoveRow(const LocationItem& row) {
    std::vector<SpaceTimeLocation>* records = Records();
    // Matched by address, as two rows may hold equal places.
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const vk::Ref<LocationItem>& r) { return r == &row; });
    if (records && it != rows_.end()) {
        const size_t k = static_cast<size_t>(it - rows_.begin());
        // Record and row go at the same index: with three entries, removing k = 1 brings the third
        // record and the third row both down to 1.
        if (k < records->size()) records->erase(records->begin() + static_cast<std::ptrdiff_t>(k));
        rows_.erase(it);
    }
    // The save runs even when no row matched.
    if (VORNAK* vessel = vornak.get(); vessel && vessel->config) vessel->SaveInfo();
    if (records && records->empty() && emptyListText) emptyListText->SetActive(true);
}

void LocationsPanel::DescribeState(vk::JsonValue& out) const {
    vk::JsonValue texts = vk::JsonValue::MakeArray();
    std::vector<const LocationItem*> shown;
    for (const vk::Ref<LocationItem>& r : rows_)
        if (r) shown.push_back(r.get());
    // rows_ follows the record's order, which can differ from the order on screen, so a separate
    // list is sorted by sibling index.
    std::sort(shown.begin(), shown.end(), [](const LocationItem* a, const LocationItem* b) {
        return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    });
    for (const LocationItem* r : shown) texts.Push(r->info ? r->info->text : r->gameObject()->name());
    out.Set("rows", std::move(texts));
    out.Set("emptyListText", emptyListText && emptyListText->activeSelf());
}
