// The system browser: opens web addresses, and remembers every request for tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct Browser {
    // Opens an http or https address; anything else is refused with a warning. True when accepted.
    // The browser is only launched from a real window: headless runs (no SDL video, or the
    // offscreen and dummy video drivers) just record the address.
    static bool OpenURL(std::string_view url);
    static bool IsWebAddress(std::string_view url);

    // Every accepted address, in order, whether or not a browser was launched for it.
    static const std::vector<std::string>& openedForTest();
    static void ClearForTest();
    // Off keeps even windowed test runs from starting a browser.
    static void SetLaunchEnabled(bool enabled);
};

}  // namespace vk
