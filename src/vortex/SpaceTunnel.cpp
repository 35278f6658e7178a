// The space tunnel's showing, hiding and following of the vessel.
#include "src/vortex/SpaceTunnel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "src/core/VORNAK.h"
#include "src/universe/AstroBody.h"

void SpaceTunnel::Show(AstroBody* body) {
    _visible = true;
    // A null body, or one without a local-space body, leaves the earlier target in place; with
    // none set, LateUpdate falls back to the vessel.
    if (body && body->localSpaceBody) follow = body->localSpaceBody->transform();
    if (particleSystem && !particleSystem->isPlaying()) particleSystem->Play();
}

void SpaceTunnel::Hide() {
    _visible = false;
    if (particleSystem && !particleSystem->isStopped()) particleSystem->Stop();
}

void SpaceTunnel::SetSpeed(float speed) {
    if (particleSystem) particleSystem->main.simulationSpeed = speed + 7.5f;
}

void SpaceTunnel::LateUpdate() {
    if (!follow)
        if (VORNAK* vessel = VORNAK::Instance()) follow = vessel->transform();
    if (!follow) return;
    // A direction shorter than about 1e-5 gives nothing to look along; the tunnel then keeps its
    // position as well as its rotation this frame.
    if (targetRotation.sqrMagnitude() < 9.9999994e-11f) return;
    transform()->SetPosition(follow->position());
    const vk::Quaternion look = vk::Quaternion::LookRotation(targetRotation);
    // Each frame closes a share of the remaining turn: 0.2 of it at 0.02 s, and all of it from 0.1
    // s upward, where the clamp holds the share at 1.
    transform()->SetRotation(
        vk::Quaternion::Slerp(transform()->rotation(), look, vk::Mathf::Clamp01(vk::Time::deltaTime() * 10)));
}

void SpaceTunnel::DescribeState(vk::JsonValue& out) const {
    out.Set("Visible", Visible());
    out.Set("playing", particleSystem ? particleSystem->isPlaying() : false);
    out.Set("simulationSpeed", particleSystem ? vk::Json::ToJson(particleSystem->main.simulationSpeed) : vk::JsonValue());
}
