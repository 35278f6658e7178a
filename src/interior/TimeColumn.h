// The time column of the console: the pillar that rises, falls and spins while the vessel travels.
#pragma once
#include "engine/core/Component.h"

class TimeColumn : public vk::Component {
public:
    bool Running() const { return _running; }
    void SetRunning(bool value) { _running = value; }

    bool wantsFrameCallbacks() const override { return false; }

private:
    bool _running = false;
};
