// One row of the history or saved-places list: a place and time on one line, tapped to travel there.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "src/persistence/SpaceTimeLocation.h"

class LocationItem : public vk::Component {
public:
    // The row's copy of its record; the owning panel keeps which stored record the row stands for.
    SpaceTimeLocation spaceTimeLocation;
    vk::Ref<vk::Text> info;

    const SpaceTimeLocation& location() const { return spaceTimeLocation; }
    // Writes the record's one-line text (which brings a real-time record's stored date to now) and keeps a
    // copy; the row is named after the text.
    void SetLocation(SpaceTimeLocation& record);

    // The row's place and time become the destination, as a copy; the lists stay as they are.
    void ItemClick();
    // The owning panel forgets the row's record, then the row shrinks away.
    void RemoveFromHistory();
    void RemoveFromSaved();

    bool wantsFrameCallbacks() const override { return false; }

private:
    void ShrinkAway();
    bool removed_ = false;
};
