// The console monitor: views, screen, buttons, the back key, the travel switch and the pointer test.
#include "src/interior/VORNAKMonitor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/interior/VORNAKInterior.h"
#include "src/navigation/DestinationTerminal.h"

namespace {
// Connects the console's buttons and back key to the vessel, the cameras and the room. The screen
// opens and closes by scaling its canvas, and the follow-up work waits in the tween's callback,
// which reads the camera active at that moment. Leaving the console view by any route also
// collapses the screen through the camera manager's event. The video runs while the screen or room
// is in view and pauses behind the console panel and after a switch to the exterior.
void SetCamera(CameraManager::GameCamera view) {
    if (CameraManager* cameras = CameraManager::Instance()) cameras->SetActiveCamera(view);
}
VORNAKInterior* InteriorOf(VORNAK* vessel) { return vessel ? vessel->interior.get() : nullptr; }
}  // namespace

void VORNAKMonitor::Awake() {
    if (vk::RawImage* image = videoImage.get()) {
        if (videoPlayer) image->source = videoPlayer->texture();
        // Starts transparent, so StartMonitor can fade the picture in.
        image->color.a = 0;
    }
    // An assigned material is kept; otherwise one is made around the player's texture. The room
    // puts this material on its own console screens.
    if (videoPlayer && !videoMaterial) {
        videoMaterial = std::make_shared<vk::Material>("Unlit/Texture");
        videoMaterial->name = "Monitor video";
        videoMaterial->SetMainTexture(videoPlayer->texture());
    }
}

void VORNAKMonitor::Start() {
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras) return;
    cameras_ = cameras;
    vk::Ref<VORNAKMonitor> self(this);
    viewToken_ = cameras->viewSwitched.Subscribe([self](CameraManager::GameCamera view) {
        // SetScreenVisible clears the flag first thing, so testing it here keeps an already
        // collapsed screen from being collapsed again.
        if (self && view != CameraManager::GameCamera::Console && self->_screenVisible) self->SetScreenVisible(false);
    });
}

void VORNAKMonitor::OnDestroy() {
    // The cast gives null for an empty reference, so a monitor that never subscribed skips this.
    if (auto* cameras = dynamic_cast<CameraManager*>(cameras_.get())) cameras->viewSwitched.Unsubscribe(viewToken_);
}

void VORNAKMonitor::ResumeVideo() {
    if (videoPlayer) videoPlayer->Play();
}

void VORNAKMonitor::FadeVideo(float alpha, float seconds) {
    vk::RawImage* image = videoImage.get();
    if (!image) return;
    vk::Ref<vk::RawImage> ref(image);
    // Fades can overlap, such as a shutdown during the 3 s fade-in. The newer one takes over from
    // the current alpha.
    videoFade_.Kill();
    videoFade_ = vk::Tween::Alpha([ref] { return ref ? ref->color : vk::Color::clear(); },
                                  [ref](vk::Color c) { if (ref) ref->color = c; }, alpha, seconds)
                     .SetTarget(image);
}

// Scales the canvas and then runs the callback. With no canvas the callback runs at once, so the
// camera and room changes that depend on it still happen.
void VORNAKMonitor::ScaleCanvas(float scale, std::function<void()> done) {
    vk::RectTransform* canvas = consoleCanvas.get();
    if (!canvas) {
        if (done) done();
        return;
    }
    // Killing the tween also drops its callback, so when the screen is toggled quickly only the
    // last request takes effect.
    canvasTween_.Kill();
    canvasTween_ = vk::Tween::Scale(canvas->transform(), vk::Vector3::one() * scale, kScreenSeconds).SetTarget(this);
    if (done) canvasTween_.OnComplete(std::move(done));
}

void VORNAKMonitor::StartMonitor() {
    // The cover is deactivated after its 1.5 s fade, halfway through the 3 s fade-in of the video.
    if (vk::CanvasGroup* cover = boardingCover.get()) {
        vk::Ref<vk::CanvasGroup> ref(cover);
        coverFade_.Kill();
        coverFade_ = vk::Tween::To([ref] { return ref ? ref->alpha : 0.0f; }, [ref](float a) { if (ref) ref->alpha = a; },
                                   0.0f, 1.5f)
                         .SetTarget(cover)
                         .OnComplete([ref] { if (ref) ref->gameObject()->SetActive(false); });
    }
    FadeVideo(1, 3);
    // Sets the buttons from the vessel's present state, since only the button handlers here update
    // them afterwards.
    if (vornak) UpdateAutopilotUI(vornak->Autopilot());
    SetCamera(CameraManager::GameCamera::Console);
}

void VORNAKMonitor::HideConsoleWindow() {
    if (consolePanel) consolePanel->Hide();
    ResumeVideo();
}

void VORNAKMonitor::ShowConsoleWindow() {
    if (consolePanel) consolePanel->Show();
    if (beep) beep->Play();
    // The video rests while the panel is open; HideConsoleWindow starts it again.
    if (videoPlayer) videoPlayer->Pause();
    if (consolePanel) consolePanel->ShowMenu();
}

// Shows one button of the pair and hides the other. It leaves the vessel untouched, so it can be
// called just to refresh the display.
void VORNAKMonitor::UpdateAutopilotUI(bool on) {
    if (autopilotOnButton) autopilotOnButton->SetActive(on);
    if (autopilotOffButton) autopilotOffButton->SetActive(!on);
}

void VORNAKMonitor::TurnOnAutopilot() {
    if (vornak) vornak->SetAutopilot(true);
    UpdateAutopilotUI(true);
}

void VORNAKMonitor::TurnOffAutopilot() {
    if (vornak) vornak->SetAutopilot(false);
    UpdateAutopilotUI(false);
}

void VORNAKMonitor::ExternalView() {
    if (VORNAKInterior* interior = InteriorOf(vornak.get())) interior->SetVisible(false);
    // The vortex view stands in for the exterior while travelling.
    const bool inVortex = vornak && vornak->vornakState() == VORNAK_State::InVortex;
    // Switched before the screen starts to collapse, so the collapse callback finds the new view
    // active.
    SetCamera(inVortex ? CameraManager::GameCamera::Time_Vortex : CameraManager::GameCamera::Exterior);
    SetScreenVisible(false);
}

void VORNAKMonitor::ShowInterior() {
    // The order matters little for the screen itself: its callback runs after the scaling, when
    // the interior view is already active, and then shows the room and mutes the external hum.
    ResumeVideo();
    SetScreenVisible(false);
    if (VORNAKInterior* interior = InteriorOf(vornak.get())) interior->SetVisible(true);
    SetCamera(CameraManager::GameCamera::Interior);
}

void VORNAKMonitor::SetScreenVisible(bool value) {
    // Set at once, not when the scaling ends, so Back and the view subscription see the requested
    // state during the animation.
    _screenVisible = value;
    if (value) {
        ResumeVideo();
        // The canvas grows to full size before the camera moves to the close-up.
        ScaleCanvas(1, [] { SetCamera(CameraManager::GameCamera::Console); });
        return;
    }
    vk::Ref<VORNAKMonitor> self(this);
    ScaleCanvas(0, [self] {
        CameraManager* cameras = CameraManager::Instance();
        if (!self || !cameras) return;
        VORNAK* vessel = self->vornak.get();
        VORNAKInterior* interior = InteriorOf(vessel);
        // Decided by the view active once the screen has collapsed. The vortex and console views
        // change nothing here.
        switch (cameras->ActiveCamera()) {
            case CameraManager::GameCamera::Exterior:
                if (interior) interior->SetVisible(false);
                if (vessel && vessel->externalHum) vessel->externalHum->SetMute(false);
                // The canvas is already at zero, so this scaling shows nothing and only delays the
                // pause by another kScreenSeconds. Reopening the screen in that time kills the
                // tween, and the video plays on.
                self->ScaleCanvas(0, [self] {
                    if (self && self->videoPlayer) self->videoPlayer->Pause();
                });
                break;
            case CameraManager::GameCamera::Interior:
                self->ResumeVideo();
                if (interior) interior->SetVisible(true);
                // The external hum belongs to the outside view, so it is muted in here and unmuted
                // in the exterior case.
                if (vessel && vessel->externalHum) vessel->externalHum->SetMute(true);
                break;
            default: break;
        }
    });
}

void VORNAKMonitor::Update() {
    if (vk::Input::GetKeyDown(vk::KeyCode::Escape)) Back();
}

void VORNAKMonitor::Back() {
    // While the console panel is open the key does nothing here, not even save.
    if (consolePanel && consolePanel->IsVisible()) return;
    if (vornak) vornak->SaveInfo();
    // Works as a toggle: from the open screen it leads outside, and from any other view back to
    // the console.
    if (_screenVisible) ExternalView();
    else SetScreenVisible(true);
}

void VORNAKMonitor::SpaceThrottle() { StartRoutine(ISpaceThrottle()); }

vk::Routine VORNAKMonitor::ISpaceThrottle() {
    // Drops a second press during the half-second wait below, so each way out of the routine has
    // to clear the flag.
    if (switchingTravel) co_return;
    switchingTravel = true;
    VORNAK* vessel = vornak.get();
    // A missing vessel counts as Off and leaves at the second state test, so the code after it can
    // use the pointer.
    const VORNAK_State state = vessel ? vessel->vornakState() : VORNAK_State::Off;
    // In flight the same button ends the journey by cutting the throttle, with no brake step or
    // wait.
    if (state == VORNAK_State::TakingOff || state == VORNAK_State::InVortex) {
        vessel->SetSpaceThrottle(0);
        switchingTravel = false;
        co_return;
    }
    if (state != VORNAK_State::On) {
        switchingTravel = false;
        co_return;
    }
    // The brake has to be in its vortex position before the throttle goes up. If it is there
    // already, the wait is skipped.
    if (vessel->Handbrake() != BrakeLevel::Vortex) {
        vessel->SetHandbrake(BrakeLevel::Vortex);
        co_await vk::WaitForSeconds(0.5);
    }
    // Read again through the reference, because the vessel may have been destroyed during the
    // wait.
    if (vornak) vornak->SetSpaceThrottle(1);
    switchingTravel = false;
}

void VORNAKMonitor::ShutdownButton() {
    VORNAK* vessel = vornak.get();
    // Ignored during travel or when the power is already off.
    if (!vessel || vessel->vornakState() != VORNAK_State::On) return;
    HideConsoleWindow();
    FadeVideo(0, 5);
    // Started on the vessel, so the routine belongs to it and not to the monitor.
    vessel->StartRoutine(vessel->Shutdown());
    if (vessel->config) vessel->config->poweredOn = false;
}

void VORNAKMonitor::QuickHop() {
    if (vornak) vornak->RequestQuickHop();
}

void VORNAKMonitor::FastReturn() {
    if (vornak) vornak->FastReturn();
}

void VORNAKMonitor::SelfRepair() {
    if (vornak) vornak->SelfRepair();
}

void VORNAKMonitor::LandOnSurface() {
    if (vornak && vornak->destionationTerminal) vornak->destionationTerminal->LandOnSurface();
}

// The text is stored even without a label, so DescribeState can report it.
void VORNAKMonitor::UpdatePastText(const std::string& text) {
    pastText = text;
    if (pastTextLabel) pastTextLabel->text = text;
}

void VORNAKMonitor::UpdatePresentText(const std::string& text) {
    presentText = text;
    if (presentTextLabel) presentTextLabel->text = text;
}

void VORNAKMonitor::UpdateFutureText(const std::string& text) {
    futureText = text;
    if (futureTextLabel) futureTextLabel->text = text;
}

bool VORNAKMonitor::IsPointerOverUI(float x, float y) {
    if (!m_Raycaster) {
        // The raycaster is looked up once and cached, first on this object and then anywhere in
        // the scene. If none is found, the hit list stays empty and the answer is false.
        m_Raycaster = vornak ? gameObject()->GetComponent<vk::GraphicRaycaster>() : nullptr;
        if (!m_Raycaster) m_Raycaster = vk::FindObjectOfType<vk::GraphicRaycaster>();
    }
    std::vector<vk::RaycastResult> hits;
    if (m_Raycaster) m_Raycaster->Raycast({x, y}, hits);
    // Hits on objects with the touch input tag are passed over, so a pointer over the touch area
    // alone doesn't count as being over the UI.
    for (const vk::RaycastResult& hit : hits)
        if (hit.gameObject && !hit.gameObject->CompareTag(kTouchInputTag)) return true;
    return false;
}

void VORNAKMonitor::DescribeState(vk::JsonValue& out) const {
    out.Set("vornak", vornak ? vk::JsonValue(vornak->gameObject()->name()) : vk::JsonValue());
    const bool hasClip = videoPlayer && videoPlayer->clip;
    out.Set("videoClip", hasClip ? vk::JsonValue(videoPlayer->clip->name) : vk::JsonValue());
    out.Set("videoPlaying", videoPlayer && videoPlayer->isPlaying() && !videoPlayer->isPaused());
    out.Set("videoAlpha", videoImage ? vk::JsonValue(videoImage->color.a) : vk::JsonValue());
    out.Set("ScreenVisible", _screenVisible);
    out.Set("futureText", futureText);
    out.Set("presentText", presentText);
    out.Set("pastText", pastText);
    const char* travel = "none";
    // If both buttons were active, dematerialize would be the one reported.
    if (dematerialize && dematerialize->activeSelf()) travel = "dematerialize";
    else if (materialize && materialize->activeSelf()) travel = "materialize";
    out.Set("travelButton", travel);
    out.Set("autopilotOn", autopilotOnButton && autopilotOnButton->activeSelf());
}
