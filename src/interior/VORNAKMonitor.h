// The console monitor: the screen with the vessel's video loop, the destination read-outs, its buttons, the
// console window, and the switching between the console, exterior and interior views.
#pragma once
#include <memory>
#include <string>
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/render/Material.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/interior/ConsoleMenu.h"
#include "src/scripting/StateDump.h"

class VORNAK;
class FlightUI;

class VORNAKMonitor : public vk::Component, public IDescribeState {
public:
    // UI elements with this tag never count as interface for the pointer test.
    static constexpr const char* kTouchInputTag = "TouchInputController";
    static constexpr float kScreenSeconds = 0.25f;

    vk::Ref<VORNAK> vornak;
    // Authored: the monitor's screen, scaled to 1 when shown and to 0 when hidden.
    vk::Ref<vk::RectTransform> consoleCanvas;
    // Authored: plays the interior's screen-saver loop into its texture.
    vk::Ref<vk::VideoPlayer> videoPlayer;
    // Authored: the video on the screen; transparent until the monitor starts.
    vk::Ref<vk::RawImage> videoImage;
    // The same video as a material, for the console screens of the room.
    std::shared_ptr<vk::Material> videoMaterial;
    // The texts of the past, present and future read-outs, as the destination terminal last gave them, and
    // the widgets that show them (authored, may be absent).
    std::string futureText, presentText, pastText;
    vk::Ref<vk::Text> futureTextLabel, presentTextLabel, pastTextLabel;
    // Authored: the faces of the travel switch; the travel sequences show one and hide the other.
    vk::Ref<vk::GameObject> materialize, dematerialize;
    // Authored: played when the console window opens.
    vk::Ref<vk::AudioSource> beep;
    vk::Ref<ConsoleMenu> consolePanel;
    // The flight controls panel, shown and hidden with the views.
    vk::Ref<FlightUI> flightUI;
    // Covers the view while the vessel boards; it fades away when the monitor starts. May be absent.
    vk::Ref<vk::CanvasGroup> boardingCover;
    // Keeps one travel switch at a time.
    bool switchingTravel = false;
    // Authored: exactly one is active, the first while the autopilot is on.
    vk::Ref<vk::GameObject> autopilotOnButton, autopilotOffButton;

    // Once the vessel stands at its saved place: the video fades in and the console view comes up.
    void StartMonitor();
    void HideConsoleWindow();
    void ShowConsoleWindow();
    void UpdateAutopilotUI(bool on);
    void TurnOnAutopilot();
    void TurnOffAutopilot();
    void ExternalView();
    void ShowInterior();
    bool ScreenVisible() const { return _screenVisible; }
    void SetScreenVisible(bool value);
    void SpaceThrottle();
    // Only while the vessel is On: the window closes, the video fades out and the vessel shuts down.
    void ShutdownButton();
    void QuickHop();
    void FastReturn();
    void SelfRepair();
    void LandOnSurface();
    // What the back key does (ignored while the console window shows): save, then out of the console view to the
    // exterior, or from any other view back to the console. The flight panel's back button calls it too.
    void Back();

    void UpdatePastText(const std::string& text);
    void UpdatePresentText(const std::string& text);
    void UpdateFutureText(const std::string& text);
    vk::GameObject* DematerializeButton() const { return dematerialize.get(); }
    vk::GameObject* MaterializeButton() const { return materialize.get(); }

    // True when an interface element not tagged "TouchInputController" lies under the screen point.
    bool IsPointerOverUI(float x, float y);

    void Awake() override;
    // Follows views switched elsewhere (the flight panel's view button): the screen belongs to the console view.
    void Start() override;
    void OnDestroy() override;
    // The back key (Escape).
    void Update() override;
    void DescribeState(vk::JsonValue& out) const override;

private:
    vk::Routine ISpaceThrottle();
    void FadeVideo(float alpha, float seconds);
    void ScaleCanvas(float scale, std::function<void()> done);
    void ResumeVideo();

    bool _screenVisible = true;
    vk::Ref<vk::GraphicRaycaster> m_Raycaster;
    vk::TweenHandle canvasTween_, videoFade_, coverFade_;
    vk::Ref<vk::Component> cameras_;
    int viewToken_ = 0;
};
