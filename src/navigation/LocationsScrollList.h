// The scrolling list of place rows shared by the history and saved-places panels.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Templates.h"

class LocationItem;
class SpaceTimeLocation;

class LocationsScrollList : public vk::Component {
public:
    // The row (it carries a LocationItem), built under the list's content.
    vk::AssetReference template_;
    // Authored: the sibling position at which every new row is placed.
    int index = 0;

    LocationItem* Add(SpaceTimeLocation& record);

    bool wantsFrameCallbacks() const override { return false; }
};
