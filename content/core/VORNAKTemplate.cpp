// The vessel template: the VORNAK with its terminal, energy stores, stabiliser, camouflage circuit and sources.
//
// A new save holds 50000 Pellux in the main store and 10000 in the emergency store; the capacities below
// keep all of it, so a new vessel makes fifty standard trips (1000 each, 2000 in fast mode) before it
// has to touch the emergency store.
#include "content/customisation/Shells.h"
#include "content/hud/FlightUITemplate.h"
#include "content/persistence/CompanionTemplates.h"
#include "content/vortex/TravelSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/FlightStabilizer.h"
#include "src/core/PelluxDeposit.h"
#include "src/core/VORNAK.h"
#include "src/customisation/CamouflageCircuit.h"
#include "src/hud/Speedometer.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/persistence/DontDestroy.h"

namespace {

constexpr double kMainCapacity = 50000;
constexpr double kEmergencyCapacity = 10000;
constexpr int kMaxHealth = 1000;

PelluxDeposit* Store(vk::GameObject* vessel, const char* name, double capacity) {
    vk::GameObject* go = vk::GameObject::Create(name, vessel->transform());
    auto* store = go->AddComponent<PelluxDeposit>();
    store->capacity = capacity;
    store->amount = capacity;
    return store;
}

vk::AudioSource* Source(vk::GameObject* vessel, const char* name, bool loop) {
    vk::GameObject* go = vk::GameObject::Create(name, vessel->transform());
    auto* source = go->AddComponent<vk::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    source->SetSpatialBlend(1);
    return source;
}

// Fast-mode power rises slowly at first and steeply toward full throttle, where it reaches 1.
vk::AnimationCurve PowerCurve() {
    return vk::AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 1.0f, 1.0f}, {1.0f, 1.0f, 2.0f, 2.0f}};
}

vk::GameObject* Vessel(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create(companion_templates::kVessel, parent);
    go->AddComponent<DontDestroy>();
    auto* body = go->AddComponent<vk::Rigidbody>();
    body->SetUseGravity(true);
    go->AddComponent<DestinationTerminal>();
    auto* stabilizer = go->AddComponent<FlightStabilizer>();
    stabilizer->rigidbody = body;
    stabilizer->SetEnabled(false);
    go->AddComponent<Speedometer>()->rb = body;
    auto* circuit = go->AddComponent<CamouflageCircuit>();
    shells::AuthorCamouflageCircuit(*circuit);

    auto* vessel = go->AddComponent<VORNAK>();
    vessel->rigidbody = body;
    vessel->flightStabilizer = stabilizer;
    vessel->camouflageCircuit = circuit;
    vessel->maxHealth = kMaxHealth;
    vessel->health = kMaxHealth;
    vessel->power = 10;
    vessel->maxPower = 1000000;
    vessel->powerCurve = PowerCurve();
    // At half throttle the engine gives 500 km/s² (a space-scale drive); a hundred-thousandth of a unit per unit of
    // thrust and step lets the main store carry about 200 s of such flight, and one trip costs about 4 s of it.
    vessel->pelluxConsumption = 0.00001f;
    vessel->travelCost = 1000;
    vessel->mainPellux = Store(go, "MainPellux", kMainCapacity);
    vessel->emergencyPellux = Store(go, "EmergencyPellux", kEmergencyCapacity);

    vessel->externalHum = Source(go, "ExternalHum", true);
    vessel->timeColumn = Source(go, "TimeColumn", true);
    vessel->alarmBell = Source(go, "AlarmBell", false);
    vessel->matAudioSource = Source(go, "MatAudioSource", false);
    vessel->drum = Source(go, "Drum", false);
    travel_sounds::Assign(*vessel);
    vessel->timeVortexTemplate = "TimeVortex";
    // The flight interface lives and dies with the vessel.
    hud_content::BuildFlightUI(go->transform());
    return go;
}

const vk::TemplateRegistration kVesselTemplate(companion_templates::kVessel, Vessel);

}  // namespace
