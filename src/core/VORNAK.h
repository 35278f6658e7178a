// The vessel: operating state, levers, engine power, the two energy stores, health, and the save record it owns.
#pragma once
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/GameEntity.h"
#include "src/core/VORNAKTypes.h"
#include "src/persistence/VORNAKConfig.h"
#include "src/scripting/StateDump.h"
#include "src/shared/PID.h"
#include "src/universe/UniverseManager.h"

class VORNAKAstroBody;
class DestinationTerminal;
class VORNAKMonitor;
class VORNAKInterior;
class PelluxDeposit;
class PelluxPanel;
class CamouflageCircuit;
class FlightStabilizer;
class ExteriorShell;
class PatronMonument;

class VORNAK : public GameEntity, public vk::Singleton<VORNAK>, public IDescribeState {
public:
    // Raised with the vessel and a property's name; subscribers read the new value from the vessel.
    vk::PropertyChangedEvent PropertyChanged;

    // The misspelling is the established name of the field.
    vk::Ref<DestinationTerminal> destionationTerminal;
    vk::Ref<VORNAKAstroBody> VornakAstroBody;
    // Recomputed every physics step in the universe.
    std::optional<EnvironmentInfo> environmentInfo;
    // Navigation target and its cached live body.
    AstroBodyData* targetData = nullptr;
    vk::Ref<AstroBody> target;
    // The save record, owned by the vessel after SetUp.
    std::optional<VORNAKConfig> config;
    // The asynchronously instantiated interior, released on shut-down and when the interior is replaced.
    vk::AsyncInstancePtr handleInterior;
    vk::Ref<VORNAKMonitor> monitor;
    vk::Ref<VORNAKInterior> interior;
    vk::Ref<CamouflageCircuit> camouflageCircuit;
    vk::Ref<FlightStabilizer> flightStabilizer;
    vk::Ref<ExteriorShell> activeShell;
    vk::Ref<vk::Rigidbody> rigidbody;

    // Authored engine and energy values.
    // Acceleration per unit of thrust direction, recomputed from the throttle and the flight mode.
    double power = 10;
    // Power at full throttle in Standard mode.
    double maxPower = 1000000;
    // Shapes power over the throttle in Fast mode.
    vk::AnimationCurve powerCurve;
    // Energy per unit of thrust per physics step.
    double pelluxConsumption = 0.01f;
    // Base price of one trip and the unit of energy rewards.
    float travelCost = 1000;
    // The next take-off lands again at once (the fast return and the minigame panel set it).
    bool skipVortex = false;
    // Authored: the time vortex (with the space tunnel), built when the vessel starts if there is none.
    std::string timeVortexTemplate;
    void EnsureTimeVortex();
    // Volume of the time-column sound while the vessel travels or flies.
    static constexpr float kTimeColumnVolume = 0.4f;
    vk::Ref<PelluxDeposit> mainPellux;
    vk::Ref<PelluxDeposit> emergencyPellux;

    // Authored sounds.
    vk::Ref<vk::AudioSource> externalHum, timeColumn, alarmBell, matAudioSource, drum;
    vk::AudioClipPtr demat, mat, fastDemat, fastMat, emergencyDemat, emergencyMat;
    // The two flight loops.
    vk::AudioClipPtr timeColumnClip, emergencyFlight;

    bool hopEnabled = true;

    // Flight dynamics (VORNAKFlight.cpp): what the physics step works out, keeps and hands to the read-outs.
    double speed = 0;
    double cSpeed = 0;
    double relativeSpeed = 0;
    double targetRelativeSpeed = 0;
    Vec3d gravity;
    Vec3d thrust;
    Vec3d dragForce;
    Vec3d acceleration;
    Vec3d velocityInAtmos;
    // Written every frame by the flight controls while the exterior camera is active; components in [-1, 1].
    Vec3d thrustDirection;
    float atmPressure = 0;
    float altitude = 0;
    double temperature = 0;
    bool proximityEmergencyAlarm = false;
    bool nearTarget = false;
    double firstDistance = std::numeric_limits<double>::infinity();
    double lastDistance = 0;
    bool firstDistanceNotSet = true;
    // Authored flight values.
    float drag = 0.5f;
    float angularDrag = 0.5f;
    PIDVector3d thrustController{1.0, 0.0, 0.0};
    PIDVector3d velocityController{0.5, 0.0, 0.0};
    PID angularSpeedController{1.0, 0.0, 0.0};
    float rotationSpeed = 15;
    float superCruiseVelocity = 0.5f;
    float velocityForSpaceDust = 31000;
    // The attitude held in the vortex, written by the vortex presentation.
    vk::Vector3 angleAttack;
    std::vector<vk::Ref<vk::GameObject>> terrainsColliding;

    // One physics step of flight: speed, environment, temperature, thrust and its energy, drag, spin,
    // stabiliser, the applied acceleration and the read-outs.
    void FixedUpdate() override;
    // Drops destroyed terrain, then whether any is still touched.
    bool IsGrounded();
    bool SuperCruiseMode() const { return cSpeed > superCruiseVelocity; }
    vk::Vector3 VelocityNormalized() const;
    // The read-out step at the end of the physics step: environment and target panels.
    void PrintInformation();
    // The speed text: m/s below 1000, km/s below 5 % of light speed, else fractions of c.
    static std::string FormatVelocity(double v);
    void OnCollisionStay(const vk::Collision& collision) override;
    void OnCollisionExit(const vk::Collision& collision) override;

    static VORNAK* Instance() { return vk::Singleton<VORNAK>::Instance(); }

    // Properties. Setters do the work the levers and panels expect and raise the named notification.
    VORNAK_State vornakState() const { return _State; }
    void SetVornakState(VORNAK_State value) { _State = value; }
    VORNAK_FlightMode FlightMode() const { return _flightMode; }
    void SetFlightMode(VORNAK_FlightMode value);
    bool EmergencyMode() const { return _emergencyMode; }
    void SetEmergencyMode(bool value);
    BrakeLevel Handbrake() const { return _brakes; }
    void SetHandbrake(BrakeLevel value);
    float SpaceThrottle() const { return _spaceThrottle; }
    void SetSpaceThrottle(float value);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool value);
    bool ConstrainPosition() const { return _constrainPosition; }
    void SetConstrainPosition(bool value);
    bool Autopilot() const { return _autopilot; }
    void SetAutopilot(bool value) { _autopilot = value; }
    // Powered flight; only the vessel itself switches it.
    bool FlyMode() const { return _flyMode; }
    void SetFlyMode(bool value);
    bool SiegeMode() const { return _siegeMode; }
    void SetSiegeMode(bool value);
    bool Lights() const { return _lights; }
    void SetLights(bool value);

    void OnPropertyChanged(const std::string& name) { PropertyChanged.Invoke(this, name); }

    // Turns the lever positions into a take-off, a cancelled take-off, a landing or powered flight.
    void CheckLevers();
    void UpdatePower();

    // Takes over the save record and starts the vessel at its saved place. Throws std::runtime_error for a
    // record the vessel cannot be set up from (a place missing, an exterior or interior the catalogue does
    // not list); the loader catches it.
    void SetUp(const VORNAKConfig& record);
    // Copies the live values into the record and writes the save file.
    void SaveInfo();
    // The record as SaveInfo would write it now: the live places, clock offset and store amounts. Needs `config`.
    VORNAKConfig RecordToSave() const;

    // From the emergency store in emergency mode, else from the main store; all or nothing.
    bool TakePelluxEnergy(double amount);
    // Fills the emergency store first, the rest goes to the main store; every addition saves.
    void AddPelluxEnergy(double amount);

    // Repairs are paid at 0.05 energy per point; without the energy nothing is restored.
    void AddHealth(int amount) override;
    // Only an operating vessel out of siege mode takes damage.
    void TakeDamage(int damage, const std::string& info) override;
    // A dead vessel folds into siege mode.
    void Die() override;
    // A full repair.
    void SelfRepair() { AddHealth(maxHealth); }

    vk::Routine Startup(bool instant);
    vk::Routine Shutdown();
    // On, TakingOff, InVortex and Landing.
    bool IsOn() const;

    void SetInterior(const std::string& interiorName);

    void SetTarget(AstroBodyData* body);
    AstroBodyData* GetTarget() const { return targetData; }

    // The travel sequences that the levers start.
    virtual void Dematerialize();
    virtual void CancelDemat();
    virtual void Materialize();
    // Take-off: pays the trip, fades the shell out and enters the vortex; refused without the energy.
    vk::Routine IGoToVortex();
    // The shell pulses away: 5.35 s in Fast mode, 11.8 s standard, 20.8 s in emergency mode.
    vk::Routine IEDematerialize(VORNAK_FlightMode flightMode);
    // Back to On with a solid shell within a second; the trip's price is not returned.
    vk::Routine IECancelDemat();
    // Commits the destination (history, past, present) and places the vessel there.
    vk::Routine GoToFuture();
    // Puts the vessel at a place and time; ends at once without a place.
    vk::Routine GoTo(std::optional<SpaceTimeLocation> place);
    // Leaves the vortex and materialises; only in the vortex, otherwise it ends at once.
    vk::Routine IExitVortex();
    // The shell fades in with pulses: 5 seconds in Fast mode, 20 otherwise; the vessel ends On.
    vk::Routine IEMaterialize(VORNAK_FlightMode flightMode);
    // A GoTo is running; a second one is ignored.
    bool GoingToLocation() const { return goingToLocation; }
    bool GoingToFuture() const { return goingToFuture; }
    bool LandingOnSurface() const { return landingOnSurface; }
    bool TakeOffRunning() const { return takeOff.running(); }
    // The place the globe coordinates hold the vessel at.
    const std::optional<Location>& FixedLocation() const { return fixedLocation; }
    // Dematerialises and materialises again a short way off, at no cost.
    void RequestQuickHop();
    vk::Routine QuickHop();
    // Down to the surface scene the terminal has set as the destination, without the vortex.
    vk::Routine LandOnSurface();
    // Back to the past place in Fast mode, straight through the vortex.
    void FastReturn();
    vk::Routine IEFastReturn();
    vk::Routine RelocateRandomlyOnTerrain(bool lookForMonument);
    // A point 3 to 10 metres from the centre, in a random direction on the horizontal plane.
    vk::Vector3 GetRandomPositionAround(const vk::Vector3& center) const;
    // The monument longest unvisited (ties within a second go to the lower priority), or null.
    PatronMonument* GetOldestNotVisitedMonument() const;
    // The point on the ground below: the terrain's height there, else what a ray down from the vessel hits.
    vk::Vector3 TerrainNearestPoint(const vk::Vector3& point) const;
    vk::Routine SpawnInterior(std::string interiorName);

    // Siege mode, the roof lamp and the save that runs while flying.
    vk::Routine ISiegeMode(bool on);
    vk::Routine LampAnimation();
    vk::Routine IEFlyingAutoSave();

    // The console's energy panel, when the monitor is there.
    PelluxPanel* EnergyPanel() const;

    void Awake() override;
    // Entered triggers belong to the flappy minigame while it runs; the vessel keeps no list of them.
    void OnTriggerEnter(vk::Collider*) override {}

    void DescribeState(vk::JsonValue& out) const override;

private:
    // The flight fields and the twin's universe position and velocity, for state dumps.
    void DescribeFlight(vk::JsonValue& out) const;
    vk::Routine IEStartVORNAK();
    static double FastMultiplier(float throttle);

    VORNAK_State _State = VORNAK_State::StartingUp;
    VORNAK_FlightMode _flightMode = VORNAK_FlightMode::Standard;
    bool _emergencyMode = false;
    bool _flyMode = false;
    bool _useGravity = true;
    BrakeLevel _brakes = BrakeLevel::Fixed;
    float _spaceThrottle = 0;
    bool _constrainPosition = false;
    bool _autopilot = false;
    bool _lights = false;
    bool _siegeMode = false;

    bool flyAutoSaveRunning = false;
    bool goingToLocation = false;
    bool goingToFuture = false;
    bool landingOnSurface = false;
    vk::RoutineHandle takeOff;
    vk::RoutineHandle dematEffect;
    std::optional<Location> fixedLocation;
    // The shell's travel fades, one of each at a time.
    vk::TweenHandle opacityTween;
    void FadeShell(float opacity, float lamp, float seconds);
    // One beat of the travel pulses: the shell fades toward ghostly with its lamp dim, or back up with it bright.
    void PulseShellDown(float seconds) { FadeShell(0.1f, 0.5f, seconds); }
    void PulseShellUp(float seconds) { FadeShell(0.8f, 2.0f, seconds); }
    void EnableShellColliders();
    vk::RoutineHandle lampAnimation;
    vk::TweenHandle lampTween;
};
