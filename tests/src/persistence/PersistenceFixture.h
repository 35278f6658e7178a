// A world with a scratch data folder, a save manager over a small star catalogue, and a log recorder.
#pragma once
#include <memory>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/text/WallClock.h"
#include "src/persistence/PlayerNotices.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/StarData.h"
#include "tests/src/ScratchWorldFixture.h"

class PersistenceTest : public ScratchWorldTest {
protected:
    PersistenceTest() : ScratchWorldTest("vk-persist") {}

    void SetUp() override {
        ScratchWorldTest::SetUp();
        if (HasFatalFailure()) return;
        PlayerNotices::Take();  // what an earlier test left unseen is not this test's
        BuildCatalogue();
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

    std::string DataPath(const std::string& name) const { return (root_ / name).string(); }
    // The names in the data folder that are kept copies of `fileName`.
    std::vector<std::string> KeptCopies(const std::string& fileName) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(root_))
            if (IsKeptCopyOf(e.path().filename().string(), fileName)) out.push_back(e.path().filename().string());
        return out;
    }
    static void SetNow(int64_t utcTicks) {
        vk::WallClock::SetProvider([utcTicks] { return utcTicks; });
    }

    std::unique_ptr<StarData> sun, alpha;
    std::unique_ptr<AstroBodyData> earth, moon, pebble, mars, alphaB;
};
