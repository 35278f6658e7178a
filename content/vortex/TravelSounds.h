// The synthesised travel sounds of the vessel: take-off, landing, their fast and emergency forms, the drum
// and the two flight loops.
#pragma once

class VORNAK;

namespace travel_sounds {
// Gives the vessel its clips; each is rendered once and shared by every vessel built afterwards.
void Assign(VORNAK& vessel);
}  // namespace travel_sounds
