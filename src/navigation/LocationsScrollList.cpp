// Making place rows: each new one goes to the same sibling position.
#include "src/navigation/LocationsScrollList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "src/navigation/LocationItem.h"

// Makes a row from the template under the scroll content, or under the list itself when there is
// none, and fills it before activating it.
LocationItem* LocationsScrollList::Add(SpaceTimeLocation& record) {
    vk::Transform* parent = transform();
    if (auto* scroll = GetComponent<vk::ScrollRect>(); scroll && scroll->content) parent = scroll->content->transform();
    vk::GameObject* row = vk::Templates::Instantiate(template_.name, parent);
    if (!row) return nullptr;
    auto* item = row->GetComponent<LocationItem>();
    if (item) item->SetLocation(record);
    row->SetActive(true);
    // Placing each row at one index reverses the order of adding: with index 0, records a, b, c
    // show as c, b, a.
    row->transform()->SetSiblingIndex(index);
    return item;
}
