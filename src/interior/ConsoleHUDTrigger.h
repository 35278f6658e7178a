// The trigger by the console that shows the flight controls while the walking player stands there.
#pragma once
#include "engine/core/Component.h"

class ConsoleHUDTrigger : public vk::Component {
public:
    void OnTriggerEnter(vk::Collider* other) override;
    void OnTriggerExit(vk::Collider* other) override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    // Whether `other` is the walking player and the room is seen.
    static bool Counts(vk::Collider* other);
};
