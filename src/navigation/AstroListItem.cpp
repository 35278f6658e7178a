// Body rows: filling one from the catalogue and picking its body.
#include "src/navigation/AstroListItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/navigation/CoordinatesPanel.h"
#include "src/universe/AstroBodyData.h"

// Fills one row of the list from a body and hands a press on it to the panel, whose SetTarget
// calls ShowSelected back on the rows to move the highlight.
void AstroListItem::SetAstroBody(AstroBodyData* body, float leftMargin) {
    astroBodyData = body;
    if (astroName) astroName->text = CoordinatesPanel::DisplayName(*body);
    if (image) CoordinatesPanel::ShowIcon(*image, *body);
    if (surfaceIcon) surfaceIcon->SetActive(body->hasSurfaceScene);
    if (transform()->childCount() > 0) {
        vk::RectTransform* first = vk::ui::RectOf(transform()->GetChild(0)->gameObject());
        vk::Vector2 offset = first->offsetMin();
        // The margin adds to the present offset, so filling one row twice with 30 would indent it
        // by 60; the panel's Add fills a row once, when it is made.
        offset.x += leftMargin;
        first->SetOffsetMin(offset);
    }
}

void AstroListItem::ButtonPressed() {
    if (coordinatesPanel) coordinatesPanel->SetTarget(astroBodyData);
}

void AstroListItem::ShowSelected(bool selected) {
    if (highlight) highlight->SetActive(selected);
}
