// The first scene's controller: creating, deleting and boarding the vessel, and the loader that builds it.
#pragma once
#include <optional>
#include <string>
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
    void CreateButton();
    void Delete();
    void PlayButton();
    void LoadFirstScene();
    void QuitApplication();
    void LoadUrl(const std::string& url);
    vk::Routine LoadVORNAK(std::string interiorName);

    // 4 to 16 characters, none of them special; the text is taken as typed.
    static bool IsValidShipName(const std::string& text);

    void DescribeState(vk::JsonValue& out) const override;
};
