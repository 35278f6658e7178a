// The console monitor: the screen with the vessel's video loop, the destination read-outs and the console window.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/render/VideoPlayer.h"
#include "src/interior/ConsoleMenu.h"
#include "src/scripting/StateDump.h"

class VORNAK;

class VORNAKMonitor : public vk::Component, public IDescribeState {
public:
    vk::Ref<VORNAK> vornak;
    // Authored: plays the interior's screen-saver loop.
    vk::Ref<vk::VideoPlayer> videoPlayer;
    vk::Ref<ConsoleMenu> consolePanel;
    // The texts of the past, present and future read-outs, as the destination terminal last gave them.
    std::string futureText, presentText, pastText;

    // Called once the vessel stands at its saved place: brings the screen up in the console view.
    void StartMonitor() {}
    void HideConsoleWindow() {}

    void UpdatePastText(const std::string& text) { pastText = text; }
    void UpdatePresentText(const std::string& text) { presentText = text; }
    void UpdateFutureText(const std::string& text) { futureText = text; }

    bool wantsFrameCallbacks() const override { return false; }
    void DescribeState(vk::JsonValue& out) const override;
};
