// Place rows: their text, the tap that sets the destination, and removal with a shrink.
#include "src/navigation/LocationItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "src/core/VORNAK.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/navigation/FavoritesPanel.h"
#include "src/navigation/HistoryPanel.h"
#include "src/shared/WindowAnimations.h"

// Each row acts from its own copy of a place: a tap hands that copy to the terminal as the future,
// while removal goes up to the enclosing panel, which recognises the row by its address. Once
// removal has begun, removed_ makes further taps and removals do nothing while the row shrinks.
void LocationItem::SetLocation(SpaceTimeLocation& record) {
    // The text is made before the copy is taken, so the copy carries any date that making the text
    // has refreshed.
    const std::string text = record.ToStringNoLines();
    spaceTimeLocation = record;
    if (info) info->text = text;
    gameObject()->SetName(text);
}

void LocationItem::ItemClick() {
    VORNAK* vessel = VORNAK::Instance();
    if (removed_ || !vessel || !vessel->destionationTerminal) return;
    vessel->destionationTerminal->SetFuture(spaceTimeLocation);
}

void LocationItem::RemoveFromHistory() {
    if (removed_) return;
    if (auto* panel = gameObject()->GetComponentInParent<HistoryPanel>()) panel->RemoveHistoryElement(*this);
    ShrinkAway();
}

void LocationItem::RemoveFromSaved() {
    if (removed_) return;
    if (auto* panel = gameObject()->GetComponentInParent<FavoritesPanel>()) panel->RemoveLocation(*this);
    ShrinkAway();
}

void LocationItem::ShrinkAway() {
    removed_ = true;
    vk::Ref<vk::GameObject> row(gameObject());
    vk::Tween::Scale(transform(), vk::Vector3::zero(), WindowAnimations::kAnimationSeconds)
        .SetUpdate(true)
        .OnComplete([row] {
            // The row may already be gone when the shrink ends, so the held reference is tested
            // first.
            if (row) vk::Destroy(row.get());
        });
}
