#pragma once

// A puzzle from a share code: the code read, the board certified. What the game opens when a
// player follows a link, starts the desktop with --puzzle or a script says "puzzle CODE".

#include "game/core/LevelRecord.h"
#include "game/core/search/NextSlide.h"

#include <string>
#include <string_view>

namespace tw::core::share {

struct SharedPuzzle {
    bool ok = false;
    std::string message; // why the code is refused, naming its fault; empty when ok
    std::string code;    // the code as given (when ok, the board's own code)
    int version = 0;
    LevelRecord record; // the certified board: target, solution, solved track
};

SharedPuzzle openCode(std::string_view code, const SearchBounds& bounds = {});

} // namespace tw::core::share
