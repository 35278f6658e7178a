// A world with a 1920×1080 screen (one canvas unit per pixel) and helpers that build small widget trees.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

struct UiFixture : ::testing::Test {
    UiFixture() : world(std::make_unique<vk::VirtualClock>(1.0 / 60)) {
        vk::Screen::SetSize(1920, 1080);
        canvasObject = vk::ui::CreateWidget("Canvas", static_cast<vk::Transform*>(nullptr));
        canvas = canvasObject->AddComponent<vk::Canvas>();
    }
    ~UiFixture() override { vk::Screen::SetSize(1280, 720); }

    // A widget of `size` whose centre sits at canvas point `center` (origin bottom-left, as the screen).
    vk::GameObject* Box(const std::string& name, vk::Vector2 center, vk::Vector2 size, vk::GameObject* parent = nullptr,
                        bool withImage = true) {
        vk::GameObject* go = vk::ui::CreateWidget(name, (parent ? parent : canvasObject)->transform());
        vk::RectTransform* rt = vk::ui::RectOf(go);
        // Under a parent the centre is relative to the parent's centre; on the canvas, to its bottom-left.
        const vk::Vector2 anchor = parent ? vk::Vector2{0.5f, 0.5f} : vk::Vector2{0, 0};
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        if (withImage) go->AddComponent<vk::Image>();
        return go;
    }

    // Puts a widget's centre at a canvas point (origin bottom-left).
    static void Center(vk::GameObject* go, vk::Vector2 center, vk::Vector2 size) {
        vk::RectTransform* rt = vk::ui::RectOf(go);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
    }

    vk::EventSystem& es() { return vk::EventSystem::current(); }
    void Click(vk::Vector2 p) {
        es().PointerDown(-1, p);
        es().PointerUp(-1, p);
    }

    vk::World world;
    vk::GameObject* canvasObject = nullptr;
    vk::Canvas* canvas = nullptr;
};

}  // namespace uitest
