// Keyboard play on the game screen. The keys reach the same rules as a finger: a slide goes
// through the board's one commit (and so counts, sounds and checks the track as a drag
// does), and the footer's keys press the footer's buttons.
#include "engine/events/Keyboard.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/board/TileMatrix.h"
#include "game/screens/FocusRing.h"
#include "game/screens/GameLayer.h"
#include "game/screens/GameSpeech.h"

using namespace tw;

namespace {
constexpr int kCursorZ = 2;             // over the tiles, under the hint's overlay
constexpr float kCursorOverhang = 8.0f; // the ring's box around a tile's
constexpr float kCursorLine = 6.0f;
constexpr float kCursorCorner = 18.0f;
const Color3B kCursorColor{255, 214, 90};
const Color3B kPickedColor{120, 240, 140};

tw::core::EnumDirection arrowDirection(KeyCode code) {
    switch (code) {
    case KeyCode::Left:
        return tw::core::DirLeft;
    case KeyCode::Right:
        return tw::core::DirRight;
    case KeyCode::Up:
        return tw::core::DirUp;
    default:
        return tw::core::DirDown;
    }
}

bool isArrow(KeyCode code) {
    return code == KeyCode::Left || code == KeyCode::Right || code == KeyCode::Up ||
           code == KeyCode::Down;
}
} // namespace

void GameLayer::resetCursor() {
    cursorI = 0;
    cursorJ = 0;
    tilePicked = false;
    if (!tileMatrix) return;
    // The cursor starts on the first tile that can move, so the first Enter picks something.
    for (int cell = 0; cell < tw::core::kCellCount; ++cell) {
        const int i = tw::core::cellColumn(cell), j = tw::core::cellRow(cell);
        const TileSprite* t = tileMatrix->getTile(i, j);
        if (t && !t->isTileFix()) {
            cursorI = i;
            cursorJ = j;
            return;
        }
    }
}

void GameLayer::placeCursorMark() {
    if (!tileMatrix) return;
    if (!cursorMark) {
        const float side = TileSprite::getTileWidth() + kCursorOverhang;
        cursorMark = screen::makeRing(Size(side, side), kCursorLine, kCursorCorner);
        if (!cursorMark) return;
        tileMatrix->addChild(cursorMark, kCursorZ, "key_cursor");
    }
    cursorMark->setPosition(tileMatrix->getPosByIndex(cursorI, cursorJ));
    // A picked tile's ring turns green and stands out a little: the next arrow slides it.
    cursorMark->setColor(tilePicked ? kPickedColor : kCursorColor);
}

bool GameLayer::onKey(const KeyPress& press) {
    if (!active) return false;
    const KeyCode code = press.code;
    // Tab walks the screen's buttons; Enter then presses the ringed one.
    if (code == KeyCode::Tab ||
        ((code == KeyCode::Enter || code == KeyCode::Space) && isFocusShown()))
        return focusKey(press);
    auto pressButton = [this](ui::Button* b) {
        if (b && b->isTouchEnabled()) dealBtnClick(b, screen::TouchType::BEGAN);
    };
    if (code == KeyCode::Escape) {
        dealBtnClick(screen::find(rootNode, "footer/btn_pause"), screen::TouchType::BEGAN);
        return true;
    }
    if (code == KeyCode::H) {
        dealBtnClick(screen::find(rootNode, "footer/btn_hitn"), screen::TouchType::BEGAN);
        return true;
    }
    const bool redo =
        (press.ctrl && code == KeyCode::Y) || (press.ctrl && press.shift && code == KeyCode::Z);
    if (redo) {
        pressButton(redoButton);
        return true;
    }
    if (code == KeyCode::U || (press.ctrl && code == KeyCode::Z)) {
        pressButton(undoButton);
        return true;
    }
    if (!tileMatrix || !takesBoardTouches()) return false;
    clearFocus(); // back on the board
    if (code == KeyCode::Enter || code == KeyCode::Space) {
        const TileSprite* t = tileMatrix->getTile(cursorI, cursorJ);
        tilePicked = !tilePicked && t && !t->isTileFix();
    } else if (isArrow(code)) {
        const tw::core::EnumDirection d = arrowDirection(code);
        // The cursor stops at the edge; a picked tile tries the way the arrow points, and a
        // refused slide keeps it picked.
        const int next = tw::core::step(tw::core::cellNumber(cursorI, cursorJ), d);
        // A picked tile's try at the edge is a refused slide too, which the board answers.
        const bool moves =
            tilePicked ? tileMatrix->slideTile(cursorI, cursorJ, d) : next != tw::core::kNoCell;
        if (moves) {
            cursorI = tw::core::cellColumn(next);
            cursorJ = tw::core::cellRow(next);
            tilePicked = false;
        }
    } else {
        return false;
    }
    placeCursorMark();
    gamespeech::sayCursor(*tileMatrix, cursorI, cursorJ, tilePicked);
    return true;
}
