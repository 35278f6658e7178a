// The game as its steady headless Space frame has it, for benchmarks: started, a vessel created and boarded,
// powered up at the default place over the Earth, sitting in the console room.
#pragma once
#include <string>

#include "engine/core/World.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"

// Boards the game in the current world, runs `then` (scenario lines, e.g. a change of view), then enough
// frames that caches and buffers reach their steady sizes; the scenario's result says whether it got there.
inline ScenarioResult BoardInSpace(vk::World& world, const std::string& then = "") {
    StartFirstScene();
    const ScenarioResult boarded = ScenarioRunner(true).Run(
        "frames 3\ntype inputShipName Nova\nclick CreateButton\nwait 1\nclick PlayButton\nwait 25\n" + then);
    if (boarded.ok) world.RunFrames(120);
    return boarded;
}
