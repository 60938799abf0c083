// SDL hands the address to the desktop's opener as one argument, never through a shell.
#include "backend/sdl/SdlPageOpener.h"

#include <SDL2/SDL.h>

namespace backend {

bool SdlPageOpener::openChecked(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace backend
