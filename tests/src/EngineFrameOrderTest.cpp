// The engine systems visit each hook of the frame in the table's order, whatever order they were made in.
#include <gtest/gtest.h>
#include "engine/audio/AudioSystem.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

TEST(EngineFrameOrder, SystemsRunInTheTablesOrderNotTheirCreationOrder) {
    vk::World w;
    // Made last-first.
    auto* tween = &w.Service<vk::TweenManager>();
    auto* physics = &w.Service<vk::PhysicsWorld>();
    auto* audio = &w.Service<vk::AudioSystem>();
    auto* events = &w.Service<vk::EventSystem>();
    auto* input = &w.Service<vk::InputSystem>();
    auto* render = &w.Service<vk::RenderSystem>();
    std::vector<vk::EngineSystem*> want = {render, input, events, audio, physics, tween};
    EXPECT_EQ(w.Systems(), want);
}
