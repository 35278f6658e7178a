// The vessel's exchangeable outside: a model that fades in and out and may carry lamps.
#pragma once
#include "engine/core/Component.h"

class ExteriorShell : public vk::Component {
public:
    // 0 invisible, 1 solid; the travel fades move it.
    float Opacity() const { return _opacity; }
    void SetOpacity(float value) { _opacity = value; }

    // The base shell has no lamps: it reads 0 and off, and ignores writes.
    virtual float LampIntensity() const { return 0; }
    virtual void SetLampIntensity(float) {}
    virtual bool Lights() const { return false; }
    virtual void SetLights(bool) {}

    bool wantsFrameCallbacks() const override { return false; }

protected:
    float _opacity = 1;
};
