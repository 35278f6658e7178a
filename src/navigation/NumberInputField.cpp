// The number field: formatting, the step and factor buttons, and reading what the player typed.
#include "src/navigation/NumberInputField.h"

#include <algorithm>
#include <limits>
#include "engine/text/NumberFormat.h"
#include "engine/text/Rounding.h"

// Holds a double and shows it with up to six decimals. Buttons go through SetRounded and typed
// text through OnEndEdit, and both finish in SetValue, which rewrites the text.
void NumberInputField::Awake() {
    if (inputField) inputField->onEndEdit.Subscribe([this](const std::string&) { OnEndEdit(inputField.get()); });
}

void NumberInputField::SetValue(double value) {
    _value = value;
    if (inputField) inputField->SetTextWithoutNotify(vk::FormatNumber(value, "0.######", cultureInfo));
}

void NumberInputField::SetRounded(double value) {
    // Ties go to the even number, so 2.5 gives 2 and 3.5 gives 4; -1 gives 0.
    SetValue(std::clamp(vk::RoundHalfEven(value), 0.0, std::numeric_limits<double>::max()));
}

void NumberInputField::AddButton(float step) { SetRounded(_value + step); }

void NumberInputField::MultiplyButton(float factor) { SetRounded(_value * factor); }

void NumberInputField::OnEndEdit(vk::InputField* source) {
    // Read as a float, so about seven significant digits survive; "1,500" reads as 1500.
    const auto parsed = vk::ParseFloat(source->text(), vk::NumberStyles::FloatAndThousands, cultureInfo);
    SetValue(static_cast<double>(parsed.value_or(0.0f)));
}
