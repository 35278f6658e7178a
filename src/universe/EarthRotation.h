// Spins a globe model of the Earth by the time of day of the present place.
#pragma once
#include "engine/core/Component.h"

class EarthRotation : public vk::Component {
public:
    // Degrees per hour of the Earth's spin (a single-precision constant).
    static constexpr double kDegreesPerHour = 15.041080474853516;

    double totalHours = 0;
    // Authored degrees that line the texture up with longitude 0.
    double offset = 0;

    void Update() override;
};
