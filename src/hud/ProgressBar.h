// A bar that shows a value from 0 to 1 (health, energy), with the way its text reads the value.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Gradient.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class ProgressBar : public vk::Component {
public:
    enum class ProgressBarType { DisplayPercentage = 0, DisplayAmount = 1, Nothing = 2 };

    vk::Ref<vk::Slider> slider;
    vk::Ref<vk::Text> text;
    // The fill's colour along the value (clamped to 0 ... 1).
    vk::Gradient gradient;
    vk::Ref<vk::Image> fillImage;
    ProgressBarType progressBarType = ProgressBarType::DisplayPercentage;
    // The amount that a full bar stands for (DisplayAmount).
    float maxValue = 0;

    float Value() const { return _value; }
    // Stored capped at 1 and with no lower bound; the slider, the text and the fill colour follow.
    void SetValue(float v);

    // Finds the slider on itself and the text among its children, unless they are set.
    void Awake() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    float _value = 0;
};
