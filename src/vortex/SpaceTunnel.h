// The space tunnel: particles round the vessel while it flies faster than super-cruise, turned along its flight.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "src/scripting/StateDump.h"

class AstroBody;

class SpaceTunnel : public vk::Component, public vk::Singleton<SpaceTunnel>, public IDescribeState {
public:
    // What the tunnel sits on: the vessel's local-space body.
    vk::Ref<vk::Transform> follow;
    vk::Ref<vk::ParticleSystem> particleSystem;
    // The direction the tunnel turns to: the vessel's direction of flight.
    vk::Vector3 targetRotation;

    static SpaceTunnel* Instance() { return vk::Singleton<SpaceTunnel>::Instance(); }
    // Only an existing tunnel can be visible.
    static bool Visible() { return Instance() && _visible; }
    static void SetVisible(bool value) { _visible = value; }

    void Show(AstroBody* body);
    void Hide();
    // The particles run at speed + 7.5 times their normal rate.
    void SetSpeed(float speed);
    void SetRotation(const vk::Vector3& direction) { targetRotation = direction; }

    void Awake() override { ClaimInstance(); }
    void LateUpdate() override;
    void OnDestroy() override { ReleaseInstance(); }

    void DescribeState(vk::JsonValue& out) const override;

private:
    static inline bool _visible = false;
};
