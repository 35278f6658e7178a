// Plays the arrival scenario in-process: the "Space" scene with the Solar System, the vessel On over the Earth.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/WallClock.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/universe/UniverseManager.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    auto text = vk::Files::ReadAllText(path.string());
    EXPECT_TRUE(text.has_value()) << path;
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

TEST(ArriveInSpaceScenario, ANewShipArrivesOverTheEarthAndPowersUp) {
    const std::filesystem::path script = std::filesystem::path(VORNAK_CONTENT_DIR) / ".." / "tests" / "scenarios" /
                                         "arrive_in_space.vks";
    auto text = vk::Files::ReadAllText(script.string());
    ASSERT_TRUE(text.has_value()) << script;

    vk::Log::SetEcho(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "vk-arrive-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path root = tmpl;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    vk::Files::SetDataFolder((root / "data").string());
    {
        vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
        vk::WallClock::SetProvider([] { return vk::World::Get().clock().UtcNowTicks(); });
        StartFirstScene();
        const ScenarioResult result = ScenarioRunner(true).Run(*text);
        EXPECT_TRUE(result.ok) << "line " << result.line << ": " << result.message;

        // The world is still up: the universe holds the Earth and the twin hangs over it.
        UniverseManager* universe = UniverseManager::Instance();
        VORNAK* ship = VORNAK::Instance();
        AstroBody* twin = ship ? ship->VornakAstroBody.get() : nullptr;
        AstroBody* earth = nullptr;
        if (universe)
            for (auto& ref : universe->bodies)
                if (ref && ref->astroBodyData && ref->astroBodyData->astroName == "Earth") earth = ref.get();
        EXPECT_TRUE(universe && twin && earth);
        if (universe && twin && earth) {
            EXPECT_EQ(universe->keepAtOrigin.get(), twin);
            EXPECT_TRUE(earth->scaledSpaceBody);
            const double altitude = Vec3d::Distance(twin->Position(), earth->Position()) - earth->diameter * 0.5;
            EXPECT_NEAR(altitude, 400000, 50000);
        }
    }
    vk::WallClock::SetProvider(nullptr);

    const nlohmann::json vessel = ReadJson(root / "arrive_in_space-vornak.json")["components"]["VORNAK"];
    EXPECT_EQ(vessel["vornakState"], 3);
    EXPECT_EQ(vessel["mainPellux"]["amount"], 50000.0);
    EXPECT_EQ(vessel["emergencyPellux"]["amount"], 10000.0);
    EXPECT_EQ(vessel["fixedLocation"]["sceneName"], "Space");
    EXPECT_NEAR(vessel["fixedLocation"]["altitude"].get<double>(), 400000, 1e-6);
    const nlohmann::json terminal = ReadJson(root / "arrive_in_space-terminal.json")["components"]["DestinationTerminal"];
    EXPECT_EQ(terminal["timeDifference"], 0);
    EXPECT_EQ(terminal["Present"]["location"]["sceneName"], "Space");

    std::filesystem::current_path(previous);
    vk::Files::SetDataFolder("");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    vk::Log::SetEcho(true);
}

}  // namespace
