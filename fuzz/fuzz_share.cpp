// libFuzzer target: share codes on any bytes, the way a link's ?p=, --puzzle and a script's
// "puzzle" hand them over. A refused code names its fault; an accepted one is the code of
// its own board (the format has one spelling per board) and, once certified, its solution
// joins the track in exactly the target's slides. Inputs of the right length are also tried
// with their check character put right, so the search reaches the version, the cells and
// the solver and not only the check.

#include "game/core/Slide.h"
#include "game/core/TrackRules.h"
#include "game/core/share/ShareCode.h"
#include "game/core/share/SharedPuzzle.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// A smaller cap than the game's keeps each input quick; the cap's own answer is covered.
constexpr tw::core::SearchBounds kBounds{.maxBoards = size_t(1) << 14};

void tryCode(const std::string& code) {
    using namespace tw::core;
    const share::Decoded d = share::decode(code);
    check(d.ok() == d.message.empty());
    if (!d.ok()) {
        check(!share::openCode(code, kBounds).ok);
        return;
    }
    const share::Encoded again = share::encode(d.board, d.version);
    check(again.ok() && again.code == code);
    const share::SharedPuzzle p = share::openCode(code, kBounds);
    check(p.ok == p.message.empty());
    if (!p.ok) return;
    check(p.record.board == d.board);
    check(int(p.record.slides.size()) == p.record.targetMoves && p.record.targetMoves > 0);
    Board b = p.record.board;
    for (const SolutionSlide& s : p.record.slides) {
        const auto next = slide(b, cellNumber(s.x, s.y), EnumDirection(s.dir));
        check(next.has_value());
        b = *next;
    }
    check(walkTrack(b, nullptr));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64) return 0; // a code is 16 characters; longer only repeats the length fault
    std::string code(reinterpret_cast<const char*>(data), size);
    tryCode(code);
    if (code.size() == tw::core::share::kCodeLength) {
        code.back() = tw::core::share::checkCharacter(code);
        tryCode(code);
    }
    return 0;
}
