// The title screen's three faces (no save, a save, loading) and the loader that wires the vessel together.
#include "src/persistence/Preloader.h"
#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/cameras/MouseOrbitImproved.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/interior/VORNAKInterior.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/interior/VORNAKPlayer.h"
#include "src/persistence/ExtraContent.h"
#include "src/persistence/PlayerNotices.h"
#include "src/persistence/SaveManager.h"
#include "src/persistence/StringExtensions.h"
#include "src/shared/WindowAnimations.h"

namespace {
// Runs the title screen and boards the player. CheckSave reads the save into vornakConfig and
// picks the creation or the play face from it; creating and deleting go through it again, so the
// face follows what is stored. Playing starts LoadVORNAK, which waits for the interior, then makes
// the cameras, player, twin, vessel and monitor, links them and hands the record to SetUp.
// Failures are posted as notices, which Update moves into the panel once loadingText is inactive.
void SetActive(const vk::Ref<vk::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
template <class T>
T* ComponentOf(vk::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void Preloader::Start() {
    CheckSave();
    vk::Application::SetTargetFrameRate(120);
}

void Preloader::Update() {
    if (vk::Input::GetKeyDown(vk::KeyCode::Escape)) QuitApplication();
    // While boarding the title is about to go: notices then wait for the alert window of the game.
    if (PlayerNotices::AnyPending() && !(loadingText && loadingText->activeSelf())) ShowNotices();
}

void Preloader::ShowNotices() {
    // The newest few: one failure met on every try must not push the others out of the panel.
    constexpr size_t kShown = 3;
    for (std::string& n : PlayerNotices::Take()) {
        // A notice that is already listed moves to the end, so a repeat counts as the newest and
        // doesn't take a second place.
        std::erase(notices_, n);
        notices_.push_back(std::move(n));
    }
    // With five notices the first two are dropped. The size test is also needed for the
    // arithmetic: with only two, end() - 3 would lie before the beginning.
    if (notices_.size() > kShown) notices_.erase(notices_.begin(), notices_.end() - kShown);
    std::string text;
    for (const std::string& n : notices_) text += (text.empty() ? "" : "\n\n") + n;
    if (noticeText) noticeText->text = text;
    SetActive(noticePanel, !text.empty());
}

// Clears only what has been taken into the panel. A notice posted later opens it again through
// Update.
void Preloader::DismissNotice() {
    notices_.clear();
    if (noticeText) noticeText->text.clear();
    SetActive(noticePanel, false);
}

void Preloader::CheckSave() {
    SaveManager* saves = SaveManager::Instance();
    // A missing save manager and a save that gives no record both end as nullopt, and so lead to
    // the creation face.
    vornakConfig = saves ? saves->ReadConfig() : std::nullopt;
    if (vornakConfig) {
        if (vornakName) vornakName->text = kNameLabelPrefix + vornakConfig->name;
        SetActive(creationAssistant, false);
        SetActive(playButton, true);
    } else {
        SetActive(creationAssistant, true);
        SetActive(playButton, false);
    }
}

bool Preloader::IsValidShipName(const std::string& text) {
    // Both limits are inclusive: lengths 4 and 16 pass, 3 and 17 fail.
    const int length = vk::utf8::Length(text);
    return length >= kMinNameLength && length <= kMaxNameLength && !StringExtensions::ContainsSpecialCharacters(text);
}

void Preloader::CreateButton() {
    const std::string text = inputShipName ? inputShipName->text() : std::string();
    if (!IsValidShipName(text)) {
        SetActive(nameWarning, true);
        return;
    }
    if (SaveManager* saves = SaveManager::Instance()) saves->CreateNewVORNAK(text);
    // The save is read back after creation, so the play face appears only if a record can really
    // be read; otherwise the creation panel stays.
    CheckSave();
    SetActive(nameWarning, false);
}

void Preloader::Delete() {
    if (SaveManager* saves = SaveManager::Instance()) saves->DeleteConfig();
    CheckSave();
    if (confirmDelete) confirmDelete->Hide();
}

void Preloader::PlayButton() {
    SetActive(playButton, false);
    LoadFirstScene();
}

void Preloader::LoadFirstScene() {
    if (!vornakConfig) return;
    vk::Log::Info(vornakConfig->interiorName);
    // Shown first: the routine may stop at once and put the face of the save back.
    SetActive(loadingText, true);
    StartRoutine(LoadVORNAK(vornakConfig->interiorName));
}

void Preloader::QuitApplication() {
    vk::Application::Quit();
}

void Preloader::LoadUrl(const std::string& url) { vk::Browser::OpenURL(url); }

// The name is taken by value, so that it lives in the routine's own frame across the waits.
vk::Routine Preloader::LoadVORNAK(std::string interiorName) {
    ExtraContentManager* content = ExtraContentManager::Instance();
    // GetConfig rereads and rewrites the catalogue file before the lookup. The entry points into
    // the live catalogue and is used only before the first wait.
    const ExtraContentItem* entry = content ? content->GetConfig().GetInterior(interiorName) : nullptr;
    if (!entry) {
        vk::Log::Error("No interior named '" + interiorName + "' in the catalogue");
        BoardingStopped("Your ship could not be boarded: its interior \"" + interiorName +
                        "\" is not in this version of the game. The save is unchanged.");
        co_return;
    }
    vk::AsyncInstancePtr handle = entry->prefab.InstantiateAsync(nullptr);
    while (!handle->isDone()) co_await vk::NextFrame{};
    if (!handle->result()) {
        BoardingStopped("Your ship could not be boarded: its interior \"" + interiorName +
                        "\" could not be loaded. The save is unchanged.");
        co_return;
    }

    VORNAKInterior* interior = handle->result()->GetComponent<VORNAKInterior>();
    handle->result()->transform()->SetPosition(vk::Vector3::zero());

    // No wait follows from here on, so the objects are made, linked and set up without another
    // frame passing in between. Each link is guarded, since a template may fail to instantiate or
    // lack the expected component.
    vk::GameObject* cameraGroupObject = vk::Templates::Instantiate(localCamera);
    vk::GameObject* cameraManagerObject = vk::Templates::Instantiate(spaceCamera);
    auto* cameraGroup = ComponentOf<CameraComponentsGroup>(cameraGroupObject);
    auto* cameraManager = ComponentOf<CameraManager>(cameraManagerObject);
    if (cameraManager) cameraManager->localSpace = cameraGroup;

    vk::GameObject* playerObject = vk::Templates::Instantiate(playerTemplate, handle->result()->transform());
    if (auto* player = ComponentOf<VORNAKPlayer>(playerObject)) {
        if (cameraManager) cameraManager->fpsCamera = player->cameraGroup;
        // The spawn point's local position is copied unchanged. It lands on the right spot when
        // the spawn point hangs directly under the interior's root, as the player does.
        if (interior && interior->spawnPoint) player->transform()->SetLocalPosition(interior->spawnPoint->localPosition());
    }

    vk::GameObject* twinObject = vk::Templates::Instantiate(twinTemplate);
    vk::GameObject* vesselObject = vk::Templates::Instantiate(vesselTemplate);
    auto* twin = ComponentOf<VORNAKAstroBody>(twinObject);
    auto* vessel = ComponentOf<VORNAK>(vesselObject);
    if (vessel) vessel->handleInterior = handle;

    vk::GameObject* monitorObject = vk::Templates::Instantiate(monitor);
    if (auto* screen = ComponentOf<VORNAKMonitor>(monitorObject)) {
        // Monitor and vessel refer to each other, as do the twin and the vessel below, so both
        // ends have to be set.
        screen->vornak = vessel;
        if (screen->videoPlayer && interior) screen->videoPlayer->clip = interior->screenSaver;
        if (vessel) vessel->monitor = screen;
    }

    if (twin && vesselObject) twin->localSpaceBody = vesselObject;
    if (vessel) {
        vessel->VornakAstroBody = twin;
        vessel->interior = interior;
    }
    if (monitorObject) monitorObject->SetActive(true);
    if (twin) twin->vornak = vessel;

    if (cameraGroup && cameraGroup->mouseOrbitImproved && vessel)
        cameraGroup->mouseOrbitImproved->target = vessel->transform();

    // A missing vessel is thrown as an error so that it shares the cleanup of a failing SetUp.
    // SetUp comes after the links, so that what it reaches through the vessel is already in place.
    // The handler can't wait, because the language forbids co_await there.
    try {
        if (!vessel) throw std::runtime_error("The vessel template has no vessel");
        vessel->SetUp(*vornakConfig);
    } catch (const std::exception& error) {
        vk::Log::Error(error.what());
        // The creation panel comes back, and creating would replace the save: it is kept first.
        SaveManager* saves = SaveManager::Instance();
        const std::optional<std::string> copy = saves ? saves->KeepCopyOfConfig() : std::nullopt;
        PlayerNotices::Post(std::string("Your ship could not be set up (") + error.what() + ")." +
                            (copy ? " Its save is kept in " + *copy + "." : std::string()));
        SetActive(loadingText, false);
        SetActive(creationAssistant, true);
        handle->Release();
        // The player is not listed because it was made as a child of the interior, which the
        // handle released above stands for. Entries can be null when a template gave no object.
        for (vk::GameObject* built : {cameraGroupObject, cameraManagerObject, twinObject, vesselObject, monitorObject})
            if (built) vk::Destroy(built);
        co_return;
    }

    // Repeated after SetUp, so the monitor is active here whatever SetUp did to it.
    if (monitorObject) monitorObject->SetActive(true);
    if (cameraManager) cameraManager->SetActiveCamera(CameraManager::GameCamera::Console);
}

// For failures before anything but the interior was requested, so there are no companions to
// destroy. Hiding loadingText is what lets Update show the notice, and the play button allows
// another try.
void Preloader::BoardingStopped(const std::string& notice) {
    PlayerNotices::Post(notice);
    SetActive(loadingText, false);
    SetActive(playButton, true);
}

void Preloader::DescribeState(vk::JsonValue& out) const {
    out.Set("vornakConfig", vornakConfig ? vk::JsonValue(vornakConfig->name) : vk::JsonValue());
    const char* face = "loading";
    // The creation panel is tested first and wins if both are active; "loading" is what remains
    // when neither is.
    if (creationAssistant && creationAssistant->activeInHierarchy()) face = "creation";
    else if (playButton && playButton->activeInHierarchy()) face = "play";
    out.Set("face", face);
    out.Set("notice", noticePanel && noticePanel->activeSelf() && noticeText ? vk::JsonValue(noticeText->text)
                                                                              : vk::JsonValue());
}
