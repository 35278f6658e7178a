// The camouflage panel as the console menu shows it.
#pragma once
#include "engine/core/Transform.h"
#include "src/shared/WindowAnimations.h"

// Builds the panel under `parent` (a canvas or a widget on one) and returns its animated window, hidden.
WindowAnimations* BuildCamouflagePanel(vk::Transform* parent);
