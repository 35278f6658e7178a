// The solar-system overlay: the layer of body icons, and the orbit lines it fades in and out.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Canvas.h"

class AstroHUD : public vk::Component, public vk::Singleton<AstroHUD> {
public:
    vk::Ref<vk::Canvas> canvas;
    vk::Ref<vk::GameObject> astroIconsPanel;

    static AstroHUD* Instance() { return vk::Singleton<AstroHUD>::Instance(); }

    bool Visible() const { return _visible; }
    void SetVisible(bool value);

    void Awake() override { ClaimInstance(); }
    // Takes the space camera and the stored overlay setting ("AstroHUD", default 1).
    void Start() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    bool _visible = true;
};
