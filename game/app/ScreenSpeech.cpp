#include "game/app/ScreenSpeech.h"

#include "engine/base/StateProviders.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Text.h"
#include "game/app/ScreenTable.h"
#include "game/screens/ButtonWords.h"
#include "game/screens/GameLayer.h"
#include "game/screens/GameSpeech.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/LevelLayer.h"
#include "game/services/Announcer.h"
#include "game/services/XRDataUser.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace screenspeech {
namespace {

struct Listening {
    const ScreenSet* screens = nullptr;
    std::vector<size_t> entered; // rows, in the order entered this frame
    // The button the ring last landed on this frame; only compared, never dereferenced,
    // until it is found again as a shown screen's focused button.
    const tw::ui::Button* focused = nullptr;
};

Listening& state() {
    static Listening one;
    return one;
}

tw::Scheduler* scheduler() {
    return tw::Director::getInstance()->getScheduler();
}

// A screen without words of its own (one added to the table later) is named by its row.
std::string rowWords(const char* name) {
    std::string s = name;
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

std::string gameWords(const GameLayer& game) {
    if (game.isPuzzle()) {
        const auto* caption = dynamic_cast<const tw::ui::Text*>(
            screen::find(game.getRootNode(), "header/header_level/txt_level"));
        return gamespeech::puzzleBegun(game.puzzleKind(), caption ? caption->getString() : "",
                                       game.getTargetMoves());
    }
    const GameStage world = game.getCurGameStage();
    const int level = game.getCurLevel();
    std::string s = gamespeech::levelBegun(world + 1, level, game.getTargetMoves(),
                                           XRDataUser::getBestMoves(world, level));
    // A board continued after a restart shows its count from the start.
    if (game.getMoveNum() > 0) s += " " + gamespeech::soFar(game.getMoveNum());
    // The first levels' teaching line under the board.
    const auto* line = dynamic_cast<const tw::ui::Text*>(game.getLessonLine());
    if (line && line->isVisible() && !line->getString().empty()) s += " " + line->getString();
    return s;
}

std::string words(const ScreenSet& screens, size_t row) {
    const std::string name = screenTable()[row].name;
    const BRIXLayerBase* layer = screens.layer(row);
    if (name == "home") return "Home";
    if (name == "stage") return "Worlds";
    if (name == "level") {
        const auto* level = dynamic_cast<const LevelLayer*>(layer);
        return level ? "Levels of world " + std::to_string(level->getCurGameStage() + 1) : "Levels";
    }
    if (name == "game") {
        const auto* game = dynamic_cast<const GameLayer*>(layer);
        return game ? gameWords(*game) : "Game";
    }
    if (name == "over") {
        const GameLayer* game = screens.find<GameLayer>();
        return game ? gamespeech::completed(game->isPuzzle(), game->getStarNum())
                    : "Level complete.";
    }
    if (name == "shop") return "Shop";
    if (name == "pause") return "Paused";
    if (name == "editor") return "Editor";
    if (name == "daily") return "Daily puzzle";
    if (name == "endless") return "Endless puzzles";
    if (name == "stats") return "Statistics";
    return rowWords(name.c_str());
}

// The ring's button, if a shown screen still has it ringed.
const tw::ui::Button* stillFocused(const ScreenSet& screens, const tw::ui::Button* button) {
    for (size_t row = 0; button && row < screenTable().size(); ++row) {
        const BRIXLayerBase* layer = screens.layer(row);
        if (layer && layer->isActive() && layer->getFocusedButton() == button) return button;
    }
    return nullptr;
}

void speak() {
    Listening& s = state();
    std::vector<size_t> rows;
    rows.swap(s.entered);
    const tw::ui::Button* focused = s.focused;
    s.focused = nullptr;
    if (!s.screens) return;
    for (size_t row : rows) {
        const BRIXLayerBase* layer = s.screens->layer(row);
        if (!layer || !layer->isActive()) continue;
        // A level begun is a new count: an older level's held figure is no longer true.
        if (std::string(screenTable()[row].name) == "game")
            Announcer::get().drop(gamespeech::kMovesTopic);
        Announcer::get().say(words(*s.screens, row));
    }
    // After the screen it is on, which a screen's own first ring comes with.
    if (const tw::ui::Button* b = stillFocused(*s.screens, focused))
        Announcer::get().say(buttonWords(*b));
}

void speakSoon() {
    if (tw::Scheduler* sch = scheduler())
        sch->scheduleOnce([](float) { speak(); }, &state(), 0.0f, "screenSpeech");
}

void ringed(const tw::ui::Button& button) {
    if (!state().screens) return;
    state().focused = &button;
    speakSoon();
}

void entered(const BRIXLayerBase& layer) {
    Listening& s = state();
    if (!s.screens) return;
    for (size_t row = 0; row < screenTable().size(); ++row) {
        if (s.screens->layer(row) != &layer) continue;
        // Entered twice in a frame (a replay right after a start) is spoken once.
        s.entered.erase(std::remove(s.entered.begin(), s.entered.end(), row), s.entered.end());
        s.entered.push_back(row);
        speakSoon();
        return;
    }
}

} // namespace

void listen(const ScreenSet& screens) {
    Listening& s = state();
    s.screens = &screens;
    s.entered.clear();
    BRIXLayerBase::setEnteredHook(entered);
    BRIXLayerBase::setFocusedHook(ringed);
    tw::setStateProvider("speech", [] { return Announcer::get().toJson(); });
}

void stop(const ScreenSet& screens) {
    Listening& s = state();
    if (s.screens != &screens) return;
    s.screens = nullptr;
    s.entered.clear();
    s.focused = nullptr;
    BRIXLayerBase::setEnteredHook(nullptr);
    BRIXLayerBase::setFocusedHook(nullptr);
    if (tw::Scheduler* sch = scheduler()) sch->unschedule("screenSpeech", &s);
}

} // namespace screenspeech
