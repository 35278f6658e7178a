// Loading of the OpenGL entry points from the current SDL context.
#include "engine/render/GL.h"
#include <SDL.h>
#include <string>
#include "engine/core/Log.h"

namespace vk::gl {

// Each entry becomes a namespace-level pointer that stays null until Load runs.
#define VK_GL_DEFINE(type, name) type name = nullptr;
VK_GL_FUNCTIONS(VK_GL_DEFINE)
#undef VK_GL_DEFINE

namespace {
// Set by Load even when Load then fails.
bool gES = false;
}

bool Load(bool es) {
    gES = es;
    bool ok = true;
#define VK_GL_LOAD(type, name)                                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                   \
    if (!name && std::string(#name) != "ClearDepth" && std::string(#name) != "ClearDepthf") { \
        Log::Error("OpenGL function gl" #name " is missing");                           \
        ok = false;                                                                     \
    }
    // For an entry named Clear this looks up "glClear". A missing name is logged and the loop
    // carries on, so one run reports every gap.
    VK_GL_FUNCTIONS(VK_GL_LOAD)
#undef VK_GL_LOAD
    if (!ClearDepthf && !ClearDepth) {
        Log::Error("OpenGL has no way to clear the depth buffer");
        ok = false;
    }
    return ok;
}

bool isES() { return gES; }

void ClearDepthValue(float d) {
    // Relies on Load having found at least one of the two.
    if (ClearDepthf) ClearDepthf(d);
    else ClearDepth(d);
}

}  // namespace vk::gl
