// The travel sequences of the vessel: take-off into the time vortex, cancelling it, landing at the
// destination, the quick hop, landing on a surface, the fast return and the interior swap.
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Renderer.h"
#include "src/cameras/CameraManager.h"
#include "src/core/PatronMonument.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/core/WorldInfo.h"
#include "src/customisation/ExteriorShell.h"
#include "src/hud/FlightUI.h"
#include "src/interior/ConsoleMenu.h"
#include "src/interior/VORNAKInterior.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/interior/VORNAKPlayer.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/navigation/HistoryPanel.h"
#include "src/persistence/ExtraContent.h"
#include "src/persistence/GameScenes.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/FloatingOrigin.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/vortex/TimeVortex.h"

namespace {

// Terrain colliders sit on this layer; the ground rays look at nothing else.
constexpr unsigned kTerrainMask = 1u << 20;

bool SpaceLoaded() {
    // The space scene is recognised by its build index of 1, so reordering the scenes in the build
    // would break this test and the two load decisions that rest on it.
    for (vk::Scene* scene : vk::World::Get().scenes().loadedScenes())
        if (scene && scene->buildIndex() == 1) return true;
    return false;
}

void PlayOnce(vk::AudioSource* source, const vk::AudioClipPtr& clip) {
    // A missing source or clip means silence, not an error; the sequences keep their timing
    // because they wait on fixed delays, not on the sound.
    if (source && clip) source->PlayOneShot(clip);
}

void SetTimeColumnRunning(VORNAKInterior* room, bool running) {
    if (room && room->timeColumn) room->timeColumn->SetRunning(running);
}

// The monitor's travel switch offers to leave while the vessel stands, and to land while it travels.
void ShowDematerializeFace(VORNAKMonitor* monitor, bool dematerialize) {
    if (!monitor) return;
    if (vk::GameObject* face = monitor->DematerializeButton()) face->SetActive(dematerialize);
    if (vk::GameObject* face = monitor->MaterializeButton()) face->SetActive(!dematerialize);
}

}  // namespace

// ---- Take-off ----

void VORNAK::Dematerialize() {
    // The routine handle closes a gap that the state leaves open: IGoToVortex waits half a second
    // while the vessel is still On, and without the handle a second lever check in that time could
    // start and pay for another trip.
    if (_brakes != BrakeLevel::Fixed && _State == VORNAK_State::On && !takeOff.running())
        takeOff = StartRoutine(IGoToVortex());
}

void VORNAK::CancelDemat() { StartRoutine(IECancelDemat()); }

void VORNAK::Materialize() {
    // Both flags are tested because GoToFuture is still busy with its save after GoTo has
    // finished.
    if (!goingToLocation && !goingToFuture) StartRoutine(GoToFuture());
}

void VORNAK::EnsureTimeVortex() {
    if (!TimeVortex::Instance() && vk::Templates::Has(timeVortexTemplate)) vk::Templates::Instantiate(timeVortexTemplate);
}

vk::Routine VORNAK::IGoToVortex() {
    co_await vk::WaitForSeconds(0.5);
    // With the default travelCost of 1000 a trip costs 1000 in Standard mode, 2000 in Fast and 500
    // in emergency mode, which is tested first and so overrides the flight mode. The modes are
    // read after the delay, not when the lever moved.
    const float cost = _emergencyMode ? travelCost * 0.5f
                                      : travelCost * (_flightMode == VORNAK_FlightMode::Fast ? 2.0f : 1.0f);
    // A refusal comes before anything visible has changed: the state is still On, and clearing the
    // handle lets the levers try again.
    if (!TakePelluxEnergy(cost)) {
        if (interior) interior->LowFuelWarning();
        takeOff = vk::RoutineHandle();
        co_return;
    }

    ShowDematerializeFace(monitor.get(), false);
    // The effect runs as a routine of its own, so that IECancelDemat can stop both it and this
    // one. The wait uses a local copy because cancelling clears the member.
    dematEffect = StartRoutine(IEDematerialize(_flightMode));
    const vk::RoutineHandle effect = dematEffect;
    co_await effect;

    if (vk::AudioSource* column = timeColumn.get()) {
        column->SetLoop(true);
        column->Play();
        column->SetVolume(kTimeColumnVolume);
    }
    // From this state on, FixedUpdate applies no acceleration and leaves the globe coordinates
    // alone, and IExitVortex will accept a landing.
    _State = VORNAK_State::InVortex;

    EnsureTimeVortex();
    TimeVortex* vortex = TimeVortex::Instance();
    if (vortex) {
        // The vessel sits at the vortex's origin as its child, and IExitVortex detaches it again.
        transform()->SetParent(vortex->transform());
        transform()->SetLocalPosition(vk::Vector3::zero());
        transform()->SetLocalRotation(vk::Quaternion::identity());
    }
    if (ExteriorShell* shell = activeShell.get()) {
        // The take-off effect ended with the shell faded out. The fade is killed before the shell
        // is made solid, or a tween still running could write its own value over this one.
        opacityTween.Kill();
        shell->SetOpacity(1);
    }
    EnableShellColliders();
    lampAnimation.Stop();
    lampAnimation = StartRoutine(LampAnimation());

    if (CameraManager* cameras = CameraManager::Instance()) {
        // The view changes only for someone watching from outside; with another camera active, the
        // view stays as it is.
        if (cameras->ActiveCamera() == CameraManager::GameCamera::Exterior) {
            if (vortex) vortex->SetVortexEnabled(true);
            cameras->SetActiveCamera(CameraManager::GameCamera::Time_Vortex);
        }
    }
    // With the space scene loaded nothing is unloaded, and GoTo later finds it in place if the
    // destination is in space too.
    if (!SpaceLoaded())
        if (GameScenes* scenes = GameScenes::Instance()) co_await scenes->UnloadCurrentScene();

    if (skipVortex) {
        // The flag serves a single trip, so it is cleared before the waits. Throttle to zero and,
        // two seconds later, the fixed handbrake are the lever positions that bring the vessel
        // down.
        skipVortex = false;
        SetSpaceThrottle(0);
        co_await vk::WaitForSeconds(2);
        SetHandbrake(BrakeLevel::Fixed);
    }
    // Dematerialize tests this handle, so it is given back once the sequence is complete.
    takeOff = vk::RoutineHandle();
}

// The effect takes no energy and leaves the state at TakingOff; the caller must move it on.
// Besides the take-off, the quick hop and the surface landing use it in Fast mode, yet in
// emergency mode they get the long emergency sequence, because that is tested first.
vk::Routine VORNAK::IEDematerialize(VORNAK_FlightMode flightMode) {
    _State = VORNAK_State::TakingOff;
    co_await vk::WaitForSeconds(0.1);

    float timer = 7;
    if (_emergencyMode) {
        PlayOnce(matAudioSource.get(), emergencyDemat);
        co_await vk::WaitForSeconds(1.5);
        timer = 15;
    } else if (flightMode == VORNAK_FlightMode::Fast) {
        if (drum) drum->Play();
        co_await vk::WaitForSeconds(0.25);
        SetTimeColumnRunning(interior.get(), true);
        PlayOnce(matAudioSource.get(), fastDemat);
        // The beats run down, up, down, up, one second apiece, then the last fade takes another
        // second: 0.1 + 0.25 + 4 + 1 = 5.35 s.
        for (int i = 0; i < 4; ++i) {
            if (i % 2 == 0) PulseShellDown(1);
            else PulseShellUp(1);
            co_await vk::WaitForSeconds(1);
        }
        FadeShell(0, 0, 1);
        co_await vk::WaitForSeconds(1);
        co_return;
    } else {
        PlayOnce(matAudioSource.get(), demat);
        co_await vk::WaitForSeconds(1.5);
    }

    // A round lasts 1.8 s and the test comes after it. From 7 the timer goes 5.2, 3.4, 1.6, -0.2,
    // which is four rounds or 7.2 s; with 0.1 and 1.5 before and 3 after, that makes 11.8 s. From
    // 15 there are nine rounds, giving 20.8 s.
    SetTimeColumnRunning(interior.get(), true);
    do {
        PulseShellDown(0.9f);
        co_await vk::WaitForSeconds(0.9);
        PulseShellUp(0.9f);
        co_await vk::WaitForSeconds(0.9);
        timer -= 1.8f;
    } while (timer > 0);
    FadeShell(0, 0, 3);
    co_await vk::WaitForSeconds(3);
}

vk::Routine VORNAK::IECancelDemat() {
    ShowDematerializeFace(monitor.get(), true);
    // The state returns to On at once, and both routines are stopped before the first wait, so
    // neither can go on to fade the shell or carry the vessel into the vortex.
    _State = VORNAK_State::On;
    takeOff.Stop();
    dematEffect.Stop();

    if (drum) drum->Play();
    if (matAudioSource) matAudioSource->Stop();
    if (timeColumn) {
        timeColumn->Stop();
        timeColumn->SetVolume(kTimeColumnVolume);
    }
    SetTimeColumnRunning(interior.get(), false);

    // The lamp goes back to its resting light with the shell, rather than staying where the pulse left it.
    const bool lit = activeShell && activeShell->Lights();
    FadeShell(1, lit ? 1.0f : 0.5f, 1);
    co_await vk::WaitForSeconds(1);

    EnableShellColliders();
    takeOff = vk::RoutineHandle();
    dematEffect = vk::RoutineHandle();
}

void VORNAK::EnableShellColliders() {
    ExteriorShell* shell = activeShell.get();
    if (!shell) return;
    for (vk::Collider* collider : shell->GetComponentsInChildren<vk::Collider>(true)) collider->SetEnabled(true);
}

// ---- Landing ----

vk::Routine VORNAK::GoToFuture() {
    // This flag covers the whole landing including the save, and Materialize refuses to start
    // another while it is set.
    goingToFuture = true;
    if (DestinationTerminal* terminal = destionationTerminal.get()) {
        const SpaceTimeLocation present = terminal->GetPresent();
        // A place that is not a valid destination enters neither the history nor the past, so the
        // fast return keeps the last valid one.
        if (present.ValidDestionation()) {
            // The history panel builds its rows once; the place left reaches it as the record's new head.
            if (config) {
                config->History.insert(config->History.begin(), present);
                ConsoleMenu* console = monitor ? monitor->consolePanel.get() : nullptr;
                if (auto* history = console ? dynamic_cast<HistoryPanel*>(console->history.get()) : nullptr)
                    history->Add(config->History.front());
            }
            terminal->SetPast(present);
        }
        // The destination becomes the present place before the journey, and the save comes after
        // it, so the record is written with the vessel already moved.
        const SpaceTimeLocation future = terminal->GetFuture();
        terminal->SetPresent(future);
        co_await GoTo(future);
    }
    SaveInfo();
    goingToFuture = false;
}

vk::Routine VORNAK::GoTo(std::optional<SpaceTimeLocation> place) {
    if (!place || goingToLocation) co_return;
    goingToLocation = true;

    if (DestinationTerminal* terminal = destionationTerminal.get()) {
        // The clock is set before any scene loads, so whatever the new scene reads at its start
        // already sees the destination's time.
        if (place->useRealTime) terminal->SetRealTime();
        else terminal->SetGameDate(place->DateTime());
    }
    // A scene that does not exist is replaced by the save manager's default place, and the rest of
    // the routine, including the choice between surface and space, works from that replacement.
    if (!GameScenes::SceneExists(place->location.sceneName))
        if (SaveManager* saves = SaveManager::Instance()) place = saves->DefaultSpaceTimeLocation();

    if (place->location.sceneName != GameScenes::kSpaceScene) {
        if (FlightUI* ui = FlightUI::Instance()) ui->SetAstroHUDButtonVisible(false);
        if (GameScenes* scenes = GameScenes::Instance()) co_await scenes->LoadSceneCor(place->location.sceneName);
        co_await vk::WaitForSeconds(0.5);
        // Clearing the constraint hands the motion back to the rigid body, which is what moves the
        // vessel in a surface scene.
        SetConstrainPosition(false);
        // The flappy minigame places the vessel itself; it has no world settings of this kind.
        if (!UniverseManager::Instance() && WorldInfo::IsAvailable()) StartRoutine(RelocateRandomlyOnTerrain(false));
        // This ends at once unless the vessel is in the vortex. LandOnSurface arrives here in
        // TakingOff, so it materialises the vessel itself afterwards.
        co_await IExitVortex();
        goingToLocation = false;
        co_return;
    }

    if (!SpaceLoaded())
        if (GameScenes* scenes = GameScenes::Instance()) co_await scenes->LoadSceneCor(GameScenes::kSpaceScene);
    if (FlightUI* ui = FlightUI::Instance()) ui->SetAstroHUDButtonVisible(true);
    SetConstrainPosition(true);
    UniverseManager* universe = UniverseManager::Instance();
    AstroBody* twin = VornakAstroBody.get();
    if (universe) {
        if (twin) {
            // The universe is told to keep the twin at its origin, and the twin is listed among
            // the bodies once; the search before the insertion prevents a duplicate when space was
            // already loaded.
            universe->keepAtOrigin = twin;
            bool listed = false;
            for (const vk::Ref<AstroBody>& body : universe->bodies) listed = listed || body.get() == twin;
            if (!listed) universe->bodies.emplace_back(twin);
        }
        SaveManager* saves = SaveManager::Instance();
        StarData* star = saves ? saves->FindStarByName(place->location.starName) : nullptr;
        // An unknown star name falls back to the first star in the list; with an empty list the
        // system is generated from null.
        if (!star && saves && !saves->starsList.empty()) star = saves->starsList.front();
        universe->GenerateSolarSystem(star);

        const AstroBodyData* data = place->location.GetAstroBodyData();
        vk::Ref<AstroBody> body;
        // A body that never appears keeps the vessel waiting here.
        while (!(body = UniverseManager::Instance() ? UniverseManager::Instance()->FindAstroBody(data) : nullptr))
            co_await vk::NextFrame{};
        body->SpawnScaled();
        // A body authored without a scaled model never gets one, so only a body that has one is waited for.
        while (body && body->spawnScaled && (!body->scaledSpaceBody || body->spawningScaled))
            co_await vk::WaitForFixedUpdate{};
        // Both references are tested again because either object may have gone during the waits.
        // The twin starts from the body's own position, and fixing the location below then sets
        // its place on the globe.
        if (body && VornakAstroBody) VornakAstroBody->SetPosition(body->Position());
    }

    // The exit is started, not awaited, so that the loop below can hold the vessel at its
    // destination on each frame of the landing. The loop depends on the state being Landing at its
    // first test; IEMaterialize sets that before its first wait.
    StartRoutine(IExitVortex());
    fixedLocation = place->location;
    if (GlobeCoordinates* probe = GlobeCoordinates::Instance()) probe->FixLocation(&*fixedLocation);
    while (_State == VORNAK_State::Landing) {
        vk::Log::Info("Fixeando...");
        if (GlobeCoordinates* probe = GlobeCoordinates::Instance()) probe->FixLocation(&*fixedLocation);
        co_await vk::NextFrame{};
    }
    goingToLocation = false;
}

vk::Routine VORNAK::IExitVortex() {
    if (_State != VORNAK_State::InVortex) co_return;
    if (TimeVortex* vortex = TimeVortex::Instance()) {
        // Detaching is conditional, so a vessel that has some other parent by now keeps it.
        if (transform()->parent() == vortex->transform()) transform()->SetParent(nullptr);
        vortex->SetVortexEnabled(false);
    }
    if (CameraManager* cameras = CameraManager::Instance())
        if (cameras->ActiveCamera() == CameraManager::GameCamera::Time_Vortex)
            cameras->SetActiveCamera(CameraManager::GameCamera::Exterior);
    if (vk::AudioSource* column = timeColumn.get()) {
        // The five-second fade runs alongside the materialisation and may outlast the audio
        // source, so the callbacks hold a reference and test it. Looping is switched off and the
        // source stopped only when the fade completes.
        vk::Ref<vk::AudioSource> ref(column);
        vk::Tween::Volume([ref] { return ref ? ref->volume() : 0.0f; }, [ref](float v) { if (ref) ref->SetVolume(v); },
                          0.0f, 5.0f)
            .SetTarget(column)
            .OnComplete([ref] {
                if (!ref) return;
                ref->SetLoop(false);
                ref->Stop();
            });
    }
    co_await IEMaterialize(_flightMode);
    // Levers moved during the landing had no landed vessel to act on, so their positions are
    // evaluated once the state is On again.
    CheckLevers();
}

void VORNAK::FadeShell(float opacity, float lamp, float seconds) {
    ExteriorShell* shell = activeShell.get();
    if (!shell) return;
    vk::Ref<ExteriorShell> ref(shell);
    // Both earlier tweens are killed first, and the new ones start from the shell's current
    // values. A beat can thus interrupt another without a jump and without two tweens writing the
    // same property. The captured reference covers a shell replaced in mid-fade.
    opacityTween.Kill();
    opacityTween = vk::Tween::To([ref] { return ref ? ref->Opacity() : 0.0f; },
                                 [ref](float v) { if (ref) ref->SetOpacity(v); }, opacity, seconds)
                       .SetTarget(shell);
    lampTween.Kill();
    lampTween = vk::Tween::To([ref] { return ref ? ref->LampIntensity() : 0.0f; },
                              [ref](float v) { if (ref) ref->SetLampIntensity(v); }, lamp, seconds)
                    .SetTarget(shell);
}

vk::Routine VORNAK::IEMaterialize(VORNAK_FlightMode flightMode) {
    ShowDematerializeFace(monitor.get(), true);
    _State = VORNAK_State::Landing;
    if (ExteriorShell* shell = activeShell.get()) {
        // A leftover fade from the take-off could otherwise bring the shell back into view before
        // the first pulse.
        opacityTween.Kill();
        lampTween.Kill();
        shell->SetOpacity(0);
        shell->SetLampIntensity(0);
    }

    if (flightMode == VORNAK_FlightMode::Fast) {
        if (matAudioSource && fastMat) matAudioSource->PlayOneShot(fastMat);
        PulseShellUp(1);
        co_await vk::WaitForSeconds(1);
        // After the opening pulse up come down, up, down, then the closing fade: 1 + 3 + 1 = 5 s.
        for (int i = 0; i < 3; ++i) {
            if (i % 2 == 0) PulseShellDown(1);
            else PulseShellUp(1);
            co_await vk::WaitForSeconds(1);
        }
    } else {
        if (_emergencyMode) {
            if (matAudioSource && emergencyMat) matAudioSource->PlayOneShot(emergencyMat);
            // 3600 degrees in 16 seconds is ten full turns. This belongs to the standard branch,
            // so a Fast landing does not spin even in emergency mode.
            vk::Tween::Rotate(transform(), {0, 3600, 0}, 16, vk::RotateMode::FastBeyond360).SetTarget(this);
        } else if (matAudioSource && mat) {
            matAudioSource->PlayOneShot(mat);
        }
        co_await vk::WaitForSeconds(3);
        // Eight rounds of two seconds, with 3 s before and 1 s after, make the 20 s of a standard
        // landing.
        float timer = 16;
        do {
            PulseShellUp(1);
            co_await vk::WaitForSeconds(1);
            PulseShellDown(1);
            co_await vk::WaitForSeconds(1);
            timer -= 2;
        } while (timer > 0);
    }

    const bool lit = activeShell && activeShell->Lights();
    FadeShell(1.0f, lit ? 1.0f : 0.5f, 1.0f);
    co_await vk::WaitForSeconds(1);

    // Setting the flight mode again, though the flag is already true, lets the setter do its work
    // now that the vessel is On. Without powered flight the interior's column is brought to rest.
    _State = VORNAK_State::On;
    if (_flyMode) SetFlyMode(true);
    else if (interior && interior->timeColumn) interior->timeColumn->SetRunning(false);
}
vk::Routine VORNAK::LandOnSurface() {
    if (landingOnSurface) co_return;
    landingOnSurface = true;
    // GoToFuture only moves the vessel here, since the state is TakingOff and not InVortex; the
    // fade-out before it and the fade-in after it are played by this routine. The current scene is
    // unloaded without asking whether it is space.
    co_await IEDematerialize(VORNAK_FlightMode::Fast);
    if (GameScenes* scenes = GameScenes::Instance()) co_await scenes->UnloadCurrentScene();
    co_await GoToFuture();
    co_await IEMaterialize(VORNAK_FlightMode::Fast);
    landingOnSurface = false;
}

// ---- Quick hop and fast return ----

void VORNAK::RequestQuickHop() {
    if (hopEnabled && !_siegeMode && IsAlive() && _State == VORNAK_State::On) StartRoutine(QuickHop());
}

vk::Routine VORNAK::QuickHop() {
    // The flag stays down until the vessel is back and the levers have been checked, so a second
    // request during the hop is ignored.
    hopEnabled = false;
    co_await IEDematerialize(VORNAK_FlightMode::Fast);
    if (!UniverseManager::Instance()) {
        co_await RelocateRandomlyOnTerrain(true);
    } else {
        AstroBody* reference = environmentInfo ? environmentInfo->astroBody.get() : nullptr;
        if (!reference)
            if (GlobeCoordinates* probe = GlobeCoordinates::Instance()) reference = probe->Parent();
        if (reference && VornakAstroBody) {
            // The random point lies within two diameters of the body's centre: for a diameter of
            // 1000, up to 2000 away. Taking over the body's velocity as well keeps the vessel from
            // being left behind by its orbit.
            const Vec3d offset = Vec3d(vk::Random::insideUnitSphere()) * (reference->diameter * 2);
            VornakAstroBody->SetPosition(reference->Position() + offset);
            VornakAstroBody->SetVelocity(reference->Velocity());
            // The probe would otherwise pull a vessel with its handbrake engaged back to where it was.
            if (GlobeCoordinates* probe = GlobeCoordinates::Instance())
                if (std::optional<Location> here = probe->Track()) fixedLocation = here;
        }
    }
    co_await IEMaterialize(VORNAK_FlightMode::Fast);
    CheckLevers();
    hopEnabled = true;
}

void VORNAK::FastReturn() { StartRoutine(IEFastReturn()); }

vk::Routine VORNAK::IEFastReturn() {
    SetFlightMode(VORNAK_FlightMode::Fast);
    if (config && config->Past && destionationTerminal) destionationTerminal->SetFuture(*config->Past);
    // The order matters: mode, destination and skip flag must be in place before the levers move,
    // because the released handbrake and the raised throttle are what start the trip. With no past
    // place, the destination already set is kept.
    skipVortex = true;
    SetHandbrake(BrakeLevel::Vortex);
    co_await vk::WaitForSeconds(0.1);
    SetSpaceThrottle(1);
}

// ---- Terrain ----

vk::Routine VORNAK::RelocateRandomlyOnTerrain(bool lookForMonument) {
    if (rigidbody) rigidbody->SetVelocity(vk::Vector3::zero());
    FloatingOrigin* origin = FloatingOrigin::Instance();
    // The scene goes back to its unshifted position before the root is read, as the points below
    // are relative to that root.
    if (origin) origin->ResetScenePosition();
    const vk::Vector3 root = origin && origin->sceneRoot ? origin->sceneRoot->position() : vk::Vector3::zero();

    vk::Vector3 point;
    if (vk::Terrain* terrain = vk::Terrain::activeTerrain()) {
        PatronMonument* monument = lookForMonument ? GetOldestNotVisitedMonument() : nullptr;
        // A monument already visited is passed over, and the vessel lands at a random spot. That
        // spot lies in the middle half of the terrain's extent along x and z: -250 to 250 for a
        // size of 1000.
        if (monument && !monument->visited) {
            point = GetRandomPositionAround(monument->transform()->position() - root);
            monument->Visit();
        } else {
            const vk::Vector3 size = terrain->size();
            point = {vk::Random::Range(-size.x * 0.25f, size.x * 0.25f), 0,
                     vk::Random::Range(-size.z * 0.25f, size.z * 0.25f)};
        }
        vk::Bounds bounds;
        bool any = false;
        if (ExteriorShell* shell = activeShell.get())
            for (vk::Renderer* renderer : shell->GetComponentsInChildren<vk::Renderer>()) {
                if (any) bounds.Encapsulate(renderer->bounds());
                else bounds = renderer->bounds();
                any = true;
            }
        const vk::Vector3 world = root + point;
        // The shell's combined bounds supply half its height, which lifts the vessel so that it
        // does not sink into the ground. With sampled height 12, terrain and root at 0 and a shell
        // 3 tall, y becomes 13.5.
        point.y = terrain->SampleHeight(world) + terrain->GetPosition().y - root.y + bounds.extents.y;
        transform()->SetPosition(root + point);
    } else if (WorldInfo* world = WorldInfo::Instance()) {
        transform()->SetPosition(world->transform()->position());
    }
    // The rigid body gets the same position as the transform, so that the two agree before physics
    // moves the vessel again.
    if (rigidbody) rigidbody->SetPosition(transform()->position());

    co_await vk::NextFrame{};
    vk::RaycastHit hit;
    // The vessel is tilted to match the slope under it; when the ray hits no terrain its rotation
    // stays unchanged.
    if (vk::Physics::Raycast(transform()->position(), vk::Vector3::down(), hit, vk::Mathf::Infinity, kTerrainMask))
        transform()->SetUp(hit.normal);
}

vk::Vector3 VORNAK::GetRandomPositionAround(const vk::Vector3& center) const {
    const float distance = vk::Random::Range(3.0f, 10.0f);
    const float angle = vk::Random::Range(0.0f, 2.0f * vk::Mathf::PI);
    // The centre's height is kept: distance 5 at angle 0 gives the centre plus (5, 0, 0).
    // RelocateRandomlyOnTerrain replaces the height afterwards.
    return center + vk::Vector3(distance * std::cos(angle), 0, distance * std::sin(angle));
}

PatronMonument* VORNAK::GetOldestNotVisitedMonument() const {
    PatronMonument* choice = nullptr;
    float best = -std::numeric_limits<float>::infinity();
    // Whole seconds, with infinity as a whole number of its own.
    auto whole = [](float v) { return std::isinf(v) ? v : std::trunc(v); };
    // Starting from minus infinity lets any ordinary time win the first comparison; with no
    // monuments the result stays null.
    for (PatronMonument* monument : vk::FindObjectsOfType<PatronMonument>()) {
        if (monument->notVisitedSince > best) {
            choice = monument;
            best = monument->notVisitedSince;
        } else if (whole(monument->notVisitedSince) == whole(best) && choice && monument->priority < choice->priority) {
            // Times of 120.7 and then 120.2 tie at 120 whole seconds, so the second is chosen if
            // its priority number is lower. The longer time stays as the mark for those that
            // follow.
            choice = monument;
        }
    }
    return choice;
}

vk::Vector3 VORNAK::TerrainNearestPoint(const vk::Vector3& point) const {
    if (vk::Terrain* terrain = vk::Terrain::activeTerrain())
        return {point.x, terrain->SampleHeight(point) + terrain->GetPosition().y, point.z};
    vk::RaycastHit hit;
    // Without terrain the ray starts at the vessel, so the x and z of the requested point play no
    // part. Zero comes back when nothing is hit, and a caller cannot tell it from a real hit at
    // the origin.
    if (vk::Physics::Raycast(transform()->position(), vk::Vector3::down(), hit, vk::Mathf::Infinity, kTerrainMask))
        return hit.point;
    return vk::Vector3::zero();
}

// ---- Interior ----

void VORNAK::SetInterior(const std::string& interiorName) {
    // A name the catalogue cannot build would leave the vessel with no room at all: nothing changes then.
    ExtraContentManager* content = ExtraContentManager::Instance();
    const ExtraContentItem* entry = content ? content->GetConfig().GetInterior(interiorName) : nullptr;
    if (!entry || !entry->prefab.RuntimeKeyIsValid()) {
        vk::Log::Error("No interior named '" + interiorName + "' in the catalogue");
        return;
    }
    // The name goes into the record first, so the save at the end of SpawnInterior stores the new
    // choice.
    if (config) config->interiorName = interiorName;
    StartRoutine(SpawnInterior(interiorName));
}

// The name is taken by value because the routine outlives the call that started it, and a
// reference to the caller's string could dangle after the first wait.
vk::Routine VORNAK::SpawnInterior(std::string interiorName) {
    VORNAKPlayer* player = VORNAKPlayer::Instance();
    vk::Rigidbody* playerBody = player ? player->GetComponent<vk::Rigidbody>() : nullptr;
    // With the old room gone there is no floor, so the player's body is frozen. The player is also
    // detached from the room, which would otherwise take its child along when released.
    if (playerBody) playerBody->SetIsKinematic(true);
    if (player) player->transform()->SetParent(nullptr);

    if (handleInterior) handleInterior->Release();
    co_await vk::NextFrame{};

    vk::SceneManager::CollectGarbage();
    ExtraContentManager* content = ExtraContentManager::Instance();
    const ExtraContentItem* entry = content ? content->GetConfig().GetInterior(interiorName) : nullptr;
    if (!entry) co_return;
    handleInterior = entry->prefab.InstantiateAsync(nullptr);
    // The wait holds its own copy of the handle, because another interior change could replace the
    // member before this one is done.
    const vk::AsyncInstancePtr handle = handleInterior;
    while (!handle->isDone()) co_await vk::NextFrame{};
    vk::GameObject* room = handle->result();
    if (!room) co_return;

    interior = room->GetComponent<VORNAKInterior>();
    room->transform()->SetPosition(vk::Vector3::zero());
    if (interior) StartRoutine(interior->Startup(true));

    if (player) {
        // The player joins the room keeping local rather than world coordinates, then moves to the
        // spawn point if the room has one.
        player->transform()->SetParent(room->transform(), false);
        if (interior && interior->spawnPoint) player->transform()->SetLocalPosition(interior->spawnPoint->localPosition());
    }
    CameraManager* cameras = CameraManager::Instance();
    // Setting the same camera again applies the interior view to the new room. The player's
    // physics resumes a moment later, once the room is in place; under another camera this routine
    // leaves the body kinematic.
    if (cameras && cameras->ActiveCamera() == CameraManager::GameCamera::Interior) {
        cameras->SetActiveCamera(CameraManager::GameCamera::Interior);
        if (interior) interior->SetVisible(true);
        co_await vk::WaitForSeconds(0.1);
        if (playerBody) playerBody->SetIsKinematic(false);
    }
    SaveInfo();
}
