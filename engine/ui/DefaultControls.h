// Ready-made widgets in the game's look: panels, labels, buttons, toggles, sliders, input fields, scroll views.
#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace vk {

// The palette and metrics every default control uses: deep-space panels, cyan accents, warm highlights.
struct UiTheme {
    Color panel{0.055f, 0.075f, 0.13f, 0.94f};
    Color panelTop{0.11f, 0.15f, 0.25f, 1};
    Color panelBottom{0.05f, 0.065f, 0.11f, 1};
    Color panelBorder{0.32f, 0.62f, 0.9f, 0.55f};
    Color accent{0.22f, 0.78f, 1.0f, 1};
    Color accentDark{0.05f, 0.36f, 0.62f, 1};
    Color warm{1.0f, 0.66f, 0.2f, 1};
    Color text{0.92f, 0.96f, 1.0f, 1};
    Color textDim{0.6f, 0.7f, 0.82f, 1};
    Color field{0.02f, 0.035f, 0.07f, 0.9f};
    Color track{0.1f, 0.14f, 0.22f, 1};
    Color shadow{0, 0, 0, 0.55f};
    float radius = 14;
    float fontSize = 28;
    static UiTheme& current();
};

struct DefaultControls {
    // A root canvas object named `name`.
    static GameObject* Canvas(const std::string& name, int sortingOrder = 0);
    // A rounded panel with gradient, border and soft shadow.
    static GameObject* Panel(Transform* parent, const std::string& name, Vector2 size);
    static GameObject* Label(Transform* parent, const std::string& name, const std::string& text, float fontSize = 0,
                             TextAnchor alignment = TextAnchor::MiddleLeft);
    static GameObject* ImageWidget(Transform* parent, const std::string& name, SpritePtr sprite, Color color,
                                   Vector2 size);
    // A button with a centred label (child "Text").
    static GameObject* Button(Transform* parent, const std::string& name, const std::string& label,
                              Vector2 size = {260, 72});
    // Box ("Background") with a check ("Checkmark") and a label ("Label").
    static GameObject* Toggle(Transform* parent, const std::string& name, const std::string& label,
                              Vector2 size = {320, 56});
    // Track ("Background"), fill ("Fill Area/Fill") and knob ("Handle Slide Area/Handle").
    static GameObject* Slider(Transform* parent, const std::string& name, Vector2 size = {420, 44});
    // Field with "Placeholder" and "Text".
    static GameObject* InputField(Transform* parent, const std::string& name, const std::string& placeholder,
                                  Vector2 size = {420, 68});
    // "Viewport" (masked) with "Content" (a vertical layout with a content size fitter).
    static GameObject* ScrollView(Transform* parent, const std::string& name, Vector2 size);

    static SpritePtr RoundedSprite(float radius);
};

}  // namespace vk
