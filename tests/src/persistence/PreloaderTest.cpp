// Tests of the title screen and the loader: name rules, the three faces, unreadable saves, and the set-up failure path.
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/ui/UiQuery.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/cameras/MouseOrbitImproved.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/interior/VORNAKInterior.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/interior/VORNAKPlayer.h"
#include "src/persistence/DontDestroy.h"
#include "src/persistence/ExtraContent.h"
#include "src/persistence/GameScenes.h"
#include "src/persistence/MemoryManager.h"
#include "src/persistence/Preloader.h"
#include "src/persistence/SaveJson.h"
#include "src/persistence/StringExtensions.h"
#include "src/persistence/TargetFrameRate.h"
#include "tests/src/persistence/PersistenceFixture.h"

using vk::UiQuery;

// Plays the title screen as a player would: a name goes into the input field, buttons are clicked
// by their UI names, and frames are run so that loading can finish. The results are read from the
// visible panels, the log, the save file on disk and the objects built for the vessel.
// PreloaderTest loads the title scene with its own managers, while GameScenesTest puts up a scene
// loader first and drives its routines directly. The order matters: a save must be written or
// created before the play button can be clicked.
TEST(ShipNameTest, LengthAndCharacters) {
    struct Case {
        const char* name;
        bool valid;
    };
    // The length limits are 4 and 16, both allowed. The last rows with accent, emoji and tab are
    // long enough to pass the length rule, so they are refused for their characters: "Nov\xC3\xA9"
    // is 4 characters in 5 bytes, within the limits either way.
    const Case cases[] = {
        {"abc", false},                 // 3
        {"abcd", true},                 // 4
        {"abcdefghijklmnop", true},     // 16
        {"abcdefghijklmnopq", false},   // 17
        {"My Ship_1.0", true},          // letters, digits, space, underscore, full stop
        {"    ", true},                 // four spaces
        {"Nova-1", false},              // hyphen
        {"Nova's", false},              // apostrophe
        {"Nov\xC3\xA9", false},         // accented letter (4 characters)
        {"\xF0\x9F\x9A\x80Nova", false},// emoji
        {"", false},
        {"Nova\t", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Preloader::IsValidShipName(c.name), c.valid) << '"' << c.name << '"';
    // Called directly, the character check is free of the length rule. "a/b" has only 3
    // characters, so IsValidShipName would refuse it even without the slash.
    EXPECT_FALSE(StringExtensions::ContainsSpecialCharacters("Az09 ._"));
    EXPECT_TRUE(StringExtensions::ContainsSpecialCharacters("a/b"));
}

// The real first scene, loaded in a world with a scratch data folder.
class PreloaderTest : public PersistenceTest {
protected:
    // The quit request and the list of opened pages are reached through static functions, not
    // through the world, so they are cleared before each test lest an earlier one's result be
    // counted.
    void SetUp() override {
        PersistenceTest::SetUp();
        vk::Application::ResetQuitForTest();
        vk::Browser::ClearForTest();
    }
    void TearDown() override {
        vk::Application::ResetQuitForTest();
        PersistenceTest::TearDown();
    }
    // Loading is asynchronous, hence the frames before Instance() is checked. A failed assertion
    // in a helper like this leaves only the helper; the calling test goes on.
    void LoadTitle() {
        vk::World::Get().scenes().LoadSceneAsync("Preloader");
        vk::World::Get().RunFrames(3);
        ASSERT_NE(Preloader::Instance(), nullptr);
    }
    // Needs the creation panel on screen, because a click on a hidden button fails. The text is
    // set on the field directly, and the frame afterwards lets the title react before the caller
    // looks.
    void Create(const std::string& name) {
        Preloader::Instance()->inputShipName->SetText(name);
        ASSERT_TRUE(UiQuery::Click("CreateButton")) << UiQuery::lastError();
        vk::World::Get().RunFrame();
    }
    // Call it before LoadTitle when the title is to find this save, since the title picks its face
    // while loading.
    void WriteSave(const VORNAKConfig& c) { ASSERT_TRUE(vk::Files::WriteAllText(SavePath(), ConfigToJson(c))); }
    // The exterior and interior names keep their defaults, so a test can spoil exactly one of them
    // and know which one caused the failure.
    VORNAKConfig ValidRecord() {
        VORNAKConfig c;
        c.name = "Nova";
        c.Present = c.Future = c.Past = SpaceTimeLocation(nullptr, 1, 2, 3, 0, 0, 0, "Space");
        return c;
    }
    bool Visible(const char* path) { return UiQuery::IsVisible(path); }
    template <class T>
    size_t Count() {
        return vk::FindObjectsOfType<T>(true).size();
    }
};

TEST_F(PreloaderTest, WithoutASaveTheCreationPanelShows) {
    LoadTitle();
    EXPECT_TRUE(Visible("creationAssistant"));
    EXPECT_FALSE(Visible("playButton"));
    EXPECT_FALSE(Visible("nameWarning"));
    EXPECT_FALSE(Visible("loadingText"));
    // A missing save is a normal first start, so it is logged as plain information, whereas an
    // unreadable one is logged as an error.
    EXPECT_TRUE(Logged("No config file found", vk::LogType::Log));
    EXPECT_EQ(vk::Application::targetFrameRate(), 120);
    // The catalogue file is written when its manager is created.
    EXPECT_TRUE(vk::Files::Exists(DataPath("extraContent.json")));
}

TEST_F(PreloaderTest, CreatingShowsTheNameAndPlay) {
    LoadTitle();
    Create("Nova");
    EXPECT_EQ(UiQuery::ReadText("vornakName"), "Your ship's name: Nova");
    // UI names are case-sensitive, and these are two objects: playButton is the face shown for an
    // existing save, which also holds the Show button for deleting, and PlayButton is the button
    // that starts boarding.
    EXPECT_TRUE(Visible("playButton"));
    EXPECT_TRUE(Visible("PlayButton"));
    EXPECT_FALSE(Visible("creationAssistant"));
    EXPECT_FALSE(Visible("nameWarning"));
    // Reading the file here shows that creating alone saves the ship; play has not been clicked
    // yet.
    auto saved = ConfigFromJson(*vk::Files::ReadAllText(SavePath()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Nova");
    // The authored catalogue's default planet and star.
    EXPECT_EQ(saved->Present->location.name, "Earth");
    EXPECT_EQ(saved->Present->location.starName, "Sun");
}

TEST_F(PreloaderTest, ARefusedNameWarnsAndCreatesNothing) {
    LoadTitle();
    Create("abc");
    EXPECT_TRUE(Visible("nameWarning"));
    EXPECT_TRUE(Visible("creationAssistant"));
    EXPECT_FALSE(vk::Files::Exists(SavePath()));
    // Ten characters with a space are allowed. The panel is still open after the refusal, so a
    // second try needs no reload, and success also clears the warning.
    Create("Nova Prime");
    EXPECT_FALSE(Visible("nameWarning"));
    EXPECT_TRUE(Visible("playButton"));
}

TEST_F(PreloaderTest, UnreadableSavesAreKeptAsACopyAndTheTitleSaysWhere) {
    // The samples fail at different stages: the first is cut off in the middle of a string, while
    // the last two are well-formed JSON of the wrong shape, an array instead of an object and a
    // number where a location belongs.
    const std::vector<std::string> texts = {"{\"name\": \"No", "", "[1, 2]", "{\"Present\": 7}"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Without this, the error logged in an earlier round would satisfy the check in this one.
        logged.clear();
        ASSERT_TRUE(vk::Files::WriteAllText(SavePath(), text));
        LoadTitle();
        EXPECT_TRUE(Logged("Failed to read VORNAK config", vk::LogType::Error));
        EXPECT_TRUE(Visible("creationAssistant"));
        EXPECT_FALSE(Visible("playButton"));
        EXPECT_TRUE(Visible("noticePanel"));
        const std::string notice = Preloader::Instance()->noticeText->text;
        EXPECT_NE(notice.find("could not be read"), std::string::npos) << notice;
        // The notice names the copy, and the copy holds the bytes as they were.
        const size_t at = notice.find(root_.string());
        ASSERT_NE(at, std::string::npos) << notice;
        // The path is cut out of the sentence: it begins at the scratch folder's name and runs up
        // to the next semicolon.
        const std::string copy = notice.substr(at, notice.find(';', at) - at);
        EXPECT_EQ(vk::Files::ReadAllText(copy), text) << copy;
    }
    // One copy for each text, so copies made within moments of each other must get different names
    // instead of overwriting one another.
    EXPECT_EQ(KeptCopies("player_vornak.json").size(), texts.size());
    // Looking again at the same broken file makes no second copy.
    LoadTitle();
    EXPECT_EQ(KeptCopies("player_vornak.json").size(), texts.size());

    // Creating replaces the broken file; every copy stays, and the notice can be put away.
    Create("Nova");
    EXPECT_TRUE(ConfigFromJson(*vk::Files::ReadAllText(SavePath())));
    EXPECT_EQ(KeptCopies("player_vornak.json").size(), texts.size());
    ASSERT_TRUE(UiQuery::Click("DismissNotice")) << UiQuery::lastError();
    EXPECT_FALSE(Visible("noticePanel"));
}

TEST_F(PreloaderTest, FailingWritesAreToldOnceAndAgainWhenSavingWorks) {
    LoadTitle();
    Create("Nova");
    ASSERT_TRUE(Visible("playButton"));
    EXPECT_FALSE(Visible("noticePanel"));
    const std::string before = *vk::Files::ReadAllText(SavePath());

    // A save the player made read-only: every write fails, the file stays, and one notice says so.
    std::filesystem::permissions(SavePath(), std::filesystem::perms::owner_read);
    SaveManager* saves = SaveManager::Instance();
    // A copy of the live record is changed, so the file would differ from the text in before if a
    // write got through.
    VORNAKConfig changed = *saves->ReadConfig();
    changed.mainPellux = 1;
    EXPECT_FALSE(saves->WriteConfig(changed));
    EXPECT_FALSE(saves->WriteConfig(changed));
    vk::World::Get().RunFrame();
    EXPECT_TRUE(Visible("noticePanel"));
    const std::string failed = Preloader::Instance()->noticeText->text;
    // Comparing the whole text also proves that two failed writes gave one notice: further notices
    // are appended after a blank line, as the recovery message below is.
    EXPECT_EQ(failed, "Saving your ship failed (the file is read-only). What was saved before is kept; saving goes "
                      "on being tried.");
    EXPECT_EQ(*vk::Files::ReadAllText(SavePath()), before);

    std::filesystem::permissions(SavePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(saves->WriteConfig(changed));
    // The second success must add nothing, since only the change from failing to working is
    // reported.
    EXPECT_TRUE(saves->WriteConfig(changed));
    vk::World::Get().RunFrame();
    EXPECT_EQ(Preloader::Instance()->noticeText->text, failed + "\n\nSaving your ship works again.");

    // Creating in a folder that is gone shows the failure instead of doing nothing.
    ASSERT_TRUE(UiQuery::Click("DismissNotice"));
    // Deleting the save and looking again brings back the creation panel, which Create needs. The
    // folder is removed only after that, so the write made by Create is the step that fails. As
    // saving had recovered in between, this failure is reported anew.
    saves->DeleteConfig();
    Preloader::Instance()->CheckSave();
    std::filesystem::remove_all(root_);
    Create("Other");
    EXPECT_TRUE(Visible("creationAssistant"));
    EXPECT_TRUE(Visible("noticePanel"));
    EXPECT_EQ(Preloader::Instance()->noticeText->text,
              "Saving your ship failed (No such file or directory). What was saved before is kept; saving goes on "
              "being tried.");
}

TEST_F(PreloaderTest, DeletingAsksThenBringsBackTheCreationPanel) {
    LoadTitle();
    Create("Nova");
    // Show only opens the confirmation; the save goes when Delete is clicked there. The half
    // seconds give the panels time to change.
    ASSERT_TRUE(UiQuery::Click("playButton/Show")) << UiQuery::lastError();
    vk::World::Get().RunFor(0.5);
    EXPECT_TRUE(Visible("confirmDelete/Delete"));
    ASSERT_TRUE(UiQuery::Click("confirmDelete/Delete")) << UiQuery::lastError();
    vk::World::Get().RunFor(0.5);
    EXPECT_FALSE(vk::Files::Exists(SavePath()));
    EXPECT_TRUE(Visible("creationAssistant"));
    EXPECT_FALSE(Visible("playButton"));
    EXPECT_FALSE(Visible("confirmDelete/Delete"));
    // Click returns false for a button that is not visible, so a deleted ship cannot be boarded.
    EXPECT_FALSE(UiQuery::Click("PlayButton"));
}

TEST_F(PreloaderTest, PlayBuildsAndWiresTheVessel) {
    LoadTitle();
    Create("Nova");
    ASSERT_TRUE(UiQuery::Click("PlayButton")) << UiQuery::lastError();
    // Checked before any frame runs: the click itself must swap the faces, so that the play button
    // cannot be clicked twice while loading.
    EXPECT_TRUE(Visible("loadingText"));
    EXPECT_FALSE(Visible("playButton"));
    vk::World::Get().RunFrames(3);

    VORNAK* vessel = VORNAK::Instance();
    ASSERT_NE(vessel, nullptr);
    ASSERT_TRUE(vessel->config);
    EXPECT_EQ(vessel->config->name, "Nova");
    ASSERT_TRUE(vessel->interior);
    VORNAKInterior* interior = vessel->interior.get();
    EXPECT_EQ(interior->gameObject()->name(), "Interior Classic");
    EXPECT_EQ(interior->transform()->position(), vessel->transform()->position()) << "the room stands at the vessel";
    ASSERT_TRUE(vessel->handleInterior);
    // The handle's result is the interior standing in the scene, not a template or a second
    // instance.
    EXPECT_EQ(vessel->handleInterior->result(), interior->gameObject());

    VORNAKPlayer* player = VORNAKPlayer::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->transform()->parent(), interior->transform());
    // The player is a child of the interior, so its local position can be compared with that of
    // the spawn point.
    EXPECT_EQ(player->transform()->localPosition(), interior->spawnPoint->localPosition());

    CameraManager* cameras = CameraManager::Instance();
    ASSERT_NE(cameras, nullptr);
    ASSERT_TRUE(cameras->localSpace);
    // The cameras are wired across objects: the first-person camera is the player's own group, the
    // outside camera orbits the vessel, and boarding starts at the console.
    EXPECT_EQ(cameras->fpsCamera.get(), player->cameraGroup.get());
    EXPECT_EQ(cameras->localSpace->mouseOrbitImproved->target.get(), vessel->transform());
    EXPECT_EQ(cameras->ActiveCamera(), CameraManager::GameCamera::Console);

    ASSERT_TRUE(vessel->VornakAstroBody);
    // The link must hold in both directions, from the vessel to its astro body and back.
    EXPECT_EQ(vessel->VornakAstroBody->localSpaceBody.get(), vessel->gameObject());
    EXPECT_EQ(vessel->VornakAstroBody->vornak.get(), vessel);
    ASSERT_TRUE(vessel->monitor);
    EXPECT_TRUE(vessel->monitor->gameObject()->activeSelf());
    EXPECT_EQ(vessel->monitor->vornak.get(), vessel);
    EXPECT_EQ(vessel->monitor->videoPlayer->clip, interior->screenSaver);

    // Everything the loader built survives a scene change.
    vk::Scene* persistent = vk::World::Get().scenes().persistentScene();
    // The player is not listed because it hangs below the interior.
    for (vk::GameObject* go : {vessel->gameObject(), interior->gameObject(), vessel->monitor->gameObject(),
                               vessel->VornakAstroBody->gameObject(), cameras->gameObject(),
                               cameras->localSpace->gameObject()})
        EXPECT_EQ(go->scene(), persistent) << go->name();
}

TEST_F(PreloaderTest, ASetUpFailureLeavesNothingBehind) {
    VORNAKConfig c = ValidRecord();
    // Everything else in the record is valid, so the title still offers to play and the failure
    // comes only during set-up.
    c.exteriorName = "Nope";
    WriteSave(c);
    LoadTitle();
    ASSERT_TRUE(Visible("playButton"));
    ASSERT_TRUE(UiQuery::Click("PlayButton")) << UiQuery::lastError();
    vk::World::Get().RunFrames(4);

    EXPECT_TRUE(Logged("No exterior named 'Nope' in the catalogue", vk::LogType::Error));
    EXPECT_TRUE(Visible("creationAssistant"));
    EXPECT_FALSE(Visible("loadingText"));
    // Creating will replace the save, so the title has kept it and says where.
    const std::vector<std::string> copies = KeptCopies("player_vornak.json");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(vk::Files::ReadAllText(DataPath(copies[0])), ConfigToJson(c));
    EXPECT_TRUE(Visible("noticePanel"));
    EXPECT_EQ(Preloader::Instance()->noticeText->text, "Your ship could not be set up (No exterior named 'Nope' in the "
                                                       "catalogue). Its save is kept in " + DataPath(copies[0]) + ".");
    EXPECT_EQ(VORNAK::Instance(), nullptr);
    EXPECT_EQ(CameraManager::Instance(), nullptr);
    // The null instances above are not enough, as an object could remain after its singleton was
    // cleared. Counting by type shows that the half-built vessel, room, player and cameras are
    // gone.
    EXPECT_EQ(Count<VORNAK>(), 0u);
    EXPECT_EQ(Count<VORNAKMonitor>(), 0u);
    EXPECT_EQ(Count<VORNAKInterior>(), 0u);
    EXPECT_EQ(Count<VORNAKPlayer>(), 0u);
    EXPECT_EQ(Count<VORNAKAstroBody>(), 0u);
    EXPECT_EQ(Count<CameraComponentsGroup>(), 0u);

    // The player can create a new vessel, which overwrites the save, and board it.
    Create("Nova");
    ASSERT_TRUE(UiQuery::Click("PlayButton")) << UiQuery::lastError();
    vk::World::Get().RunFrames(3);
    EXPECT_NE(VORNAK::Instance(), nullptr);
}

TEST_F(PreloaderTest, AnInteriorMissingFromTheCatalogueStopsTheLoader) {
    VORNAKConfig c = ValidRecord();
    // Handled differently from a missing exterior: the title returns to the play face instead of
    // the creation panel, and the save stays as it was.
    c.interiorName = "Nowhere";
    WriteSave(c);
    LoadTitle();
    ASSERT_TRUE(UiQuery::Click("PlayButton"));
    vk::World::Get().RunFrames(3);
    EXPECT_EQ(Count<VORNAK>(), 0u);
    EXPECT_EQ(Count<CameraManager>(), 0u);
    // Back on the face of the save, which is untouched, with the reason.
    EXPECT_FALSE(Visible("loadingText"));
    EXPECT_TRUE(Visible("playButton"));
    EXPECT_TRUE(Visible("noticePanel"));
    EXPECT_EQ(Preloader::Instance()->noticeText->text,
              "Your ship could not be boarded: its interior \"Nowhere\" is not in this version of the game. The save "
              "is unchanged.");
    EXPECT_EQ(*vk::Files::ReadAllText(SavePath()), ConfigToJson(c));
}

TEST_F(PreloaderTest, EscapeAndQuitEndTheApplication) {
    LoadTitle();
    // The scripted tap is seen by the next frame, so one frame must run before the quit request is
    // checked. The button clicks below act at once and need none.
    vk::Input::Scripted().KeyTap(vk::KeyCode::Escape);
    vk::World::Get().RunFrame();
    EXPECT_TRUE(vk::Application::quitRequested());

    // Cleared again so that the next check can be met only by the button and not by the earlier
    // Escape.
    vk::Application::ResetQuitForTest();
    ASSERT_TRUE(UiQuery::Click("QuitApplication")) << UiQuery::lastError();
    EXPECT_TRUE(vk::Application::quitRequested());

    vk::Application::ResetQuitForTest();
    ASSERT_TRUE(UiQuery::Click("LoadUrl")) << UiQuery::lastError();
    // SetUp emptied the list, so the single entry comes from this click.
    EXPECT_EQ(vk::Browser::openedForTest().size(), 1u);
}

TEST_F(PreloaderTest, ReturningToTheFirstSceneShowsTheShipAgain) {
    LoadTitle();
    Create("Nova");
    ASSERT_TRUE(UiQuery::Click("PlayButton"));
    vk::World::Get().RunFrames(3);
    ASSERT_NE(VORNAK::Instance(), nullptr);
    // The pointers are kept to compare identity later: the managers after the return must be the
    // same objects, not new ones of the same type.
    SaveManager* saves = SaveManager::Instance();
    GameScenes* loader = GameScenes::Instance();

    loader->LoadPreloader();
    vk::World::Get().RunFrames(3);
    // The vessel, its interior and the cameras live in the persistent scene, so a scene change
    // alone would not remove them; going back to the title has to destroy them.
    EXPECT_EQ(Count<VORNAK>(), 0u);
    EXPECT_EQ(Count<VORNAKInterior>(), 0u);
    EXPECT_EQ(Count<CameraManager>(), 0u);
    // One scene loader, and the managers of the first start.
    EXPECT_EQ(Count<GameScenes>(), 1u);
    EXPECT_EQ(GameScenes::Instance(), loader);
    EXPECT_EQ(Count<SaveManager>(), 1u);
    EXPECT_EQ(SaveManager::Instance(), saves);
    EXPECT_EQ(UiQuery::ReadText("vornakName"), "Your ship's name: Nova");
    EXPECT_TRUE(Visible("playButton"));
}

TEST_F(PreloaderTest, LowMemoryFreesAssetsAndTargetFrameRateHolds) {
    LoadTitle();
    vk::SceneManager& scenes = vk::World::Get().scenes();
    // Loading scenes raises these counters too, so the test compares with the values taken just
    // before the signal.
    const int gc = scenes.garbageCollections(), unloads = scenes.unusedAssetUnloads();
    vk::Application::RaiseLowMemoryForTest();
    EXPECT_EQ(scenes.garbageCollections(), gc + 1);
    EXPECT_EQ(scenes.unusedAssetUnloads(), unloads + 1);

    // A foreign change to the rate lasts no longer than one frame before 120 is restored.
    vk::Application::SetTargetFrameRate(30);
    vk::World::Get().RunFrame();
    EXPECT_EQ(vk::Application::targetFrameRate(), 120);
}

// The scene loader on its own, with a scene of the test's making.
class GameScenesTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // The scene's builder makes a single named object, so finding SurfaceThing tells whether
        // this scene is loaded.
        vk::SceneManager::Register("Test Surface", 90, [] { vk::GameObject::Create("SurfaceThing"); });
        vk::GameObject* go = vk::GameObject::Create("GameScenes");
        loader = go->AddComponent<GameScenes>();
    }
    // The title scene brings its own loader, which gives way to this one; then the vessel is boarded.
    void LoadTitleAndBoard() {
        vk::World::Get().scenes().LoadSceneAsync("Preloader");
        vk::World::Get().RunFrames(3);
        Preloader::Instance()->inputShipName->SetText("Nova");
        ASSERT_TRUE(UiQuery::Click("CreateButton")) << UiQuery::lastError();
        // No frame is run between the two clicks: creating shows the play button at once.
        ASSERT_TRUE(UiQuery::Click("PlayButton")) << UiQuery::lastError();
        vk::World::Get().RunFrames(3);
    }
    // Owned by its game object, not by the fixture.
    GameScenes* loader = nullptr;
};

TEST_F(GameScenesTest, LoadingASceneReplacesTheOthersAndFreesMemory) {
    // Stands in for the contents of the scene being left. It is not made persistent, so it must
    // vanish with the load while the loader survives.
    vk::GameObject::Create("OldThing");
    vk::SceneManager& scenes = vk::World::Get().scenes();
    const int gc = scenes.garbageCollections(), unloads = scenes.unusedAssetUnloads();
    vk::RoutineHandle h = loader->StartRoutine(loader->LoadSceneCor("Test Surface"));
    vk::World::Get().RunFrames(5);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Test Surface");
    EXPECT_NE(vk::GameObject::Find("SurfaceThing"), nullptr);
    EXPECT_EQ(vk::GameObject::Find("OldThing"), nullptr);
    EXPECT_EQ(GameScenes::Instance(), loader);  // the loader persists itself
    EXPECT_EQ(scenes.garbageCollections(), gc + 1);
    EXPECT_EQ(scenes.unusedAssetUnloads(), unloads + 1);

    h = loader->StartRoutine(loader->UnloadCurrentScene());
    vk::World::Get().RunFrames(3);
    EXPECT_FALSE(h.running());
    // Unloading does not leave the world without a scene: Vortex takes the place of the one
    // removed.
    ASSERT_EQ(scenes.loadedScenes().size(), 1u);
    EXPECT_EQ(scenes.loadedScenes()[0]->name(), "Vortex");
    EXPECT_EQ(vk::GameObject::Find("SurfaceThing"), nullptr);

    EXPECT_TRUE(GameScenes::SceneExists("Preloader"));
    EXPECT_TRUE(GameScenes::SceneExists("Test Surface"));
    // Vortex is loaded at this moment and still does not count as existing, so SceneExists does
    // not answer whether a scene is loaded. The last check shows that names are case-sensitive.
    EXPECT_FALSE(GameScenes::SceneExists("Vortex"));
    EXPECT_FALSE(GameScenes::SceneExists("preloader"));
}

TEST_F(GameScenesTest, ASecondLoaderRemovesItself) {
    auto* second = vk::GameObject::Create("GameScenes 2")->AddComponent<GameScenes>();
    // The Ref turns false once the object is destroyed, which a raw pointer could not show. It
    // refers to the game object, so the whole object must go and not just the component.
    vk::Ref<vk::GameObject> secondObject = second->gameObject();
    vk::World::Get().RunFrame();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(GameScenes::Instance(), loader);
}

TEST_F(GameScenesTest, ALoadedSceneEndsWithTheVesselAtTheDestination) {
    LoadTitleAndBoard();
    VORNAK* vessel = VORNAK::Instance();
    ASSERT_NE(vessel, nullptr);
    // The destination is set before the load because the routine places the vessel there as it
    // ends. The three different values, one of them negative, would reveal a swapped axis or a
    // lost sign.
    vessel->destionationTerminal->SetFutureCoords(12, -34, 56);
    vk::RoutineHandle h = loader->StartRoutine(loader->LoadSceneCor("Test Surface"));
    // Checked in the frame the routine ends, before physics moves the vessel on.
    for (int i = 0; i < 10 && h.running(); ++i) vk::World::Get().RunFrame();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(vk::World::Get().scenes().GetActiveScene()->name(), "Test Surface");
    ASSERT_EQ(VORNAK::Instance(), vessel);
    EXPECT_EQ(vessel->transform()->position(), vk::Vector3(12, -34, 56));
}
