// The one shared alert pop-up: a message over a dimmed screen, closed by its button.
#pragma once
#include <string>

#include "engine/core/Singleton.h"
#include "engine/ui/Graphic.h"
#include "src/shared/WindowAnimations.h"

// The last one created is the Instance. Print shows it with the message and fades its background to alpha 0.8;
// hiding fades the background out again.
class AlertWindow : public WindowAnimations, public vk::Singleton<AlertWindow> {
public:
    static constexpr float kBackgroundAlpha = 0.8f;

    // Authored: the message text and the background image that dims the screen.
    vk::Ref<vk::Text> message;
    vk::Ref<vk::Image> background;

    void Awake() override;
    void Show() override;
    void Hide() override;
    void Print(const std::string& text);

private:
    void FadeBackground(float alpha);
    vk::TweenHandle fade_;
};
