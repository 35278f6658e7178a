// A bar that shows a value from 0 to 1 (health, energy), with the way its text reads the value.
#pragma once
#include "engine/core/Component.h"

class ProgressBar : public vk::Component {
public:
    enum class ProgressBarType { DisplayPercentage = 0, DisplayAmount = 1, Nothing = 2 };

    ProgressBarType progressBarType = ProgressBarType::DisplayPercentage;
    // The amount that a full bar stands for (DisplayAmount).
    float maxValue = 0;

    float Value() const { return _value; }
    // Stored capped at 1 and with no lower bound, as the slider shows it.
    void SetValue(float v);

    bool wantsFrameCallbacks() const override { return false; }

private:
    float _value = 0;
};
