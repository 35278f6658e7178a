// Static `Instance` for managers: either the last one created wins, or a second one destroys itself.
#pragma once
#include "engine/core/GameObject.h"

namespace vk {

template <class T>
class Singleton {
public:
    // Absent when there is none, or when its object has been destroyed (e.g. its scene was unloaded).
    static T* Instance() { return instance_.get(); }

protected:
    // Call from Awake: the last one created wins.
    void ClaimInstance() { instance_ = static_cast<T*>(this); }
    // Call from Awake: a second one destroys its own object and returns false.
    bool ClaimUniqueInstance() {
        T* self = static_cast<T*>(this);
        if (instance_ && instance_.get() != self) {
            Destroy(self->gameObject());
            return false;
        }
        instance_ = self;
        return true;
    }
    void ReleaseInstance() {
        if (instance_.get() == static_cast<T*>(this)) instance_.reset();
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace vk
