// The screen: size and density as the window backend reports them, orientation and sleep requests.
#pragma once
#include <vector>
#include "engine/core/Event.h"

namespace vk {

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
    static int width();
    static int height();
    // Called by the window backend; raises resized when the size changes. Non-positive sizes are ignored.
    static void SetSize(int width, int height);
    static Event<int, int>& resized();
    static float dpi();
    static void SetDpi(float dpi);

    // Desktop windows never rotate: requests are only kept, and orientation() answers the last one.
    static void SetOrientation(Orientation o);
    static Orientation orientation();
    static const std::vector<Orientation>& orientationRequestsForTest();
    // Which orientations automatic rotation may turn to (AutoRotation itself is not one of them).
    static void SetAutorotate(Orientation o, bool allowed);
    static bool autorotate(Orientation o);

    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    // kNeverSleep keeps the screen saver off while SDL video runs.
    static void SetSleepTimeout(int value);

    static void ResetForTest();
};

}  // namespace vk
