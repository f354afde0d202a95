#pragma once

// A board as a short code a player can send: 16 URL-safe characters that hold the 16 cells
// (tile, orientation, fixed) and the version of the rules and generator the board was made
// under, with a check character over the rest (docs/share-code.md). Stars are not in the
// code: every board draws its own anew.

#include "game/core/Board.h"

#include <string>
#include <string_view>

namespace tw::core::share {

// The version written into new codes. A new version is needed when the rules or the
// generator come to read the same cells differently; a code of a version the game does not
// know is refused rather than played by the wrong rules.
constexpr int kCodeVersion = 1;
constexpr int kMaxVersion = 63; // six bits
constexpr size_t kCodeLength = 16;

enum class CodeFault {
    None,
    WrongLength,    // not kCodeLength characters
    BadCharacter,   // a character outside A-Z a-z 0-9 - _
    BadCheck,       // the check character does not match the rest
    UnknownVersion, // a version this game does not read
    BadCell,        // a cell value that stands for no tile (an empty cell marked fixed)
    BadPadding,     // the unused bits after the last cell are not zero
    NotPlayable,    // not exactly one start and one goal
    UnknownTile,    // (encoding) a cell the openings table does not name
};

struct Decoded {
    CodeFault fault = CodeFault::None;
    std::string message; // names the fault, empty when there is none
    int version = 0;
    Board board;
    bool ok() const { return fault == CodeFault::None; }
};

// The board of a code, or the fault that refuses it. Checked in this order: length,
// characters, check character, version, cells, one start and one goal.
Decoded decode(std::string_view code);

struct Encoded {
    CodeFault fault = CodeFault::None;
    std::string message;
    std::string code;
    bool ok() const { return fault == CodeFault::None; }
};

// The code of a board. Refused: a cell outside the openings table (it has no symbol; no
// shipped level holds one) and a board without exactly one start and one goal.
Encoded encode(const Board& board, int version = kCodeVersion);

// The check character over the first kCodeLength - 1 characters of `body` (missing ones and
// any outside the alphabet count as 'A').
char checkCharacter(std::string_view body);

// A short name of a fault, for tests and logs ("bad check character").
const char* describe(CodeFault fault);

} // namespace tw::core::share
