// The flight interface's behaviour: steering from pads, keys and camera axes, the groups other subsystems show
// and hide, the touch pads, the switch-view button and the vessel toggles.
#include "src/hud/FlightUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/hud/AstroHUD.h"
#include "src/hud/EnvironmentInfoPanel.h"
#include "src/hud/HealthBars.h"
#include "src/hud/OrderIcons.h"
#include "src/hud/TargetInfoPanel.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/vortex/TimeVortex.h"

namespace {
// Turns player input into the vessel's thrust direction and keeps the on-screen groups in step
// with the current view. A view switch reaches ViewSwitched, which shows or hides the sliders,
// bottom buttons and top read-outs through setters that remember what was asked, so later calls
// can combine it with other conditions. Update reads pads or keys each frame and, in the exterior
// view, writes the thrust. The property toggles listen both ways: a changed property redraws the
// widget and a pressed widget changes the property, with comparisons or silent setters keeping one
// from setting off the other endlessly.
bool ViewIs(CameraManager::GameCamera view) {
    CameraManager* cameras = CameraManager::Instance();
    return cameras && cameras->ActiveCamera() == view;
}
}  // namespace

// ---- FlightUI ----

void FlightUI::Awake() {
    // An instance already in place keeps its claim, and OnDestroy gives the claim up only if this
    // object holds it.
    if (!Instance()) ClaimInstance();
    WindowAnimations::Awake();
    // Subscribed at creation: the loader switches to the first view in the frame that builds the interface.
    if (CameraManager* cameras = CameraManager::Instance()) {
        // Kept so that OnDestroy unsubscribes from the same manager that issued the id.
        viewManager_ = cameras;
        viewSubscription_ = cameras->viewSwitched.Subscribe([this](CameraManager::GameCamera view) { ViewSwitched(view); });
    }
}

void FlightUI::OnDestroy() {
    if (viewManager_) viewManager_->viewSwitched.Unsubscribe(viewSubscription_);
    if (Instance() == this) ReleaseInstance();
}

void FlightUI::Start() {
    CheckJoysticksVisibility();
    // The handler ignores the passed value because SwitchAstroHUD reads the toggle itself.
    if (solarSystemButton) solarSystemButton->onValueChanged.Subscribe([this](bool) { SwitchAstroHUD(); });
}

void FlightUI::ViewSwitched(CameraManager::GameCamera view) {
    using View = CameraManager::GameCamera;
    if (view == View::Interior) {
        SetSliders(false);
        SetBottomButtons(false);
        SetTopHUD(false);
    } else {
        SetSliders(true);
        SetBottomButtons(true);
        // The console and vortex views leave the top read-outs as they were.
        if (view == View::Exterior) SetTopHUD(true);
        if (!IsVisible()) Show();
    }
    if (SwitchViewButton* button = SwitchViewButton::Instance()) {
        // The icon shows where a press leads, not where the player is: the way out from the room
        // or console, the way in from elsewhere.
        if (view == View::Interior || view == View::Console) button->SetExtIcon();
        else button->SetFPSIcon();
    }
}

void FlightUI::SetShown(vk::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void FlightUI::SetTopHUD(bool value) {
    _topHud = value;
    if (TargetInfoPanel* target = TargetInfoPanel::Instance()) {
        if (value) target->Show();
        else target->Hide();
    }
    if (EnvironmentInfoPanel* environment = EnvironmentInfoPanel::Instance()) environment->SetVisible(value);
    if (HealthBars* bars = HealthBars::Instance()) {
        if (value) bars->Show();
        else bars->Hide();
    }
}

void FlightUI::SetSliders(bool value) {
    _sliders = value;
    if (handbrake) handbrake->SetVisible(value);
    // Scaling to zero hides the group while its object stays active. _sliders is set before
    // UpdateThrottle because that method reads it.
    if (slidersGroup) slidersGroup->transform()->SetLocalScale(value ? vk::Vector3::one() : vk::Vector3::zero());
    UpdateThrottle();
}

void FlightUI::SetBottomButtons(bool value) {
    _buttons = value;
    const bool interiorView = ViewIs(CameraManager::GameCamera::Interior);
    // At most one of the two lights buttons shows: the room's in the interior view, the vessel's
    // otherwise, which includes having no camera manager.
    SetShown(interiorLightsButton.get(), value && interiorView);
    SetShown(lightsButton.get(), value && !interiorView);
    // LandButtonEnabled stores its half of this condition, so a permission given while the buttons
    // are hidden takes effect here.
    SetShown(landButton.get(), value && landButtonEnabled);
    SetShown(siegeButton.get(), value);
    SetShown(hopButton.get(), value);
    SetShown(antigravsButton.get(), value);
    if (solarSystemButton) SetShown(solarSystemButton->gameObject(), value && _astroHudButtonVisible);
}

void FlightUI::SetBackButton(bool value) {
    _back = value;
    SetShown(backButton.get(), value);
}

void FlightUI::SetAstroHUDButtonVisible(bool value) {
    _astroHudButtonVisible = value;
    if (solarSystemButton) SetShown(solarSystemButton->gameObject(), value);
    // Hiding the button leaves the overlay and the stored setting alone.
    if (!value) return;
    AstroHUD* overlay = AstroHUD::Instance();
    if (overlay) overlay->SetVisible(vk::SettingsStore::GetInt("AstroHUD", 1) == 1);
    // Set silently, since a notification would run SwitchAstroHUD and save the setting again. With
    // no overlay the toggle reads off.
    if (solarSystemButton) solarSystemButton->SetIsOnWithoutNotify(overlay && overlay->Visible());
}

void FlightUI::LandButtonEnabled(bool value) {
    if (value == landButtonEnabled) return;
    landButtonEnabled = value;
    SetShown(landButton.get(), value && _buttons);
}

void FlightUI::SwitchAstroHUD() {
    if (!solarSystemButton) return;
    const bool on = solarSystemButton->isOn();
    if (AstroHUD* overlay = AstroHUD::Instance()) overlay->SetVisible(on);
    // Stored as 1 or 0 and saved at once; SetAstroHUDButtonVisible reads it back and takes 1 when
    // nothing is stored.
    vk::SettingsStore::SetInt("AstroHUD", on ? 1 : 0);
    vk::SettingsStore::Save();
}

void FlightUI::CheckIconClicked(vk::Vector2 tap) {
    if (OrderIcons* icons = OrderIcons::Instance()) icons->CheckIconClicked(tap);
}

void FlightUI::CheckJoysticksVisibility() {
    Crosstree* cross = Crosstree::Instance();
    SingleAxisCrossTree* vertical = SingleAxisCrossTree::Instance();
    VORNAK* vessel = VORNAK::Instance();
    const bool interiorView = ViewIs(CameraManager::GameCamera::Interior);
    const TimeVortex* vortex = TimeVortex::Instance();
    const bool flying = vessel && vessel->FlyMode() && !(vortex && vortex->VortexEnabled());
    // The crosstree serves flying and walking alike, so either case shows it, while the vertical
    // pad is for flight alone. An enabled vortex cancels the flying case but not the interior one.
    if (flying || interiorView) {
        if (cross) cross->Show();
        if (vertical) {
            if (interiorView) vertical->Hide();
            else vertical->Show();
        }
        // Like the pads, the walking buttons never appear on a desktop, which walks with keys and mouse.
        SetShown(fpsButtons.get(), interiorView && vk::Input::isMobilePlatform());
    } else {
        if (cross) cross->Hide();
        if (vertical) vertical->Hide();
        SetShown(fpsButtons.get(), false);
    }
}

void FlightUI::UpdateThrottle() {
    if (!throttle || !handbrake || !handbrake->slider) return;
    SpaceThrottleModePanel* modes = throttle->subpanel.get();
    // Truncation makes 0.7 count as 0, so the throttle stays hidden until the handbrake lever
    // reaches 1. From there it comes back only if the sliders are meant to be shown; otherwise
    // nothing changes here.
    if (static_cast<int>(handbrake->slider->value()) == 0) {
        throttle->SetVisible(false);
        if (modes) modes->SetVisible(false);
    } else if (_sliders) {
        throttle->SetVisible(true);
        if (modes) modes->SetVisible(true);
    }
}

void FlightUI::Update() {
    using vk::Input;
    using vk::KeyCode;
    if (Input::touchSupported()) {
        // Touch devices steer with the pads alone.
        const Crosstree* cross = Crosstree::Instance();
        const SingleAxisCrossTree* vertical = SingleAxisCrossTree::Instance();
        horizontalInput = cross ? cross->Direction.x : 0;
        forwardInput = cross ? cross->Direction.y : 0;
        verticalInput = vertical ? vertical->Vertical : 0;
    } else {
        horizontalInput = Input::GetAxis("Horizontal");
        forwardInput = Input::GetAxis("Vertical");
        verticalInput = Input::GetAxis("Jump");
        // A click that misses the widgets captures the cursor; Escape gives it back.
        if (Input::GetMouseButtonDown(0) && !vk::EventSystem::IsPointerOverWidget()) {
            Input::SetCursorVisible(false);
            Input::SetCursorLockState(vk::CursorLockMode::Locked);
        } else if (Input::GetKeyDown(KeyCode::Escape)) {
            Input::SetCursorVisible(true);
            Input::SetCursorLockState(vk::CursorLockMode::None);
        }
        if (handbrake) {
            if (Input::GetKeyDown(KeyCode::Alpha1)) handbrake->KeyboardShortcut(0);
            else if (Input::GetKeyDown(KeyCode::Alpha2)) handbrake->KeyboardShortcut(1);
            else if (Input::GetKeyDown(KeyCode::Alpha3)) handbrake->KeyboardShortcut(2);
        }
        if (throttle && throttle->slider) {
            vk::Slider* lever = throttle->slider.get();
            // The lever moves by one unit per second whatever the frame rate, so half a second of
            // Left Alt asks for 0.5 more. Control wins when both keys are held.
            if (Input::GetKey(KeyCode::LeftControl)) lever->SetValue(lever->value() - vk::Time::deltaTime());
            else if (Input::GetKey(KeyCode::LeftAlt)) lever->SetValue(lever->value() + vk::Time::deltaTime());
        }
    }
    horizontalInput = std::clamp(horizontalInput, -1.0f, 1.0f);
    forwardInput = std::clamp(forwardInput, -1.0f, 1.0f);
    verticalInput = std::clamp(verticalInput, -1.0f, 1.0f);

    CameraManager* cameras = CameraManager::Instance();
    VORNAK* vessel = VORNAK::Instance();
    // The three inputs above are refreshed in every view, but thrustDirection is written only in
    // the exterior one.
    if (!cameras || !vessel || cameras->ActiveCamera() != CameraManager::GameCamera::Exterior) return;
    // In the exterior view the main camera is the exterior rig's.
    CameraComponentsGroup* group = cameras->localSpace.get();
    vk::Camera* eye = vk::Camera::main();
    if (!eye && group) eye = group->camera.get();
    vk::Vector3 forward = vk::Vector3::zero();
    if (eye) {
        vk::Vector3 f = eye->transform()->forward();
        // Flattened so that a camera tilted down doesn't push the vessel downwards. Looking
        // straight down leaves almost no length to normalise, and forward then stays zero instead
        // of being divided by nearly nothing.
        f.y = 0;
        if (f.magnitude() > 0.00001f) forward = f.normalized();
    }
    const vk::Vector3 right = group ? group->transform()->right() : vk::Vector3::zero();
    // The sum isn't normalised: full forward plus full up has a length of about 1.41.
    const vk::Vector3 direction = forward * forwardInput + right * horizontalInput + vk::Vector3::up() * verticalInput;
    vessel->thrustDirection = Vec3d(direction);
}

// ---- Touch pads ----

void TouchPad::Show() {
    // On a desktop Show also leaves the pad at zero scale, so callers needn't check the platform.
    transform()->SetLocalScale(vk::Input::isMobilePlatform() ? vk::Vector3::one() : vk::Vector3::zero());
}

void TouchPad::Hide() { transform()->SetLocalScale(vk::Vector3::zero()); }

// Eases towards 1 or -1 by a share of the remaining distance: with deltaTime * power at 0.25, a
// held button gives 0.25, then about 0.44, then 0.58. Reversing from 1 gives 0.5 first. Release
// skips the easing and returns 0 at once, and a result within 0.01 of zero snaps to it.
float TouchPad::Approach(float current, bool positive, bool negative) const {
    const float target = positive ? 1.0f : negative ? -1.0f : 0.0f;
    if (!positive && !negative) return 0;
    const float t = std::clamp(vk::Time::deltaTime() * power, 0.0f, 1.0f);
    const float next = current + (target - current) * t;
    return std::abs(next) < 0.01f ? 0.0f : next;
}

void Crosstree::Update() {
    // With both buttons held, Right beats Left and Up beats Down, matching the order in which
    // Approach tests its arguments.
    TargetDirection = {Right ? 1.0f : Left ? -1.0f : 0.0f, Up ? 1.0f : Down ? -1.0f : 0.0f};
    Direction = {Approach(Direction.x, Right, Left), Approach(Direction.y, Up, Down)};
}

void SingleAxisCrossTree::Update() {
    TargetVertical = Up ? 1.0f : Down ? -1.0f : 0.0f;
    Vertical = Approach(Vertical, Up, Down);
}

// ---- Switch-view button ----

void SwitchViewButton::SetFPSIcon() {
    if (fps) fps->SetActive(true);
    if (ext) ext->SetActive(false);
}

void SwitchViewButton::SetExtIcon() {
    if (ext) ext->SetActive(true);
    if (fps) fps->SetActive(false);
}

void SwitchViewButton::SwitchView() {
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras) return;
    using View = CameraManager::GameCamera;
    const View view = cameras->ActiveCamera();
    if (view == View::Interior || view == View::Console) {
        // Outside, a vessel in the vortex is seen in its tube, not in the place it left.
        VORNAK* vessel = VORNAK::Instance();
        TimeVortex* vortex = TimeVortex::Instance();
        if (vessel && vortex && vessel->vornakState() == VORNAK_State::InVortex) {
            // The tube is switched on before the camera turns to it.
            vortex->SetVortexEnabled(true);
            cameras->SetActiveCamera(View::Time_Vortex);
        } else if (VORNAKMonitor* monitor = vessel ? vessel->monitor.get() : nullptr) {
            // The monitor makes the switch where there is one; setting the camera directly is the
            // fallback.
            monitor->ExternalView();
        } else {
            cameras->SetActiveCamera(View::Exterior);
        }
        SetFPSIcon();
    } else {
        VORNAK* vessel = VORNAK::Instance();
        if (VORNAKMonitor* monitor = vessel ? vessel->monitor.get() : nullptr) monitor->ShowInterior();
        else cameras->SetActiveCamera(View::Interior);
        SetExtIcon();
    }
}

// ---- Vessel toggles ----

void VesselToggle::Start() {
    VORNAK* vessel = VORNAK::Instance();
    if (toggle) toggle->onValueChanged.Subscribe([this](bool on) { Changed(on); });
    if (!vessel) return;
    subscription_ = vessel->PropertyChanged.Subscribe([this](vk::Object*, const std::string& name) {
        if (name == Property()) Redraw();
    });
    // No change event has arrived yet, so the widget takes its first state here.
    Redraw();
}

void VesselToggle::OnDestroy() {
    // A negative id means Start never subscribed, for example because there was no vessel.
    if (VORNAK* vessel = VORNAK::Instance(); vessel && subscription_ >= 0) vessel->PropertyChanged.Unsubscribe(subscription_);
}

void AntigravsToggle::Redraw() {
    // The toggle is the inverse of gravity. If SetIsOn comes back through Changed, toggle on and
    // gravity off already agree, so nothing more happens.
    if (VORNAK* vessel = VORNAK::Instance(); vessel && toggle) toggle->SetIsOn(!vessel->UseGravity());
}

void AntigravsToggle::Changed(bool on) {
    VORNAK* vessel = VORNAK::Instance();
    // Equal values are the disagreement here, since antigravs on means gravity off.
    if (vessel && vessel->UseGravity() == on) vessel->SetUseGravity(!on);
}

void SiegeToggle::Redraw() {
    if (VORNAK* vessel = VORNAK::Instance(); vessel && toggle) toggle->SetIsOn(vessel->SiegeMode());
}

void SiegeToggle::Changed(bool on) {
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel) return;
    // The comparison keeps a redraw from asking for a siege change that has already happened.
    if (vessel->SiegeMode() != on) vessel->SetSiegeMode(on);
    // A refused change springs back.
    if (toggle) toggle->SetIsOnWithoutNotify(vessel->SiegeMode());
}

void ExteriorLightsToggle::Redraw() {
    // Silent, because in the interior view Changed would pass the vessel's light state on to the
    // room's lights.
    if (VORNAK* vessel = VORNAK::Instance(); vessel && toggle) toggle->SetIsOnWithoutNotify(vessel->Lights());
}

void ExteriorLightsToggle::Changed(bool on) {
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel) return;
    // Inside, the one lights button is the room's.
    if (ViewIs(CameraManager::GameCamera::Interior)) {
        if (VORNAKInterior* room = vessel->interior.get()) room->SetLights(on);
    } else if (vessel->Lights() != on) {
        vessel->SetLights(on);
    }
}

// ---- Interior toggles ----

void InteriorToggle::Start() {
    if (toggle) toggle->onValueChanged.Subscribe([this](bool on) {
        // The subclasses' Changed uses interior without a check, so presses are ignored until
        // StartUp has found the room.
        if (interior) Changed(on);
    });
    StartUp();
}

void InteriorToggle::FixedUpdate() {
    // The room may appear later than this toggle, so the search repeats on each fixed step.
    // StartUp fills interior, which ends the retries and keeps it to one subscription.
    if (!interior) StartUp();
}

void InteriorToggle::StartUp() {
    VORNAK* vessel = VORNAK::Instance();
    VORNAKInterior* room = vessel ? vessel->interior.get() : nullptr;
    if (!room) return;
    interior = room;
    subscription_ = room->PropertyChanged.Subscribe([this](vk::Object*, const std::string& name) {
        if (name == Property()) Redraw();
    });
    Redraw();
}

void InteriorToggle::OnDestroy() {
    if (interior && subscription_ >= 0) interior->PropertyChanged.Unsubscribe(subscription_);
}

void InteriorLightsToggle::Redraw() {
    if (interior && toggle) toggle->SetIsOnWithoutNotify(interior->Lights());
}

void InteriorLightsToggle::Changed(bool on) {
    if (interior->Lights() != on) interior->SetLights(on);
}

void MusicToggle::Redraw() {
    if (interior && toggle) toggle->SetIsOn(interior->Music());
}

void MusicToggle::Changed(bool on) {
    // The comparison ends the round trip that Redraw's notifying SetIsOn can start.
    if (interior->Music() != on) interior->SetMusic(on);
}

void DoorsToggle::Toggle() {
    VORNAK* vessel = VORNAK::Instance();
    // Keeps no state of its own: a press asks the room for the opposite of what its doors report.
    if (VORNAKInterior* room = vessel ? vessel->interior.get() : nullptr) room->SetDoors(!room->Doors());
}
