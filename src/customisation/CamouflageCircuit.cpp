// The camouflage circuit: the mode's shell, the asynchronous shell change, visibility and the siege flicker.
#include "src/customisation/CamouflageCircuit.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "src/core/VORNAK.h"
#include "src/customisation/BeaconShell.h"
#include "src/persistence/ExtraContent.h"

namespace {
using Mode = VORNAKConfig::CamouflageCircuitMode;

// Leaving siege: each step waits, then wears the mode's shell (and, on some, lights the lamp) or the cube.
struct DesiegeStep {
    double wait;
    bool modeShell;
    bool lamp;
};
// The steps alternate between the mode's shell and the cube, wait 4.4 s in all, and end on the
// mode's shell with the lamp lit.
constexpr DesiegeStep kDesiege[] = {
    {0.5, true, true},   {0.4, false, false}, {0.3, true, true},   {0.25, false, false}, {0.25, true, false},
    {0.25, false, false}, {0.25, true, false}, {0.2, false, false}, {0.2, true, false},  {0.2, false, false},
    {0.2, true, false},  {0.2, false, false}, {0.2, true, false},  {0.2, false, false}, {0.2, true, false},
    {0.2, false, false}, {0.2, true, false},  {0.1, false, false}, {0.1, true, true},
};
}  // namespace

VORNAK* CamouflageCircuit::Vessel() const {
    if (VORNAK* own = GetComponent<VORNAK>()) return own;
    return VORNAK::Instance();
}

// An unknown name changes nothing. The new choice is not put on here: Rebuild wears it, and only
// in Shorted mode.
void CamouflageCircuit::SetExteriorSkin(const std::string& name) {
    ExtraContentManager* content = ExtraContentManager::Instance();
    if (!content) return;
    const ExtraContentItem* item = content->GetConfig().GetExterior(name);
    if (!item) return;
    chosenExterior = item->prefab;
    VORNAK* vessel = Vessel();
    if (!vessel) return;
    if (vessel->config) vessel->config->exteriorName = item->name;
    vessel->SaveInfo();
}

// The first entry for the area wins; an area without one gets the factory shell.
vk::AssetReference CamouflageCircuit::GetCamouflage(const std::string& area) const {
    for (const CamouflageSkin& skin : camouflages)
        if (skin.area == area) return skin.shell;
    return factoryShell;
}

void CamouflageCircuit::Rebuild() {
    switch (camouflageMode) {
        case Mode::Factory: ApplyDisguise(factoryShell); break;
        case Mode::Shorted: ApplyDisguise(chosenExterior); break;
        case Mode::Adaptive: ApplyDisguise(GetCamouflage(currentArea)); break;
    }
}

// During siege any asset but the cube is refused. Otherwise this only starts the routine, which
// swaps the shells once the load is done.
void CamouflageCircuit::ApplyDisguise(const vk::AssetReference& asset) {
    VORNAK* vessel = Vessel();
    if (vessel && vessel->SiegeMode() && !(asset == siegeCube)) return;
    if (!shell && vessel) shell = vessel->activeShell;
    StartRoutine(IEApplyDisguise(asset));
}

// The asset is taken by value because the routine can outlive the caller's reference across its
// wait.
vk::Routine CamouflageCircuit::IEApplyDisguise(vk::AssetReference asset) {
    // One change at a time: a request made while a shell is loading is dropped, not queued.
    if (spawningShell) co_return;
    spawningShell = true;
    VORNAK* vessel = Vessel();
    vk::Transform* parent = vessel ? vessel->transform() : transform();
    vk::AsyncInstancePtr handle = asset.InstantiateAsync(parent);
    // Out of sight until it is placed.
    const vk::Quaternion rotation = parent->rotation();
    handle->completed().Subscribe([rotation](vk::AsyncInstance* load) {
        if (vk::GameObject* go = load->result()) go->transform()->SetPositionAndRotation({0, 1000, 0}, rotation);
    });
    auto loaded = [handle] { return handle->isDone(); };
    co_await vk::WaitUntil(loaded);

    ExteriorShell* next = handle->result() ? handle->result()->GetComponent<ExteriorShell>() : nullptr;
    if (next) {
        ExteriorShell* old = shell.get();
        if (!old && vessel) old = vessel->activeShell.get();
        // A change in the middle of a fade carries the fade on: the new shell takes the old one's opacity, and
        // its lamp's intensity when the old one had a lamp (a shell without one reads 0, which is no setting).
        const float opacity = old ? old->Opacity() : 1.0f;
        const float lamp = dynamic_cast<BeaconShell*>(old) ? old->LampIntensity() : 1.0f;
        // The old shell goes only after its opacity and lamp were read. One loaded by an earlier
        // change is released through its handle; without a handle it is destroyed directly, unless
        // it sits on the circuit's own object, which would be destroyed with it.
        if (shellHandle) shellHandle->Release();
        else if (old && old->gameObject() != gameObject()) vk::Destroy(old->gameObject());
        shellHandle = handle;
        shell = next;
        if (vessel) vessel->activeShell = next;
        // Brings the shell from its waiting place at height 1000 to the parent's origin.
        next->transform()->SetLocalPosition(vk::Vector3::zero());
        next->transform()->SetLocalEulerAngles(vk::Vector3::zero());
        next->SetLights(vessel && vessel->Lights());
        next->SetOpacity(opacity);
        next->SetLampIntensity(lamp);
        // Needs the new shell to be set already; one that arrives while visibility is off is
        // hidden too.
        SetVisible(_visible);
    } else {
        // Nothing usable came: the old shell stays.
        handle->Release();
    }
    // Reached after a failed load too; left set, it would block every later change.
    spawningShell = false;
    vk::SceneManager::UnloadUnusedAssets();
}

// Remembered even with no shell worn, so the next one takes it on arrival. The lights need both
// visibility and the vessel's own lights.
void CamouflageCircuit::SetVisible(bool value) {
    _visible = value;
    ExteriorShell* worn = shell.get();
    if (!worn) return;
    worn->EnableVisuals(value);
    VORNAK* vessel = Vessel();
    worn->SetLights(value && vessel && vessel->Lights());
}

void CamouflageCircuit::LampToOne() {
    if (ExteriorShell* worn = shell.get()) worn->SetLampIntensity(1);
}

vk::Routine CamouflageCircuit::ISiege() {
    co_await vk::WaitForSeconds(0.1);
    ApplyDisguise(siegeCube);
    co_await vk::WaitForSeconds(0.5);
    // The first request is dropped if another shell is still loading; this one, 0.6 s after the
    // start, asks again.
    ApplyDisguise(siegeCube);
}

// Siege mode must be off by now, or ApplyDisguise refuses the mode's shells. The steps don't wait
// for loads, so a request made during one is lost.
vk::Routine CamouflageCircuit::IDesiege() {
    for (const DesiegeStep& step : kDesiege) {
        co_await vk::WaitForSeconds(step.wait);
        if (step.modeShell) Rebuild();
        else ApplyDisguise(siegeCube);
        // The shell worn now may still be the old one; the incoming one copies a beacon's 1, or
        // gets 1 if the old one had no lamp.
        if (step.lamp) LampToOne();
    }
}

void CamouflageCircuit::DescribeState(vk::JsonValue& out) const {
    out.Set("camouflageMode", vk::Json::ToJson(camouflageMode));
    out.Set("currentArea", currentArea);
    out.Set("shell", shell ? vk::JsonValue(shell->gameObject()->name()) : vk::JsonValue());
    out.Set("chosenExterior", chosenExterior.name);
    out.Set("spawningShell", spawningShell);
    out.Set("Visible", _visible);
}
