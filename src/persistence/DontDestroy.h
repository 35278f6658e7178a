// The marker that keeps an object through scene changes from the moment it is created.
#pragma once
#include "engine/core/GameObject.h"

class DontDestroy : public vk::Component {
public:
    void Awake() override {
        // Only a root can survive on its own; a marked child goes with its root.
        if (!transform()->parent()) vk::DontDestroyOnLoad(gameObject());
    }
    bool wantsFrameCallbacks() const override { return false; }
};
