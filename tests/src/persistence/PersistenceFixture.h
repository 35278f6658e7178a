// A world with a scratch data folder, a save manager over a small star catalogue, and a log recorder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Culture.h"
#include "engine/text/WallClock.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/StarData.h"

struct LoggedMessage {
    std::string text;
    vk::LogType type;
};

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        vk::Log::SetEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "vk-persist-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        vk::Files::SetDataFolder(root_.string());
        vk::Culture::SetDevice(vk::Culture::EnGB());
        logToken_ = vk::Log::messageReceived().Subscribe(
            [this](const std::string& m, const std::string&, vk::LogType t) { logged.push_back({m, t}); });
        world_ = std::make_unique<vk::World>(std::make_unique<vk::VirtualClock>(1.0 / 60));
        BuildCatalogue();
    }
    void TearDown() override {
        world_.reset();
        vk::Log::messageReceived().Unsubscribe(logToken_);
        vk::WallClock::SetProvider(nullptr);
        vk::Culture::ResetDevice();
        vk::Files::SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        vk::Log::SetEcho(true);
    }

    // Sun: Earth (Moon, whose child Pebble is a moon of a moon), Mars (the default planet); Alpha: Alpha b.
    void BuildCatalogue() {
        sun = Star("Sun");
        alpha = Star("Alpha");
        earth = Body("Earth", AstroKind::Planet, sun.get(), sun.get());
        moon = Body("Moon", AstroKind::Moon, earth.get(), sun.get());
        pebble = Body("Pebble", AstroKind::Moon, moon.get(), sun.get());
        mars = Body("Mars", AstroKind::Planet, sun.get(), sun.get());
        alphaB = Body("Alpha b", AstroKind::Planet, alpha.get(), alpha.get());
    }
    std::unique_ptr<StarData> Star(const std::string& name) {
        auto s = std::make_unique<StarData>();
        s->astroName = name;
        s->astroKind = AstroKind::Star;
        return s;
    }
    std::unique_ptr<AstroBodyData> Body(const std::string& name, AstroKind kind, AstroBodyData* parent,
                                        AstroBodyData* star) {
        auto b = std::make_unique<AstroBodyData>();
        b->astroName = name;
        b->astroKind = kind;
        b->parent = parent;
        b->parentStar = star;
        parent->childs.push_back(b.get());
        return b;
    }

    // A save manager whose catalogue is the fixture's, with Mars as the default planet.
    SaveManager* MakeSaveManager() {
        auto* go = vk::GameObject::Create("SaveManager");
        auto* sm = go->AddComponent<SaveManager>();
        sm->starsList = {sun.get(), alpha.get()};
        sm->defaultPlanet = mars.get();
        return sm;
    }

    std::string SavePath() const { return (root_ / "player_vornak.json").string(); }
    std::string DataPath(const std::string& name) const { return (root_ / name).string(); }
    bool Logged(const std::string& text, vk::LogType type) const {
        for (auto& m : logged)
            if (m.text == text && m.type == type) return true;
        return false;
    }
    static void SetNow(int64_t utcTicks) {
        vk::WallClock::SetProvider([utcTicks] { return utcTicks; });
    }

    std::filesystem::path root_;
    std::unique_ptr<vk::World> world_;
    std::vector<LoggedMessage> logged;
    int logToken_ = 0;
    std::unique_ptr<StarData> sun, alpha;
    std::unique_ptr<AstroBodyData> earth, moon, pebble, mars, alphaB;
};
