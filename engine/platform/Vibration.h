// The device's vibration service; desktops have none, so pulses are only recorded.
#pragma once
#include <vector>

namespace vk {

struct Vibration {
    static void Vibrate(int milliseconds);
    static const std::vector<int>& pulsesForTest();
    static void ClearForTest();
};

}  // namespace vk
