#pragma once

#include <string>

// Whether the game can open a window someone sees. Without a display SDL falls back to a
// windowless video driver and the game would run unseen until killed; that is allowed only
// when SDL_VIDEODRIVER asks for such a driver. False with the reason otherwise.
bool displayAvailable(std::string& why);
