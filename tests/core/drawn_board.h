#pragma once

// Boards for the core's tests, drawn as text.

#include "game/core/Board.h"

#include <string>

namespace coretest {

// Four rows top to bottom, four tokens each: ".." empty, "<kind><opening>", '*' for fixed.
inline tw::core::Board drawn(const char* const rows[4]) {
    tw::core::Board b;
    for (int j = 0; j < 4; ++j) {
        const std::string r = rows[j];
        size_t at = 0;
        for (int i = 0; i < 4; ++i) {
            while (r[at] == ' ')
                ++at;
            tw::core::Cell& c = b.at(i, j);
            if (r[at] != '.') c = {r[at] - '0', r[at + 1] - '0', false};
            at += 2;
            if (at < r.size() && r[at] == '*') {
                c.fixed = true;
                ++at;
            }
        }
    }
    return b;
}

} // namespace coretest
