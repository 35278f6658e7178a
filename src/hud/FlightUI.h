// The flight interface: the touch and keyboard control layer over the exterior and interior views, its touch
// pads, the switch-view button and the toggles that mirror the vessel's features.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "src/cameras/CameraManager.h"
#include "src/hud/FlightUIPanel.h"
#include "src/interior/VORNAKInterior.h"
#include "src/shared/WindowAnimations.h"

class FlightUI : public WindowAnimations, public vk::Singleton<FlightUI> {
public:
    // This frame's steering input, each in [-1, 1].
    float horizontalInput = 0, forwardInput = 0, verticalInput = 0;

    // fpsButtons is the group of the walking player's touch buttons (jump, crouch, run).
    vk::Ref<vk::GameObject> backButton, lightsButton, interiorLightsButton, landButton, siegeButton, hopButton,
        antigravsButton, fpsButtons;
    vk::Ref<vk::Toggle> solarSystemButton;
    vk::Ref<HandbrakePanel> handbrake;
    vk::Ref<ThrottleSlider> throttle;
    // The group that holds the lever and the throttle: Sliders false hides it whole.
    vk::Ref<vk::GameObject> slidersGroup;
    // The read-out row and the bars that TopHUD shows and hides.
    vk::Ref<vk::GameObject> environmentPanel, healthBars;

    static FlightUI* Instance() { return vk::Singleton<FlightUI>::Instance(); }

    bool TopHUD() const { return _topHud; }
    void SetTopHUD(bool value);
    bool Sliders() const { return _sliders; }
    void SetSliders(bool value);
    bool BottomButtons() const { return _buttons; }
    void SetBottomButtons(bool value);
    bool BackButton() const { return _back; }
    void SetBackButton(bool value);
    bool AstroHUDButtonVisible() const { return _astroHudButtonVisible; }
    // Showing the button also restores the overlay from the settings store ("AstroHUD", default 1).
    void SetAstroHUDButtonVisible(bool value);
    // The land button shows exactly when this and BottomButtons are both true.
    void LandButtonEnabled(bool value);
    // The solar-system toggle: overlay and stored setting follow its state.
    void SwitchAstroHUD();
    // A tap on the body icons goes to the icon sorter, when there is one.
    void CheckIconClicked(vk::Vector2 tap);
    // Chooses which touch pads and whether the walking buttons show, for the current view and flight state.
    void CheckJoysticksVisibility();
    void UpdateThrottle();
    vk::Vector2 GetInputVector() const { return {horizontalInput, forwardInput}; }

    // The first flight interface created keeps the instance.
    void Awake() override;
    void Start() override;
    // Steering input, cursor capture, lever keys and the vessel's thrust direction.
    void Update() override;
    void OnDestroy() override;

private:
    // The camera manager's view decides which groups show (and that the interface shows at all).
    void ViewSwitched(CameraManager::GameCamera view);
    void SetShown(vk::GameObject* go, bool shown);
    vk::Ref<CameraManager> viewManager_;
    int viewSubscription_ = -1;
    bool _topHud = true, _sliders = true, _buttons = true, _back = false, _astroHudButtonVisible = false;
    bool landButtonEnabled = false;
};

// A touch pad; its buttons hold the pressed flags while a finger is on them.
class TouchPad : public vk::Component {
public:
    float power = 1;
    // Scale 1 on phones and tablets (and under touch emulation), 0 on a desktop.
    void Show();
    void Hide();

protected:
    // One axis of a pad: straight to 0 when released, otherwise toward the pressed side at `power`.
    float Approach(float current, bool positive, bool negative) const;
};

class Crosstree : public TouchPad, public vk::Singleton<Crosstree> {
public:
    bool Right = false, Up = false, Left = false, Down = false;
    vk::Vector2 Direction;
    vk::Vector2 TargetDirection;

    static Crosstree* Instance() { return vk::Singleton<Crosstree>::Instance(); }
    void Awake() override { ClaimInstance(); }
    void Update() override;
};

class SingleAxisCrossTree : public TouchPad, public vk::Singleton<SingleAxisCrossTree> {
public:
    bool Up = false, Down = false;
    float Vertical = 0;
    float TargetVertical = 0;

    static SingleAxisCrossTree* Instance() { return vk::Singleton<SingleAxisCrossTree>::Instance(); }
    void Awake() override { ClaimInstance(); }
    void Update() override;
};

// A pad button: pressed while a finger or the pointer is held on it. The flag is a field of `pad`, written only
// while the pad is alive (the two may go in either order when the interface is destroyed).
class PadButton : public vk::Component, public vk::IPointerDownHandler, public vk::IPointerUpHandler {
public:
    vk::Ref<TouchPad> pad;
    bool* flag = nullptr;
    void OnPointerDown(vk::PointerEventData&) override { Set(true); }
    void OnPointerUp(vk::PointerEventData&) override { Set(false); }
    void OnDisable() override { Set(false); }
    bool wantsFrameCallbacks() const override { return false; }

private:
    void Set(bool pressed) {
        if (pad && flag) *flag = pressed;
    }
};

class SwitchViewButton : public vk::Component, public vk::Singleton<SwitchViewButton> {
public:
    vk::Ref<vk::GameObject> fps, ext;

    static SwitchViewButton* Instance() { return vk::Singleton<SwitchViewButton>::Instance(); }
    void SetFPSIcon();
    void SetExtIcon();
    // Interior or console: out to the exterior view; vortex or exterior: into the interior.
    void SwitchView();

    void Awake() override { ClaimInstance(); }
    bool wantsFrameCallbacks() const override { return false; }
};

// Toggles that mirror one vessel property; the notification redraws them, the player's change writes it.
class VesselToggle : public vk::Component {
public:
    vk::Ref<vk::Toggle> toggle;
    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCallbacks() const override { return false; }

protected:
    virtual const char* Property() const = 0;
    virtual void Redraw() = 0;
    virtual void Changed(bool on) = 0;

private:
    int subscription_ = -1;
};

class AntigravsToggle : public VesselToggle {
protected:
    const char* Property() const override { return "UseGravity"; }
    void Redraw() override;
    void Changed(bool on) override;
};

class SiegeToggle : public VesselToggle {
protected:
    const char* Property() const override { return "SiegeMode"; }
    void Redraw() override;
    void Changed(bool on) override;
};

class ExteriorLightsToggle : public VesselToggle {
protected:
    const char* Property() const override { return "Lights"; }
    void Redraw() override;
    void Changed(bool on) override;
};

// Toggles that mirror one interior property. The interior is built after the interface, so until it exists the
// toggle repeats its start-up on every physics step.
class InteriorToggle : public vk::Component {
public:
    vk::Ref<vk::Toggle> toggle;
    vk::Ref<VORNAKInterior> interior;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

protected:
    virtual const char* Property() const = 0;
    virtual void Redraw() = 0;
    virtual void Changed(bool on) = 0;

private:
    void StartUp();
    int subscription_ = -1;
};

class InteriorLightsToggle : public InteriorToggle {
protected:
    const char* Property() const override { return "Lights"; }
    void Redraw() override;
    void Changed(bool on) override;
};

class MusicToggle : public InteriorToggle {
protected:
    const char* Property() const override { return "Music"; }
    void Redraw() override;
    void Changed(bool on) override;
};

// Opens the closed doors and closes the open ones.
class DoorsToggle : public vk::Component {
public:
    void Toggle();
    bool wantsFrameCallbacks() const override { return false; }
};
