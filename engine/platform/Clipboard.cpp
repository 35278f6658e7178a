// The clipboard over SDL when its video system is up; headless runs keep the text in memory.
#include "engine/platform/Clipboard.h"
#include <SDL.h>
#include <mutex>
#include "engine/core/Log.h"

namespace vk {
namespace {
std::mutex gMutex;
std::string gText;
bool SdlVideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string Clipboard::Get() {
    if (SdlVideoUp()) {
        char* t = SDL_GetClipboardText();  // "" when empty or on failure, never null in practice
        std::string text = t ? t : "";
        SDL_free(t);
        return text;
    }
    std::lock_guard lock(gMutex);
    return gText;
}

void Clipboard::Set(std::string_view text) {
    std::string copy(text);
    if (SdlVideoUp()) {
        if (SDL_SetClipboardText(copy.c_str()) != 0)
            Log::Warning(std::string("Clipboard not available: ") + SDL_GetError());
        return;
    }
    std::lock_guard lock(gMutex);
    gText = std::move(copy);
}

}  // namespace vk
