// Frees unreferenced assets and collects garbage whenever the platform warns that memory runs short.
#pragma once
#include "engine/core/Component.h"

class MemoryManager : public vk::Component {
public:
    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    int token_ = 0;
    bool subscribed_ = false;
};
