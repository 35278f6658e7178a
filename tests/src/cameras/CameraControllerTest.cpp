// The battle's view toggle and the robot's eye: V moves the main camera onto the eye and off again, and the
// eye holds the cursor only while it is on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraController.h"
#include "src/minigames/GrolmCamera.h"

namespace {

TEST(CameraController, VTogglesBetweenTheEyeAndTheFreeCamera) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    world.Service<vk::InputSystem>();
    vk::GameObject* cameraObject = vk::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<vk::Camera>();
    cameraObject->transform()->SetPosition({5, 6, 7});

    vk::GameObject* robot = vk::GameObject::Create("Grolm");
    robot->SetActive(false);
    vk::GameObject* neck = vk::GameObject::Create("Neck", robot->transform());
    vk::GameObject* eye = vk::GameObject::Create("Eye", neck->transform());
    eye->transform()->SetLocalPosition({0, 2, 0});
    auto* look = eye->AddComponent<GrolmCamera>();
    look->verticalAxis = neck->transform();
    auto* toggle = robot->AddComponent<CameraController>();
    toggle->fpsCameraParent = eye->transform();
    robot->SetActive(true);

    // First activation: first person, the camera sits on the eye, the eye holds the cursor.
    EXPECT_EQ(toggle->eyeCam.get(), look);
    EXPECT_EQ(cameraObject->transform()->parent(), eye->transform());
    EXPECT_EQ(cameraObject->transform()->localPosition(), vk::Vector3::zero());
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(vk::Input::cursorLocked());

    struct Step { CameraController::CameraMode mode; bool onEye; } steps[] = {
        {CameraController::CameraMode::ThirdPerson, false}, {CameraController::CameraMode::FPS, true}};
    for (const Step& s : steps) {
        vk::Input::Scripted().KeyTap(vk::KeyCode::V);
        world.RunFrames(2);
        EXPECT_EQ(toggle->cameraMode, s.mode);
        EXPECT_EQ(cameraObject->transform()->parent() == eye->transform(), s.onEye);
        EXPECT_EQ(look->enabled(), s.onEye);
        EXPECT_EQ(vk::Input::cursorLocked(), s.onEye);
    }
    // Leaving the eye again frees the camera and lets go of the neck's pitch.
    neck->transform()->SetLocalEulerAngles({30, 0, 0});
    vk::Input::Scripted().KeyTap(vk::KeyCode::V);
    world.RunFrames(2);
    EXPECT_EQ(neck->transform()->localEulerAngles(), vk::Vector3::zero()) << "the eye lets go of the neck";
    EXPECT_EQ(cameraObject->transform()->parent(), nullptr);
    vk::Input::SetCursorLockState(vk::CursorLockMode::None);
    vk::Input::SetCursorVisible(true);
}

}  // namespace
