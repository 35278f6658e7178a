// Builders of the flight interface and of the console's energy panel.
#pragma once

class WindowAnimations;
namespace vk { class Transform; }

namespace hud_content {

// The flight interface under `parent`: its canvas, the icon layer, read-outs, bars, levers, buttons and pads.
void BuildFlightUI(vk::Transform* parent);
// The console's energy panel (two bars with their amounts) under `parent`; returns its panel component.
WindowAnimations* BuildPelluxPanel(vk::Transform* parent);

}  // namespace hud_content
