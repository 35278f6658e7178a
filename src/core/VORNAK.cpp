// The vessel's state, levers, power, energy, health, set-up from the save record, start-up and shut-down.
#include "src/core/VORNAK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "src/core/FlightStabilizer.h"
#include "src/core/PelluxDeposit.h"
#include "engine/core/World.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/customisation/CamouflageCircuit.h"
#include "src/customisation/ExteriorShell.h"
#include "src/hud/FlightUI.h"
#include "src/hud/HealthBars.h"
#include "src/hud/PelluxPanel.h"
#include "src/hud/TargetInfoPanel.h"
#include "src/interior/VORNAKInterior.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/persistence/ExtraContent.h"
#include "src/persistence/GameScenes.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/GlobeCoordinates.h"

// Fills in only the references that were not already set, from components on the same object. The
// instance is claimed first.
void VORNAK::Awake() {
    ClaimInstance();
    if (!destionationTerminal) destionationTerminal = GetComponent<DestinationTerminal>();
    // A terminal that woke before the vessel was added finds it now.
    if (destionationTerminal && !destionationTerminal->vornak) destionationTerminal->vornak = this;
    if (!rigidbody) rigidbody = GetComponent<vk::Rigidbody>();
    if (!flightStabilizer) flightStabilizer = GetComponent<FlightStabilizer>();
    if (!camouflageCircuit) camouflageCircuit = GetComponent<CamouflageCircuit>();
}

// ---- Properties ----

void VORNAK::SetFlightMode(VORNAK_FlightMode value) {
    // The record is kept in step with the field, and the power is recomputed because the mode
    // selects its formula. The engine sound is brought up only while flying or in the vortex, so
    // choosing a mode at rest stays silent.
    _flightMode = value;
    if (config) config->flightMode = value;
    UpdatePower();
    if ((_State == VORNAK_State::InVortex || _flyMode) && timeColumn) {
        timeColumn->SetVolume(kTimeColumnVolume);
        if (!timeColumn->isPlaying()) timeColumn->Play();
    }
    OnPropertyChanged("FlightMode");
}

void VORNAK::SetEmergencyMode(bool value) {
    _emergencyMode = value;
    if (config) config->emergencyMode = value;
    if (PelluxPanel* panel = EnergyPanel()) panel->SwitchPelluxBars(value);
    // The clip is exchanged only if it differs, so repeating the same mode does not restart the
    // sound; playback resumes only if it was already running.
    const vk::AudioClipPtr& loop = value ? emergencyFlight : timeColumnClip;
    if (timeColumn && timeColumn->clip() != loop) {
        const bool wasPlaying = timeColumn->isPlaying();
        timeColumn->SetClip(loop);
        if (wasPlaying) timeColumn->Play();
    }
    OnPropertyChanged("EmergencyMode");
}

void VORNAK::SetHandbrake(BrakeLevel value) {
    // A fixed brake is refused during siege mode, and an unchanged level is ignored, so neither
    // notifies nor saves. The handbrake sound below still plays in both cases.
    if (!(value == BrakeLevel::Fixed && _siegeMode) && value != _brakes) {
        _brakes = value;
        // Must follow the assignment, because CheckLevers reads the stored brake and not an
        // argument.
        CheckLevers();
        if (TargetInfoPanel* panel = TargetInfoPanel::Instance()) {
            if (_brakes != BrakeLevel::Flight) panel->Hide();
            else if (GetTarget()) panel->Show();
        }
        OnPropertyChanged("Handbrake");
        SaveInfo();
    }
    if (interior) interior->PlayHandbrake();
}

void VORNAK::SetSpaceThrottle(float value) {
    _spaceThrottle = value;
    CheckLevers();
    if (interior) {
        // The lever animations belong to the two end stops alone; values in between only change
        // the power and the lever logic.
        if (value == 1.0f) interior->ThrottleDown();
        else if (value == 0.0f) interior->ThrottleUp();
    }
    UpdatePower();
    OnPropertyChanged("SpaceThrottle");
}

void VORNAK::SetUseGravity(bool value) {
    _useGravity = value;
    if (rigidbody) rigidbody->SetUseGravity(value);
    OnPropertyChanged("UseGravity");
}

void VORNAK::SetConstrainPosition(bool value) {
    _constrainPosition = value;
    if (!rigidbody) return;
    const vk::RigidbodyConstraints c = rigidbody->constraints();
    // Touches only the position bits, so any rotation constraints on the body survive.
    rigidbody->SetConstraints(value ? c | vk::RigidbodyConstraints::FreezePosition
                                    : c & ~vk::RigidbodyConstraints::FreezePosition);
}

// Called by CheckLevers whenever a lever is examined, so it must bear being given the same value
// again: sounds already playing are not restarted and the auto-save guards itself. Turning it off
// inside the vortex changes only the flag and the joysticks, leaving sound, column and lamp
// running.
void VORNAK::SetFlyMode(bool value) {
    _flyMode = value;
    if (value) {
        StartRoutine(IEFlyingAutoSave());
        if (timeColumn) {
            timeColumn->SetLoop(true);
            if (!timeColumn->isPlaying()) timeColumn->Play();
            timeColumn->SetVolume(kTimeColumnVolume);
        }
        // A lamp animation already running is replaced, so its pulses never overlap.
        lampAnimation.Stop();
        lampAnimation = StartRoutine(LampAnimation());
        if (interior && interior->timeColumn) interior->timeColumn->SetRunning(true);
        if (flightStabilizer) {
            flightStabilizer->SetEnabled(true);
            flightStabilizer->direction = vk::Vector3::up();
        }
        // Picks the terminal's destination only when no target is set yet and the destination is
        // another body than the one the vessel is at. With no known surroundings, any destination
        // with body data counts as elsewhere.
        if (!targetData && UniverseManager::Instance() && destionationTerminal) {
            const AstroBodyData* destination = destionationTerminal->GetFuture().location.GetAstroBodyData();
            const AstroBodyData* here = nullptr;
            if (environmentInfo && environmentInfo->astroBody) here = environmentInfo->astroBody->astroBodyData;
            // The catalogue's body data is shared, never owned by the place that names it.
            if (destination && destination != here) SetTarget(const_cast<AstroBodyData*>(destination));
        }
    } else if (_State != VORNAK_State::InVortex) {
        // Normally only the looping is switched off; the emergency clip is stopped outright.
        if (timeColumn) {
            timeColumn->SetLoop(false);
            if (emergencyFlight && timeColumn->clip() == emergencyFlight) timeColumn->Stop();
        }
        // Limited to the On state, so the interior column is left alone during take-off, landing,
        // start-up and shut-down.
        if (_State == VORNAK_State::On && interior && interior->timeColumn) interior->timeColumn->SetRunning(false);
        if (flightStabilizer) flightStabilizer->SetEnabled(false);
    }
    if (FlightUI* ui = FlightUI::Instance()) ui->CheckJoysticksVisibility();
}

void VORNAK::SetSiegeMode(bool value) {
    // The early return means listeners are told, and the routine started, only on a real change.
    if (value == _siegeMode) return;
    _siegeMode = value;
    OnPropertyChanged("SiegeMode");
    // The vessel cannot fold up inside the vortex.
    if (value && _State == VORNAK_State::InVortex) {
        _siegeMode = false;
        return;
    }
    StartRoutine(ISiegeMode(value));
}

void VORNAK::SetLights(bool value) {
    _lights = value;
    if (config) config->lightsOn = value;
    if (ExteriorShell* shell = activeShell.get()) {
        shell->SetLights(value);
        // The lamp is eased only in the On state, to full intensity with lights on and half with
        // them off. The earlier tween is killed first so that two never drive the same lamp.
        if (_State == VORNAK_State::On) {
            lampTween.Kill();
            vk::Ref<ExteriorShell> ref(shell);
            lampTween = vk::Tween::To([ref] { return ref ? ref->LampIntensity() : 0.0f; },
                                      [ref](float v) { if (ref) ref->SetLampIntensity(v); }, value ? 1.0f : 0.5f, 0.25f)
                            .SetTarget(shell);
        }
    }
    OnPropertyChanged("Lights");
}

// ---- Levers and power ----

void VORNAK::CheckLevers() {
    // Levers have no effect in siege mode, not even on a flight in progress.
    if (_siegeMode) return;
    // A throttle below half or a fixed brake breaks off a take-off or brings the vessel out of the
    // vortex. Dematerialising needs more than half, the vortex brake and the On state. At exactly
    // 0.5 with the vortex brake neither branch applies.
    if (_spaceThrottle < 0.5f || _brakes == BrakeLevel::Fixed) {
        if (_State == VORNAK_State::TakingOff) CancelDemat();
        else if (_State == VORNAK_State::InVortex) Materialize();
    } else if (_spaceThrottle > 0.5f && _brakes == BrakeLevel::Vortex && _State == VORNAK_State::On) {
        Dematerialize();
    }
    // Evaluated last, so it sees any state the calls above have set. Flight needs only a throttle
    // above 0: 0.3 with the flight brake flies, although 0.3 would end a vortex journey.
    SetFlyMode(_brakes == BrakeLevel::Flight && _spaceThrottle > 0 && _State == VORNAK_State::On);
}

// Steps through strict thresholds from the top down, so the first match wins: 0.35 gives 100, and
// 0.1 or less gives 1.
double VORNAK::FastMultiplier(float t) {
    if (t > 0.9f) return 20000000;
    if (t > 0.8f) return 10000000;
    if (t > 0.7f) return 1000000;
    if (t > 0.6f) return 100000;
    if (t > 0.5f) return 10000;
    if (t > 0.4f) return 1000;
    if (t > 0.3f) return 100;
    if (t > 0.2f) return 10;
    if (t > 0.1f) return 5;
    return 1;
}

// Standard mode is linear, so half throttle gives half of maxPower. Otherwise the curve and the
// stepped multiplier both apply. Anything that changes the throttle or the mode has to call this
// again, since power is stored.
void VORNAK::UpdatePower() {
    const float t = _spaceThrottle;
    if (_flightMode == VORNAK_FlightMode::Standard) power = maxPower * t;
    else power = maxPower * powerCurve.Evaluate(t) * FastMultiplier(t);
}

// ---- Energy ----

PelluxPanel* VORNAK::EnergyPanel() const {
    // Null when the monitor, its console panel or a panel of the right type is absent; callers
    // must check.
    VORNAKMonitor* screen = monitor.get();
    if (!screen || !screen->consolePanel) return nullptr;
    return dynamic_cast<PelluxPanel*>(screen->consolePanel->pellux.get());
}

// Draws on a single store chosen by the emergency mode and never falls back to the other. A
// missing store counts as a refusal.
bool VORNAK::TakePelluxEnergy(double amount) {
    PelluxDeposit* store = _emergencyMode ? emergencyPellux.get() : mainPellux.get();
    return store && store->TakeEnergy(amount);
}

// Fills the emergency store first and passes what does not fit on to the main one. With 4900 of
// 5000 in the emergency store, adding 300 tops it up and sends 200 to the main store. What the
// main store cannot hold is dropped.
void VORNAK::AddPelluxEnergy(double amount) {
    PelluxDeposit* emergency = emergencyPellux.get();
    PelluxDeposit* main = mainPellux.get();
    if (emergency && emergency->GetAmountNormalized() < 1) {
        const double surplus = emergency->AddEnergy(amount);
        if (config) config->emergencyPellux = emergency->GetAmount();
        SaveInfo();
        // Recurses only once: a surplus means the emergency store is now full, so the next call
        // takes the main branch.
        if (surplus > 0) AddPelluxEnergy(surplus);
    } else if (main && main->GetAmountNormalized() < 1) {
        main->AddEnergy(amount);
        if (config) config->mainPellux = main->GetAmount();
        SaveInfo();
    }
}

// ---- Health ----

void VORNAK::AddHealth(int amount) {
    // Limited to the missing health before pricing, so nobody pays for points that cannot be
    // added: at 70 of 100, a request for 50 becomes 30 and costs 1.5.
    amount = vk::Mathf::Clamp(amount, 0, maxHealth - health);
    // The price is formed in single precision.
    const float cost = 0.05f * static_cast<float>(amount);
    // The energy is taken first; if the store refuses, the health stays as it was.
    if (TakePelluxEnergy(cost)) GameEntity::AddHealth(amount);
}

// Damage counts only in the On state and outside siege mode, so a vessel in the vortex, taking off
// or landing takes none.
void VORNAK::TakeDamage(int damage, const std::string& info) {
    if (!_siegeMode && _State == VORNAK_State::On) GameEntity::TakeDamage(damage, info);
}

// Death puts the vessel in siege mode, which in turn makes TakeDamage ignore further hits.
void VORNAK::Die() {
    SetSiegeMode(true);
    GameEntity::Die();
}

// ---- Save record ----

void VORNAK::SetUp(const VORNAKConfig& record) {
    // Every check comes before the first write, so a record that is refused leaves the vessel as
    // it was. The names are checked only when a content manager exists.
    if (!record.Present) throw std::runtime_error("The save holds no present place");
    if (!record.Future) throw std::runtime_error("The save holds no future place");
    if (!record.Past) throw std::runtime_error("The save holds no past place");
    if (ExtraContentManager* content = ExtraContentManager::Instance()) {
        const ExtraContent& catalogue = *content->extraContent;
        if (!catalogue.GetExterior(record.exteriorName))
            throw std::runtime_error("No exterior named '" + record.exteriorName + "' in the catalogue");
        if (!catalogue.GetInterior(record.interiorName))
            throw std::runtime_error("No interior named '" + record.interiorName + "' in the catalogue");
    }
    if (!mainPellux || !emergencyPellux) throw std::runtime_error("The vessel has no energy stores");
    if (!destionationTerminal) throw std::runtime_error("The vessel has no destination terminal");

    // The record must be in place before the setters below, which write their values into it.
    config = record;
    // The vessel starts outside emergency mode whatever the record says.
    config->emergencyMode = false;
    mainPellux->SetEnergy(record.mainPellux);
    emergencyPellux->SetEnergy(record.emergencyPellux);

    DestinationTerminal& terminal = *destionationTerminal;
    terminal.SetFuture(*record.Future);
    terminal.SetPresent(*record.Present);
    terminal.timeDifference = vk::TimeSpan(record.timeDifference);
    terminal.SetPast(*record.Past);

    SetFlightMode(record.flightMode);
    if (CamouflageCircuit* circuit = camouflageCircuit.get()) {
        circuit->camouflageMode = record.camouflageCircuitMode;
        circuit->SetExteriorSkin(record.exteriorName);
        circuit->Rebuild();
    }
    SetLights(record.lightsOn);
    // Started last, because the routine reads the present place from the terminal filled above.
    StartRoutine(IEStartVORNAK());
}

// Builds a copy of the record with the live time difference and energy amounts put in. The caller
// must make sure that config holds a value, as it is dereferenced unchecked.
VORNAKConfig VORNAK::RecordToSave() const {
    VORNAKConfig record = *config;
    if (DestinationTerminal* terminal = destionationTerminal.get()) {
        record.timeDifference = terminal->timeDifference.Ticks();
        // The terminal keeps its places in this record; only a terminal without a vessel holds its own.
        const VORNAKConfig& held = terminal->record();
        // Compares addresses, not contents: a terminal using this very record has nothing to copy.
        if (&held != &*config) {
            record.Future = held.Future;
            record.Present = held.Present;
            record.Past = held.Past;
        }
    }
    if (mainPellux) record.mainPellux = mainPellux->GetAmount();
    if (emergencyPellux) record.emergencyPellux = emergencyPellux->GetAmount();
    return record;
}

void VORNAK::SaveInfo() {
    // Before SetUp has stored a record there is nothing to write, and RecordToSave could not run.
    if (!config) return;
    *config = RecordToSave();
    if (SaveManager* saves = SaveManager::Instance()) saves->WriteConfig(*config);
}

// ---- Start-up and shut-down ----

vk::Routine VORNAK::IEStartVORNAK() {
    EnsureTimeVortex();
    std::optional<SpaceTimeLocation> present;
    if (destionationTerminal) present = destionationTerminal->GetPresent();
    // The rest waits until the vessel has arrived; without a terminal the place handed over is
    // empty.
    co_await GoTo(present);
    // Started without being awaited, so the steps below do not wait for the interior to finish.
    StartRoutine(Startup(true));
    if (HealthBars* bars = HealthBars::Instance()) {
        SetHealthBar(bars->GetVORNAKHealthBar());
        UpdateHealthBar();
    }
    if (config) config->poweredOn = true;
    if (externalHum) externalHum->SetMute(true);
    if (monitor) monitor->StartMonitor();
    if (activeShell) activeShell->SetOpacity(1);
    // Clearing the target also lets SetFlyMode choose the terminal's destination on the next
    // flight.
    SetTarget(nullptr);
}

// The state becomes On only after the interior has finished, and until then CheckLevers can start
// neither a take-off nor a flight. Without an interior the change is immediate.
vk::Routine VORNAK::Startup(bool instant) {
    _State = VORNAK_State::StartingUp;
    if (VORNAKInterior* room = interior.get()) co_await room->Startup(instant);
    _State = VORNAK_State::On;
}

// Waits for the interior, releases its handle, darkens the lamp, and saves before the preloader
// scene is loaded. The intermediate state and the hiding of the console apply only when coming
// from On, but any state ends in Off.
vk::Routine VORNAK::Shutdown() {
    if (_State == VORNAK_State::On) {
        if (monitor) monitor->HideConsoleWindow();
        _State = VORNAK_State::ShutingDown;
    }
    if (VORNAKInterior* room = interior.get()) co_await room->Shutdown();
    if (handleInterior) handleInterior->Release();
    if (activeShell) activeShell->SetLampIntensity(0);
    _State = VORNAK_State::Off;
    SaveInfo();
    co_await vk::WaitForSeconds(1);
    if (GameScenes* scenes = GameScenes::Instance()) scenes->LoadPreloader();
}

// Counts the whole journey as on; starting up, shutting down and off do not count.
bool VORNAK::IsOn() const {
    return _State == VORNAK_State::On || _State == VORNAK_State::TakingOff || _State == VORNAK_State::InVortex ||
           _State == VORNAK_State::Landing;
}

// Keeps the body data, the terminal and the info panel in step. A null body clears the vessel's
// own target and hides the panel, but the terminal is not told.
void VORNAK::SetTarget(AstroBodyData* body) {
    targetData = body;
    TargetInfoPanel* panel = TargetInfoPanel::Instance();
    if (body) {
        if (destionationTerminal) destionationTerminal->SetTarget(body);
        if (panel) {
            panel->SetIcon(body->iconSource);
            panel->PrintAstroName(body->astroName);
            panel->Show();
        }
    } else {
        target.reset();
        if (panel) {
            panel->PrintNoData();
            panel->Hide();
        }
    }
}

vk::Routine VORNAK::ISiegeMode(bool) { co_return; }

vk::Routine VORNAK::LampAnimation() {
    // Checked only after a full pair of pulses, so the lamp can go on for up to about 1.85 s after
    // the flight ends.
    while (_State == VORNAK_State::InVortex || _flyMode) {
        for (float intensity : {1.5f, 1.0f}) {
            if (ExteriorShell* shell = activeShell.get()) {
                vk::Ref<ExteriorShell> ref(shell);
                lampTween.Kill();
                lampTween = vk::Tween::To([ref] { return ref ? ref->LampIntensity() : 0.0f; },
                                          [ref](float v) { if (ref) ref->SetLampIntensity(v); }, intensity, 0.926f)
                                .SetTarget(shell);
            }
            // As long as the tween above, so each pulse ends before the next begins.
            co_await vk::WaitForSeconds(0.926);
        }
    }
    // Brings the lamp back to its resting intensity.
    SetLights(_lights);
}

vk::Routine VORNAK::IEFlyingAutoSave() {
    // Each SetFlyMode(true) starts this routine, and the flag lets only one loop live. If flight
    // stops and resumes within the 5 second wait, the old loop simply carries on.
    if (flyAutoSaveRunning) co_return;
    flyAutoSaveRunning = true;
    while (_flyMode) {
        SaveInfo();
        co_await vk::WaitForSeconds(5);
    }
    flyAutoSaveRunning = false;
}

// ---- Scripts ----

void VORNAK::DescribeState(vk::JsonValue& out) const {
    using vk::Json::ToJson;
    out.Set("vornakState", ToJson(_State));
    out.Set("IsOn", IsOn());
    out.Set("FlightMode", ToJson(_flightMode));
    out.Set("EmergencyMode", _emergencyMode);
    out.Set("FlyMode", _flyMode);
    out.Set("UseGravity", _useGravity);
    out.Set("Handbrake", ToJson(_brakes));
    out.Set("SpaceThrottle", ToJson(_spaceThrottle));
    out.Set("ConstrainPosition", _constrainPosition);
    out.Set("Autopilot", _autopilot);
    out.Set("SiegeMode", _siegeMode);
    out.Set("Lights", _lights);
    out.Set("power", power);
    out.Set("maxPower", maxPower);
    out.Set("travelCost", ToJson(travelCost));
    out.Set("pelluxConsumption", pelluxConsumption);
    out.Set("health", health);
    out.Set("maxHealth", maxHealth);
    out.Set("IsAlive", IsAlive());
    // A missing store is reported as an empty value, which keeps it distinct from a store holding
    // 0.
    auto store = [](const PelluxDeposit* s) {
        if (!s) return vk::JsonValue();
        vk::JsonValue o = vk::JsonValue::MakeObject();
        o.Set("amount", s->GetAmount());
        o.Set("capacity", s->GetCapacity());
        return o;
    };
    out.Set("mainPellux", store(mainPellux.get()));
    out.Set("emergencyPellux", store(emergencyPellux.get()));
    out.Set("target", targetData ? vk::JsonValue(targetData->astroName) : vk::JsonValue());
    out.Set("hasConfig", config.has_value());
    DescribeFlight(out);
    out.Set("goingToLocation", goingToLocation);
    out.Set("goingToFuture", goingToFuture);
    out.Set("landingOnSurface", landingOnSurface);
    out.Set("hopEnabled", hopEnabled);
    out.Set("skipVortex", skipVortex);
    out.Set("takingOff", takeOff.running());
    out.Set("Opacity", activeShell ? ToJson(activeShell->Opacity()) : vk::JsonValue());
    out.Set("LampIntensity", activeShell ? ToJson(activeShell->LampIntensity()) : vk::JsonValue());
    // The position vector carries latitude, longitude and altitude in x, y and z.
    if (fixedLocation) {
        vk::JsonValue place = vk::JsonValue::MakeObject();
        place.Set("sceneName", fixedLocation->sceneName);
        place.Set("latitude", fixedLocation->position.x);
        place.Set("longitude", fixedLocation->position.y);
        place.Set("altitude", fixedLocation->position.z);
        out.Set("fixedLocation", place);
    } else {
        out.Set("fixedLocation", vk::JsonValue());
    }
}
