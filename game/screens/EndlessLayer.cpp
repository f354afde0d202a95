// The endless puzzles' screen: four difficulties, each a fresh board made on the device by
// the same generator as the day's (game/core/generate/Puzzle.h), seeded by how many the
// player has begun, so no two are the same.
#include "game/screens/EndlessLayer.h"

#include "engine/base/Log.h"
#include "engine/events/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/share/ShareCode.h"
#include "game/screens/DailyLayer.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/services/MadePuzzles.h"

#include <cctype>
#include <cstdio>

using namespace tw;
using namespace tw::core;

namespace {
enum EndlessTag {
    kBack = 7301,
    kEasy = 7310, // kEasy + Difficulty
};
// The index is the difficulty's number: initial() tags button d with kEasy + d and dealBtnClick()
// casts the difference back, so this order must follow gen::Difficulty.
const char* const kButtons[gen::kDifficultyCount] = {"easy/btn_easy", "medium/btn_medium",
                                                     "hard/btn_hard", "expert/btn_expert"};

std::string upper(const char* s) {
    std::string out(s);
    // The cast to unsigned char matters because std::toupper is undefined for a negative char
    // value.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

void EndlessLayer::initial() {
    if (!rootNode) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    auto* back = screen::wireButton(rootNode, "btn_back", kBack, handler);
    for (int d = 0; d < gen::kDifficultyCount; ++d)
        screen::wireButton(rootNode, kButtons[d], kEasy + d, handler);
    countLabel = screen::find(rootNode, "txt_count");
    screen::pinTopBar(fit, rootNode, back, nullptr);
    layoutToWindow();
}

void EndlessLayer::layoutToWindow() {
    fit.apply(rootNode);
}

// The origin is stored for goBack() to read; a plain enter() leaves the stored one as it was.
void EndlessLayer::enterFrom(BRIXLayerBase* from) {
    cameFrom = from;
    enter();
}

// The count is read again at each entry, so a board solved since the last visit shows up here.
void EndlessLayer::enter() {
    BRIXLayerBase::enter();
    char line[64];
    std::snprintf(line, sizeof line, "Solved so far: %d", MadePuzzles::endlessSolved());
    if (auto* t = dynamic_cast<ui::Text*>(countLabel)) t->setString(line);
}

bool EndlessLayer::play(gen::Difficulty d) {
    const uint64_t seed = MadePuzzles::nextEndlessSeed(d);
    const gen::Puzzle p = gen::makePuzzle(seed, gen::rungOf(d));
    const share::Encoded code = share::encode(p.record.board);
    // Every check comes before exit(), so a failure returns with this screen still up and lastCode
    // unchanged.
    if (!p.ok || !code.ok() || !gameLayer) {
        log("endless: no %s board could be made", gen::difficultyName(d));
        return false;
    }
    lastCode = code.code;
    log("endless: %s board %s, %d slides at best", gen::difficultyName(d), lastCode.c_str(),
        p.record.targetMoves);
    PuzzleOrigin origin;
    origin.world = "ENDLESS";
    origin.level = upper(gen::difficultyName(d));
    // Captures nothing, so the callback does not depend on this layer when the game screen runs
    // it.
    origin.solved = [](int) { MadePuzzles::countEndlessSolved(); };
    // play() is public and may be called while this screen is not showing; then there is nothing
    // to leave.
    if (isActive()) exit();
    gameLayer->enterPuzzle(p.record, lastCode, std::move(origin));
    return true;
}

void EndlessLayer::goBack() {
    exit();
    BRIXLayerBase* home = homeLayer;
    BRIXLayerBase* daily = dailyLayer;
    // Only the daily screen is returned to by name; a null or any other origin falls through to
    // home.
    if (cameFrom && cameFrom == daily)
        daily->enter();
    else if (home)
        home->enter();
}

void EndlessLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    const int tag = screen::pressedTag(sender, type);
    if (tag == kBack) {
        // Tag 7312, for example, gives 7312 - 7310 = 2, the button wired from kButtons[2].
        goBack();
    } else if (tag >= kEasy && tag < kEasy + gen::kDifficultyCount) {
        play(gen::Difficulty(tag - kEasy));
    }
}

bool EndlessLayer::onKey(const KeyPress& press) {
    return focusKey(press);
}
