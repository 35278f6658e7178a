// Application-wide flags and the low-memory event, read by the frame loop and the platform backends.
#include "engine/platform/Application.h"
#include <SDL.h>
#include "engine/core/World.h"

namespace vk {
namespace {
// Holds process-wide application settings and the low-memory event, while quit requests are
// forwarded to World, which keeps that state.
int gTargetFrameRate = -1;
std::string& ProductName() {
    // Created on first use, so it is ready even for calls made during static initialisation.
    static std::string name = "VORNAK";
    return name;
}
}  // namespace

Event<>& Application::lowMemory() {
    static Event<> e;
    return e;
}
void Application::RaiseLowMemory() { lowMemory().Invoke(); }

void Application::Quit() { World::RequestQuit(); }
bool Application::quitRequested() { return World::QuitRequested(); }
void Application::ResetQuitForTest() { World::ClearQuit(); }

bool Application::isMobilePlatform() {
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    // Decided at compile time, so it costs nothing at run time and can't change.
    return true;
#else
    return false;
#endif
}

std::string Application::platformName() { return SDL_GetPlatform(); }

int Application::targetFrameRate() { return gTargetFrameRate; }
// Zero and negatives are stored as -1, so readers see a single value for unlimited.
void Application::SetTargetFrameRate(int fps) { gTargetFrameRate = fps > 0 ? fps : -1; }

const std::string& Application::productName() { return ProductName(); }
void Application::SetProductName(std::string_view name) { ProductName() = std::string(name); }

}  // namespace vk
