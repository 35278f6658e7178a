// The slider field: the slider and the text keep each other in step.
#include "src/navigation/SliderInputField.h"

#include "engine/text/NumberFormat.h"

void SliderInputField::Awake() {
    if (slider) slider->onValueChanged.Subscribe([this](float) { SliderValueChanged(slider.get()); });
    if (inputField)
        inputField->onValueChanged.Subscribe([this](const std::string&) { InputFieldValueChanged(inputField.get()); });
}

void SliderInputField::WriteText(double value) {
    if (inputField) inputField->SetTextWithoutNotify(vk::FormatNumber(value, "0.######", cultureInfo));
}

void SliderInputField::SetValue(double value) {
    _value = value;
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
    WriteText(value);
}

void SliderInputField::SliderValueChanged(vk::Slider* source) {
    const float value = source->value();
    // While the player types, the text is theirs ("", "12." and "0.50" stay as typed) unless the slider had to
    // clamp what it reads as.
    const bool clamped = value != static_cast<float>(_value);
    _value = value;
    if (typing_ && !clamped) return;
    WriteText(value);
    if (inputField && inputField->isFocused()) inputField->SetCaretPosition(vk::utf8::Length(inputField->text()));
}

void SliderInputField::InputFieldValueChanged(vk::InputField* source) {
    // A sign typed on its own is the start of a negative number, not a zero.
    if (source->text() == "-") return;
    _value = vk::ParseDouble(source->text(), vk::NumberStyles::Float, cultureInfo).value_or(0.0);
    // Through the slider's event, so a value beyond its range comes back clamped in value and text.
    typing_ = true;
    if (slider) slider->SetValue(static_cast<float>(_value));
    typing_ = false;
}
