#include "Display.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

bool displayAvailable(std::string& why) {
    // Started here and left running: the window's own start-up finds video ready.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool windowless =
        !driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (windowless && !(driver && asked && std::strstr(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "no display found (DISPLAY and WAYLAND_DISPLAY are unset or no display server "
              "answers)";
        return false;
    }
    return true;
}
