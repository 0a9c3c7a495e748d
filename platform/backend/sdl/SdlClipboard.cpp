// SdlClipboard: reading and writing SDL's clipboard text.
#include "platform/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include "platform/scene/Log.h"

namespace plat {

std::string SdlClipboard::text() const {
    if (!SDL_HasClipboardText())
        return {};
    char* raw = SDL_GetClipboardText(); // SDL answers "" rather than null on failure, and the caller frees it
    std::string text = raw ? raw : "";
    SDL_free(raw);
    return text;
}

void SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::warning(std::string("cannot set the clipboard: ") + SDL_GetError());
}

} // namespace plat
