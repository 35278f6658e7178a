// Authored data of a star: a body's data with its light's distance scale and brightness curves.
#pragma once
#include "engine/math/AnimationCurve.h"
#include "src/universe/AstroBodyData.h"

class StarData : public AstroBodyData {
public:
    // Metres at which the brightness parameter is 1.
    float lightScale = 0;
    // Lens-flare brightness and light intensity as functions of the brightness parameter.
    vk::AnimationCurve curve;
    vk::AnimationCurve brightnessCurve;
};
