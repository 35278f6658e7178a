// Plays the power-up scenario script in-process and reads what it dumped: the vessel On, the record powered on.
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

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    auto text = vk::Files::ReadAllText(path.string());
    EXPECT_TRUE(text.has_value()) << path;
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

TEST(VesselPowerUpScenario, ANewShipBoardsAndPowersUp) {
    const std::filesystem::path script = std::filesystem::path(VORNAK_CONTENT_DIR) / ".." / "tests" / "scenarios" /
                                         "vessel_power_up.vks";
    auto text = vk::Files::ReadAllText(script.string());
    ASSERT_TRUE(text.has_value()) << script;

    vk::Log::SetEcho(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "vk-powerup-XXXXXX").string();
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
    }
    vk::WallClock::SetProvider(nullptr);

    const nlohmann::json save = ReadJson(root / "vessel_power_up-save.json");
    EXPECT_EQ(save["name"], "Nova");
    EXPECT_EQ(save["poweredOn"], true);
    const nlohmann::json vessel = ReadJson(root / "vessel_power_up-vornak.json")["components"]["VORNAK"];
    EXPECT_EQ(vessel["vornakState"], 3);
    EXPECT_EQ(vessel["mainPellux"]["amount"], 50000.0);
    EXPECT_EQ(vessel["emergencyPellux"]["amount"], 10000.0);
    const nlohmann::json terminal = ReadJson(root / "vessel_power_up-terminal.json")["components"]["DestinationTerminal"];
    EXPECT_EQ(terminal["timeDifference"], 0);
    EXPECT_EQ(terminal["Present"]["location"]["sceneName"], "Space");

    std::filesystem::current_path(previous);
    vk::Files::SetDataFolder("");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    vk::Log::SetEcho(true);
}

}  // namespace
