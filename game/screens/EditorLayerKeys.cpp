// Keyboard play in the editor: the arrows move a ring between the cells, Enter cycles the
// ringed cell's tile, Space turns it, H fixes or frees it, U or Ctrl+Z undoes; Tab rings
// the buttons as on every screen (Enter then presses the ringed one) and Esc goes back.
#include "engine/events/Keyboard.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/board/TileSprite.h"
#include "game/screens/EditorLayer.h"
#include "game/screens/FocusRing.h"

using namespace tw;
using namespace tw::core;

namespace {
constexpr int kCursorZ = 5;
constexpr float kCursorOverhang = 8.0f;
const Color3B kCursorColor{255, 214, 90};

int stepped(int cell, KeyCode code) {
    int i = cellColumn(cell), j = cellRow(cell);
    switch (code) {
    case KeyCode::Left:
        i = std::max(0, i - 1);
        break;
    case KeyCode::Right:
        i = std::min(kGridSize - 1, i + 1);
        break;
    case KeyCode::Up:
        j = std::max(0, j - 1);
        break;
    default:
        j = std::min(kGridSize - 1, j + 1);
        break;
    }
    return cellNumber(i, j);
}
} // namespace

bool EditorLayer::onKey(const KeyPress& press) {
    const KeyCode code = press.code;
    const bool arrow = code == KeyCode::Left || code == KeyCode::Right || code == KeyCode::Up ||
                       code == KeyCode::Down;
    if (arrow) {
        clearFocus();
        const bool first = cursorMark == nullptr;
        if (first && board) {
            const float side = TileSprite::getTileWidth() + kCursorOverhang;
            cursorMark = screen::makeRing(Size(side, side), 6.0f, 18.0f);
            if (cursorMark) {
                cursorMark->setColor(kCursorColor);
                board->addChild(cursorMark, kCursorZ, "key_cursor");
            }
        }
        // The first arrow shows the ring where it is; the next ones move it.
        select(first ? selected : stepped(selected, code));
        return true;
    }
    if ((code == KeyCode::U && !press.ctrl) || (code == KeyCode::Z && press.ctrl && !press.shift)) {
        if (edit.undo()) refresh();
        return true;
    }
    if (isFocusShown() || code == KeyCode::Tab || code == KeyCode::Escape) return focusKey(press);
    switch (code) {
    case KeyCode::Enter:
        edit.cycle(selected);
        refresh();
        return true;
    case KeyCode::Space:
        if (edit.turn(selected)) refresh();
        return true;
    case KeyCode::H:
        if (edit.toggleFixed(selected)) refresh();
        return true;
    default:
        return false;
    }
}
