#include "game/app/PuzzleOpener.h"

#include "engine/base/Log.h"
#include "game/app/BRIXBaseScene.h"
#include "game/app/ScreenTable.h"
#include "game/core/share/SharedPuzzle.h"
#include "game/screens/DailyLayer.h"
#include "game/screens/GameLayer.h"

#include <optional>

namespace PuzzleOpener {

namespace {
std::optional<std::string>& pending() {
    static std::optional<std::string> code;
    return code;
}
} // namespace

bool open(const std::string& code, std::string* message) {
    auto refuse = [&](const std::string& why) {
        // The code itself may be any bytes from outside: the message names its fault
        // without repeating it.
        tw::log("puzzle: code refused: %s", why.c_str());
        if (message) *message = why;
        return false;
    };
    BRIXBaseScene* scene = BRIXBaseScene::current();
    GameLayer* game = scene ? scene->screen<GameLayer>() : nullptr;
    if (!game) return refuse("the game has no main scene yet");
    const tw::core::share::SharedPuzzle puzzle = tw::core::share::openCode(code);
    if (!puzzle.ok) return refuse(puzzle.message);
    const ScreenSet& screens = scene->getScreens();
    for (size_t row = 0; row < screenTable().size(); ++row)
        if (BRIXLayerBase* s = screens.layer(row); s && s->isActive()) s->exit();
    game->enterPuzzle(puzzle.record, puzzle.code);
    return true;
}

bool openDaily(const std::string& text, std::string* message) {
    auto refuse = [&](const std::string& why) {
        tw::log("daily: date refused: %s", why.c_str());
        if (message) *message = why;
        return false;
    };
    BRIXBaseScene* scene = BRIXBaseScene::current();
    DailyLayer* daily = scene ? scene->screen<DailyLayer>() : nullptr;
    if (!daily) return refuse("the game has no main scene yet");
    tw::core::gen::CivilDate date;
    std::string why;
    if (!tw::core::gen::parseDate(text, date, &why)) return refuse(why);
    const ScreenSet& screens = scene->getScreens();
    for (size_t row = 0; row < screenTable().size(); ++row)
        if (BRIXLayerBase* s = screens.layer(row); s && s->isActive()) s->exit();
    if (!daily->playDay(date, &why)) return refuse(why);
    return true;
}

void openWhenReady(const std::string& code) {
    pending() = code;
}

void openPending() {
    if (!pending()) return;
    const std::string code = *pending();
    pending().reset();
    open(code);
}

} // namespace PuzzleOpener
