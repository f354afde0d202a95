// libFuzzer target: the editor's saved list of the player's boards on any bytes, as the
// save store hands its text back. A refused list has a message and no boards; an accepted
// one holds at most the cap of distinct share codes that each decode, and writing it reads
// back the same list.

#include "game/core/share/MyBoards.h"
#include "game/core/share/ShareCode.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tw::core::share;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MyBoardsRead read = readMyBoards(text);
    if (!read.ok) {
        check(!read.message.empty() && read.codes.empty());
        return 0;
    }
    check(read.message.empty() && read.codes.size() <= kMaxMyBoards);
    check(std::set<std::string>(read.codes.begin(), read.codes.end()).size() == read.codes.size());
    for (const std::string& code : read.codes)
        check(decode(code).ok());
    check(writeMyBoards(read.codes) == text);
    std::vector<std::string> kept = read.codes;
    if (!kept.empty()) keepMyBoard(kept, kept.back());
    check(kept.size() == read.codes.size());
    return 0;
}
