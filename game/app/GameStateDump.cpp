#include "game/app/GameStateDump.h"

#include "engine/base/StateProviders.h"
#include "game/app/BRIXBaseScene.h"
#include "game/services/XRGameMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/AMove.h"
#include "game/board/LessonHand.h"
#include "game/board/NextSlideMark.h"
#include "game/board/TileMatrix.h"
#include "game/board/TileSprite.h"
#include "game/screens/GameLayer.h"
#include "game/services/PuzzleShare.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/RefusedFlash.h"
#include "game/screens/StageLayer.h"
#include "game/services/Haptics.h"
#include "game/services/SoundManager.h"
#include "game/services/XRDataUser.h"

#include <span>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace gamestate {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeScreens(Writer& w, const BRIXBaseScene* s) {
    const std::span<const ScreenRow> rows = screenTable();
    w.Key("entered");
    w.StartObject();
    for (size_t row = 0; row < rows.size(); ++row) {
        const BRIXLayerBase* layer = s->getScreens().layer(row);
        w.Key(rows[row].name);
        w.Bool(layer && layer->isActive());
    }
    w.EndObject();
}

// The hint's mark: whether it follows this play, and the slide it shows (null for none).
void writeNextSlide(Writer& w, const TileMatrix* board) {
    static const char* const names[4] = {"left", "right", "up", "down"};
    w.Key("nextSlideFollowed");
    w.Bool(board->isFollowingNextSlide());
    w.Key("nextSlide");
    const NextSlideMark* mark = board->getNextSlideMark();
    if (!mark) {
        w.Null();
        return;
    }
    const int cell = mark->getCell(), to = tw::core::step(cell, mark->getDirection());
    w.StartObject();
    w.Key("cell");
    w.StartArray();
    w.Int(tw::core::cellColumn(cell));
    w.Int(tw::core::cellRow(cell));
    w.EndArray();
    w.Key("to");
    w.StartArray();
    w.Int(tw::core::cellColumn(to));
    w.Int(tw::core::cellRow(to));
    w.EndArray();
    w.Key("dir");
    w.String(names[mark->getDirection() & 3]);
    w.Key("remaining");
    w.Int(mark->getRemaining());
    w.EndObject();
}

void writeBoard(Writer& w, const TileMatrix* board) {
    w.Key("board");
    if (!board) {
        w.Null();
        return;
    }
    w.StartObject();
    w.Key("cells"); // [column][row]: null for an empty cell
    w.StartArray();
    for (int i = 0; i < tw::core::kGridSize; ++i) {
        w.StartArray();
        for (int j = 0; j < tw::core::kGridSize; ++j) {
            const TileSprite* tile = board->getTile(i, j);
            if (!tile) {
                w.Null();
                continue;
            }
            w.StartObject();
            w.Key("t");
            w.Int(tile->getTileT());
            w.Key("a");
            w.Int(tile->getTileA());
            w.Key("fix");
            w.Bool(tile->isTileFix());
            w.Key("star");
            w.Bool(tile->hasStar());
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndArray();
    if (const tw::Sprite* ball = board->getBall()) {
        w.Key("ball");
        w.StartArray();
        w.Double(ball->getPositionX());
        w.Double(ball->getPositionY());
        w.EndArray();
    }
    w.Key("ballStep");
    w.Int(board->getBallStep());
    w.Key("routeLength");
    w.Int(int(board->getBallRoute().size()));
    w.Key("complete");
    w.Bool(board->isTrackComplete());
    w.Key("moves");
    w.Int(int(board->getMoves().size()));
    w.Key("moveCursor");
    w.Int(board->getMoveCursor());
    w.Key("guideShown");
    w.Bool(board->isShowedGuide());
    // The history as the saved board in progress keeps it: each slide as [cell, direction].
    w.Key("slides");
    w.StartArray();
    const tw::core::History& history = board->getHistory();
    for (int k = 0; k < history.moveCount(); ++k) {
        w.StartArray();
        w.Int(history.slideAt(k).cell);
        w.Int(int(history.slideAt(k).dir));
        w.EndArray();
    }
    w.EndArray();
    w.Key("starCells");
    w.StartArray();
    for (int cell : board->getStarCells())
        w.Int(cell);
    w.EndArray();
    writeNextSlide(w, board);
    // A refused slide's answer while it lasts: the cell of its tile.
    w.Key("refused");
    const auto* flash = board->getChildByName<const RefusedFlash*>(RefusedFlash::kName);
    if (flash && flash->getTile()) {
        w.StartArray();
        w.Int(flash->getTile()->getIndexI());
        w.Int(flash->getTile()->getIndexJ());
        w.EndArray();
    } else {
        w.Null();
    }
    w.EndObject();
}

// The first levels' teaching: the gesture (null when none is shown) and the line.
void writeLesson(Writer& w, const GameLayer* game) {
    w.Key("lesson");
    w.StartObject();
    w.Key("hand");
    const LessonHand* hand = game ? game->getLessonHand() : nullptr;
    if (hand) {
        w.StartObject();
        w.Key("strength");
        w.Double(double(hand->getStrength()));
        w.Key("fadingOut");
        w.Bool(hand->isFadingOut());
        w.Key("resting");
        w.Bool(hand->isResting());
        w.EndObject();
    } else {
        w.Null();
    }
    w.Key("line");
    const auto* line = game ? dynamic_cast<const tw::ui::Text*>(game->getLessonLine()) : nullptr;
    if (line && line->isVisible())
        w.String(line->getString().c_str());
    else
        w.Null();
    w.Key("done");
    w.Bool(XRDataUser::isLessonDone());
    w.EndObject();
}

// Keyboard play: the board's cursor, and the button the focus ring is on (the top screen's).
void writeKeys(Writer& w, const BRIXBaseScene* s) {
    const GameLayer* game = s->screen<GameLayer>();
    w.Key("cursor");
    w.StartObject();
    w.Key("cell");
    w.StartArray();
    w.Int(game ? game->getCursorI() : 0);
    w.Int(game ? game->getCursorJ() : 0);
    w.EndArray();
    w.Key("picked");
    w.Bool(game && game->isTilePicked());
    w.Key("shown");
    w.Bool(game && game->getCursorMark() != nullptr);
    w.EndObject();
    w.Key("focus");
    const BRIXLayerBase* top = s->getScreens().topShown();
    const tw::ui::Button* b = top ? top->getFocusedButton() : nullptr;
    if (b)
        w.String(b->getName().c_str());
    else
        w.Null();
}

void writeLevel(Writer& w, const GameLayer* game) {
    w.Key("world");
    w.Int(game ? game->getCurGameStage() : 0);
    w.Key("level");
    w.Int(game ? game->getCurLevel() : 0);
    w.Key("levelId");
    w.Int(game ? game->getLevelId() : 0);
    w.Key("moveNum");
    w.Int(game ? game->getMoveNum() : 0);
    w.Key("starNum");
    w.Int(game ? game->getStarNum() : 0);
    // The code of the board being played, and whether it came from a code (no level's).
    w.Key("code");
    w.String(game ? game->shareCode().c_str() : "");
    w.Key("puzzle");
    w.Bool(game && game->isPuzzle());
    w.Key("target");
    w.Int(game ? game->getTargetMoves() : 0);
    w.Key("shared");
    w.String(PuzzleShare::lastShared().c_str());
    writeBoard(w, game ? game->getTileMatrix() : nullptr);
    writeLesson(w, game);
}

} // namespace

std::string toJson(const BRIXBaseScene* scene) {
    rapidjson::StringBuffer out;
    Writer w(out);
    w.StartObject();
    w.Key("rubies");
    w.Int(XRDataUser::getRubiesNum());
    w.Key("started");
    w.Bool(XRGameMgr::getInstance()->isStarted());
    SoundManager* sound = SoundManager::getInstance();
    w.Key("music");
    w.Bool(sound->isMusicOpened());
    w.Key("sound");
    w.Bool(sound->isSoundOpened());
    if (scene) {
        writeScreens(w, scene);
        w.Key("stageMode");
        const StageLayer* stage = scene->screen<StageLayer>();
        w.Int(stage ? stage->getCurGameMode() : 0);
        w.Key("levelWorld");
        const LevelLayer* level = scene->screen<LevelLayer>();
        w.Int(level ? level->getCurGameStage() : 0);
        writeLevel(w, scene->screen<GameLayer>());
        writeKeys(w, scene);
    }
    w.EndObject();
    return out.GetString();
}

void install() {
    tw::setStateProvider("game", [] { return toJson(BRIXBaseScene::current()); });
    tw::setStateProvider("haptics", [] { return tw::Haptics::stateJson(); });
}

} // namespace gamestate
