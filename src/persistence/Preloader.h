// The first scene's controller: creating, deleting and boarding the vessel, and the loader that builds it.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "src/persistence/VORNAKConfig.h"
#include "src/scripting/StateDump.h"

class WindowAnimations;

class Preloader : public vk::Component, public vk::Singleton<Preloader>, public IDescribeState {
public:
    static constexpr const char* kNameLabelPrefix = "Your ship's name: ";
    static constexpr int kMinNameLength = 4;
    static constexpr int kMaxNameLength = 16;

    // Authored widgets.
    vk::Ref<vk::GameObject> creationAssistant;
    vk::Ref<vk::InputField> inputShipName;
    vk::Ref<vk::GameObject> nameWarning;
    vk::Ref<vk::GameObject> playButton;
    vk::Ref<vk::Text> vornakName;
    vk::Ref<WindowAnimations> confirmDelete;
    vk::Ref<vk::GameObject> loadingText;
    // The notice of what went wrong (a save that could not be read or written, a boarding that failed),
    // over every face until dismissed.
    vk::Ref<vk::GameObject> noticePanel;
    vk::Ref<vk::Text> noticeText;
    // Authored templates of the vessel's companions.
    std::string localCamera;
    std::string spaceCamera;
    std::string playerTemplate;
    std::string twinTemplate;
    std::string vesselTemplate;
    std::string monitor;

    // The record last read by CheckSave.
    std::optional<VORNAKConfig> vornakConfig;

    void Awake() override { ClaimInstance(); }
    void Start() override;
    void Update() override;

    void CheckSave();
    // Shows the pending notices (the panel's text holds the latest few); DismissNotice hides the panel.
    void ShowNotices();
    void DismissNotice();
    void CreateButton();
    void Delete();
    void PlayButton();
    void LoadFirstScene();
    void QuitApplication();
    void LoadUrl(const std::string& url);
    vk::Routine LoadVORNAK(std::string interiorName);

    // 4 to 16 characters, none of them special; the text is taken as typed.
    static bool IsValidShipName(const std::string& text);

private:
    // Back to the face of the save after boarding stopped, with the reason as a notice.
    void BoardingStopped(const std::string& notice);
    std::vector<std::string> notices_;

    void DescribeState(vk::JsonValue& out) const override;
};
