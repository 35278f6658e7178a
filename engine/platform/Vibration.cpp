// Vibration pulses, kept in order so tests can check when and how long the game asked to vibrate.
#include "engine/platform/Vibration.h"
#include <algorithm>

namespace vk {
namespace {
std::vector<int> gPulses;
}

void Vibration::Vibrate(int milliseconds) { gPulses.push_back(std::max(0, milliseconds)); }
const std::vector<int>& Vibration::pulsesForTest() { return gPulses; }
void Vibration::ClearForTest() { gPulses.clear(); }

}  // namespace vk
