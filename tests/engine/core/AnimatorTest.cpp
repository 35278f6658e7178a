// The animator: a bool parameter switches states, clips pose the subtree, and the pose blends out of the old state.
#include <gtest/gtest.h>
#include <memory>
#include "engine/core/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

TEST(Animator, ARunningFlagSwitchesFromRestToTheLoopAndBlendsBack) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    vk::GameObject* root = vk::GameObject::Create("Column");
    vk::GameObject* rotor = vk::GameObject::Create("Rotor", root->transform());
    auto rise = std::make_shared<vk::AnimationClip>();
    rise->length = 2;
    // The curve is a triangle, from 0 up to 1 at 1 s and back to 0 at 2 s. The name in front picks
    // the child object to move.
    rise->curves.push_back({"Rotor", vk::AnimatedProperty::LocalPositionY, vk::AnimationCurve{{0, 0}, {1, 1}, {2, 0}}});
    auto rest = std::make_shared<vk::AnimationClip>();
    rest->curves.push_back({"Rotor", vk::AnimatedProperty::LocalPositionY, vk::AnimationCurve{{0, 0}}});
    auto controller = std::make_shared<vk::AnimatorController>();
    controller->states = {{"Rest", rest, 1}, {"Running", rise, 1}};
    // States are given by index. Going to `Running` takes effect at once, and going back blends
    // over 0.5 s.
    controller->transitions = {{0, 1, "Running", true, 0}, {1, 0, "Running", false, 0.5f}};
    controller->parameters = {{"Running", false}};
    auto* animator = root->AddComponent<vk::Animator>();
    animator->controller = controller;
    world.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Rest");

    // Setting a parameter that the controller doesn't declare has no effect, and reading it gives
    // false.
    animator->SetBool("Undeclared", true);
    EXPECT_FALSE(animator->GetBool("Undeclared"));
    animator->SetBool("Running", true);
    animator->Advance(1.0f);
    EXPECT_EQ(animator->currentStateName(), "Running");
    EXPECT_NEAR(rotor->transform()->localPosition().y, 1.0f, 1e-4f);
    // The clip time is now 3 s, which wraps to 1 s in the two-second loop, the peak again.
    animator->Advance(2.0f);
    EXPECT_NEAR(rotor->transform()->localPosition().y, 1.0f, 1e-4f) << "the clip loops";

    animator->SetBool("Running", false);
    // Half of the 0.5 s blend takes the height from 1 to 0.5. The old pose is held from the
    // switch: had the loop run on, it would stand at 0.75 and the blend at 0.375. The state name
    // changes at the start of the blend.
    animator->Advance(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Rest");
    EXPECT_NEAR(rotor->transform()->localPosition().y, 0.5f, 1e-4f) << "half way through the blend";
    animator->Advance(0.5f);
    EXPECT_NEAR(rotor->transform()->localPosition().y, 0.0f, 1e-4f);
}

}  // namespace
