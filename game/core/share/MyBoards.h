#pragma once

// The player's own boards: up to kMaxMyBoards share codes, newest first, saved as one text
// of codes joined by commas. The text comes back from the save store, which is outside
// bytes: a list that does not read whole is refused, and the editor starts from no boards.

#include <string>
#include <string_view>
#include <vector>

namespace tw::core::share {

constexpr size_t kMaxMyBoards = 20;

struct MyBoardsRead {
    bool ok = true;
    std::string message; // why the text was refused, empty when ok
    std::vector<std::string> codes;
};

// "" is an empty list. Refused: more than kMaxMyBoards entries, an entry that is not a
// share code of a board, or the same code twice.
MyBoardsRead readMyBoards(std::string_view text);
std::string writeMyBoards(const std::vector<std::string>& codes);
// Puts the code first (taken by value: it may be one of the list's own); an older copy of
// it goes, and the oldest board beyond the cap.
void keepMyBoard(std::vector<std::string>& codes, std::string code);

} // namespace tw::core::share
