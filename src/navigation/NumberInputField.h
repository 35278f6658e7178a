// A number typed in a text field, with step and factor buttons that keep it whole and not negative.
#pragma once
#include "engine/core/Component.h"
#include "engine/text/Culture.h"
#include "engine/ui/InputField.h"

class NumberInputField : public vk::Component {
public:
    vk::Ref<vk::InputField> inputField;
    vk::Culture cultureInfo = vk::Culture::EnGB();

    double Value() const { return _value; }
    // Writes the text without raising its change event.
    void SetValue(double value);

    // Bound to buttons whose step and factor are authored with them; the result is rounded half to even
    // and held between 0 and the largest finite double.
    void AddButton(float step);
    void MultiplyButton(float factor);
    // Typed text is taken as it reads, without rounding or clamping; text that does not read gives 0.
    void OnEndEdit(vk::InputField* source);

    void Awake() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    void SetRounded(double value);
    double _value = 0;
};
