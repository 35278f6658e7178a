// A number shown twice: on a slider and in a text field, each following the other.
#pragma once
#include "engine/core/Component.h"
#include "engine/text/Culture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

// The slider's range is authored; the value itself is not held to it unless it came through the slider.
class SliderInputField : public vk::Component {
public:
    vk::Ref<vk::Slider> slider;
    vk::Ref<vk::InputField> inputField;
    vk::Culture cultureInfo = vk::Culture::EnGB();

    double Value() const { return _value; }
    // Writes the slider and the text without raising their change events.
    void SetValue(double value);

    void SliderValueChanged(vk::Slider* source);
    void InputFieldValueChanged(vk::InputField* source);

    void Awake() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    void WriteText(double value);
    double _value = 0;
    bool typing_ = false;
};
