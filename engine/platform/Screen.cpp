// Screen state shared by the window backend, the interface layout and the camera views.
#include "engine/platform/Screen.h"
#include <SDL.h>

namespace vk {
namespace {
// Keeps the screen's size, density, orientation and sleep request in a single State, built on
// first use and reached through S(). Setters mostly just store; SetSize also raises resized, and
// SetSleepTimeout also drives SDL's screen saver. The event lives outside State, so its
// subscribers survive a reset.
struct State {
    int width = 1280, height = 720;
    float dpi = 96.0f;
    Orientation orientation = Orientation::LandscapeLeft;
    std::vector<Orientation> requests;
    bool autorotate[4] = {true, true, true, true};
    int sleepTimeout = Screen::kSystemSetting;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width == S().width && height == S().height) return;
    // Both sides are stored before the event, so listeners never read a new width with an old
    // height.
    S().width = width;
    S().height = height;
    resized().Invoke(width, height);
}

Event<int, int>& Screen::resized() {
    static Event<int, int> e;
    return e;
}

float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) {
    if (dpi > 0.0f) S().dpi = dpi;
}

void Screen::SetOrientation(Orientation o) {
    S().orientation = o;
    S().requests.push_back(o);
}
Orientation Screen::orientation() { return S().orientation; }
const std::vector<Orientation>& Screen::orientationRequestsForTest() { return S().requests; }

void Screen::SetAutorotate(Orientation o, bool allowed) {
    // AutoRotation has the value 4, one past the end of the four flags, so it must never be used
    // as an index.
    if (o != Orientation::AutoRotation) S().autorotate[static_cast<int>(o)] = allowed;
}
bool Screen::autorotate(Orientation o) {
    return o != Orientation::AutoRotation && S().autorotate[static_cast<int>(o)];
}

int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int value) {
    S().sleepTimeout = value;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (value == kNeverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void Screen::ResetForTest() {
    S() = State{};
}

}  // namespace vk
