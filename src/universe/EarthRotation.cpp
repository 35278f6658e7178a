// The globe's angle from the terminal's time of day.
#include "src/universe/EarthRotation.h"

#include "engine/core/Transform.h"
#include "src/core/VORNAK.h"
#include "src/navigation/DestinationTerminal.h"

void EarthRotation::Update() {
    VORNAK* vessel = VORNAK::Instance();
    DestinationTerminal* terminal = vessel ? vessel->destionationTerminal.get() : nullptr;
    if (!terminal) return;
    double h = terminal->GetTimeOfDay();
    // The present's date is UTC and never in daylight-saving time, so this hour always comes off.
    if (!terminal->IsDaylightSavingTime()) h -= 1.0;
    totalHours = h;
    vk::Vector3 e = transform()->localEulerAngles();
    e.y = static_cast<float>(offset + 1.0 - kDegreesPerHour * h);
    transform()->SetLocalEulerAngles(e);
}
