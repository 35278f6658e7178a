// The progress bar's value, its text in the chosen reading and its gradient colour.
#include "src/hud/ProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/text/NumberFormat.h"
#include "src/hud/HudFormat.h"

// Turns one fraction into a bar's length, text and fill colour. Awake fills in only missing
// references, and SetValue skips any part still unset. The slider gets the capped value, but the
// text uses the raw one: 1.2 with maxValue 500 fills the bar and reads as 600 of 500. maxValue
// must therefore be set before SetValue when amounts are shown.
void ProgressBar::Awake() {
    if (!slider) slider = GetComponent<vk::Slider>();
    if (!text) text = GetComponentInChildren<vk::Text>(true);
}

void ProgressBar::SetValue(float v) {
    _value = std::min(v, 1.0f);
    if (slider) slider->SetValueWithoutNotify(_value);
    if (text) {
        switch (progressBarType) {
            case ProgressBarType::DisplayAmount:
                text->text = vk::FormatNumber(maxValue * v);
                text->text += " / ";
                text->text += vk::FormatNumber(maxValue);
                break;
            case ProgressBarType::DisplayPercentage: hud_format::Percentage(v, text->text); break;
            case ProgressBarType::Nothing: break;
        }
    }
    if (fillImage) fillImage->color = gradient.Evaluate(v);
}
