/*
 * Reads and writes a player's boards as one line of share codes separated by commas, and keeps the
 * list in order with the newest first. Reading is all or nothing: the first bad entry turns the
 * whole result into a refusal.
 */
#include "game/core/share/MyBoards.h"

#include "game/core/share/ShareCode.h"

#include <algorithm>

namespace tw::core::share {

namespace {
MyBoardsRead refuse(std::string message) {
    MyBoardsRead r;
    r.ok = false;
    r.message = std::move(message);
    return r;
}
} // namespace

MyBoardsRead readMyBoards(std::string_view text) {
    MyBoardsRead r;
    if (text.empty()) return r;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        const std::string_view entry =
            text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
        // Checked before decoding, so a full list is accepted and one entry more is refused
        // whatever it holds.
        if (r.codes.size() == kMaxMyBoards)
            return refuse("more than " + std::to_string(kMaxMyBoards) + " boards");
        const Decoded d = decode(entry);
        if (!d.ok())
            return refuse("board " + std::to_string(r.codes.size() + 1) + ": " + d.message);
        if (std::find(r.codes.begin(), r.codes.end(), entry) != r.codes.end())
            return refuse("board " + std::to_string(r.codes.size() + 1) + " is listed twice");
        r.codes.emplace_back(entry);
        // A trailing comma does not end the loop; it leads to one more pass with an empty entry.
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return r;
}

std::string writeMyBoards(const std::vector<std::string>& codes) {
    std::string out;
    for (const std::string& code : codes) {
        if (!out.empty()) out += ',';
        out += code;
    }
    return out;
}

void keepMyBoard(std::vector<std::string>& codes, std::string code) {
    // Removing the code first keeps the list free of duplicates: keeping c in a, b, c gives c, a,
    // b.
    codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end());
    codes.insert(codes.begin(), std::move(code));
    // Cuts from the back, so the board kept longest ago is dropped.
    if (codes.size() > kMaxMyBoards) codes.resize(kMaxMyBoards);
}

} // namespace tw::core::share
