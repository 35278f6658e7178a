// The static input API: every call reads the current world's input service.
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace vk {

namespace {
// A property of the process (the `--touch` flag), not of a world.
bool gTouchEmulation = false;

// Service creates the InputSystem on its first use in a world, so even a plain read can construct
// it. A current world has to exist, and state does not carry over to the next world's service.
InputSystem& Sys() { return World::Get().Service<InputSystem>(); }
}  // namespace

bool Input::GetKey(KeyCode key) { return Sys().key(key); }
bool Input::GetKeyDown(KeyCode key) { return Sys().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Sys().keyUp(key); }
bool Input::anyKey() { return Sys().anyKey(); }
bool Input::anyKeyDown() { return Sys().anyKeyDown(); }

float Input::GetAxis(std::string_view name) { return Sys().axis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return Sys().axis(name, true); }
// The last argument picks the test in InputSystem::button: 0 for held, 1 for went down this frame,
// 2 for went up this frame.
bool Input::GetButton(std::string_view name) { return Sys().button(name, 0); }
bool Input::GetButtonDown(std::string_view name) { return Sys().button(name, 1); }
bool Input::GetButtonUp(std::string_view name) { return Sys().button(name, 2); }
void Input::ResetInputAxes() { Sys().ResetAxes(); }
void Input::DefineAxis(const AxisSettings& settings) {
    // The process-wide list comes first and needs no world. If Sys() then builds the service, its
    // constructor already reads the new entry, and the second definition merely replaces it with
    // the same settings.
    InputSystem::DefineAxisEverywhere(settings);
    if (World::Exists()) Sys().DefineAxis(settings);
}

bool Input::GetMouseButton(int button) { return Sys().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Sys().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Sys().mouseButtonUp(button); }
Vector3 Input::mousePosition() {
    Vector2 p = Sys().mousePosition();
    return {p.x, p.y, 0};
}
Vector2 Input::mouseScrollDelta() { return Sys().scrollDelta(); }

int Input::touchCount() { return static_cast<int>(Sys().touches().size()); }
// Indices follow the touch list of the current frame and are not finger ids. The default touch
// returned for a bad index has phase Began, so callers should check touchCount first.
Touch Input::GetTouch(int index) {
    const auto& t = Sys().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of bounds");
        return {};
    }
    return t[static_cast<size_t>(index)];
}
bool Input::touchSupported() { return gTouchEmulation; }
bool Input::isMobilePlatform() { return gTouchEmulation; }
void Input::SetTouchEmulation(bool on) { gTouchEmulation = on; }
bool Input::touchEmulation() { return gTouchEmulation; }

const std::string& Input::inputString() { return Sys().text(); }

void Input::SetCursorLockState(CursorLockMode mode) { Sys().SetCursorLockState(mode); }
CursorLockMode Input::cursorLockState() { return Sys().cursorLockState(); }
void Input::SetCursorVisible(bool visible) { Sys().SetCursorVisible(visible); }
bool Input::cursorVisible() { return Sys().cursorVisible(); }

ScriptedInput& Input::Scripted() { return Sys().scripted(); }

// Events can arrive before a world is made or after it is gone; they are dropped then.
void Input::HandleSdlEvent(const SDL_Event& e) {
    if (World::Exists()) Sys().HandleSdlEvent(e);
}

}  // namespace vk
