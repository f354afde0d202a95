// The focus ring: keyboard players reach every button a finger would, Tab by Tab.
#include "engine/events/Keyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/screens/BRIXLayerBase.h"
#include "game/screens/FocusRing.h"

#include <algorithm>
#include <cmath>

using namespace tw;

namespace {

// Drawing order of the ring among the button's children: 1000 puts it over any child with a lower
// value, so a button's picture parts and labels do not cover it.
constexpr int kRingZ = 1000;
constexpr float kRingMargin = 10.0f; // around the button's box
const Color3B kRingColor{255, 214, 90};

// Walks the tree depth first and adds to `out` without clearing it. A hidden node ends the walk
// for its whole branch, so a button under a hidden panel is left out even when its own flag says
// visible. A button with touch switched off is not listed, but its children are still searched.
void collect(Node* node, std::vector<ui::Button*>& out) {
    if (!node || !node->isVisible()) return;
    if (auto* b = dynamic_cast<ui::Button*>(node); b && b->isTouchEnabled()) out.push_back(b);
    for (Node* child : node->getChildren())
        collect(child, out);
}

// Judges by the button's centre, edges included: a button partly past the window's edge still
// counts while its middle is inside.
bool onScreen(const ui::Button* b, const Size& win) {
    const Vec2 p = b->convertToWorldSpace(
        Vec2(b->getContentSize().width * 0.5f, b->getContentSize().height * 0.5f));
    return p.x >= 0 && p.y >= 0 && p.x <= win.width && p.y <= win.height;
}

Vec2 centreOf(const ui::Button* b) {
    return b->convertToWorldSpace(
        Vec2(b->getContentSize().width * 0.5f, b->getContentSize().height * 0.5f));
}

} // namespace

BRIXLayerBase::~BRIXLayerBase() {
    clearFocus();
}

std::vector<ui::Button*> BRIXLayerBase::focusableButtons() const {
    std::vector<ui::Button*> all;
    collect(rootNode, all);
    const Size win = Director::getInstance()->getWinSize();
    std::vector<ui::Button*> shown;
    for (ui::Button* b : all)
        if (onScreen(b, win)) shown.push_back(b);
    // Reading order: rows from the top (buttons within 20 points count as one row), then
    // left to right.
    std::stable_sort(shown.begin(), shown.end(), [](const ui::Button* a, const ui::Button* b) {
        // Heights 300 and 285 differ by 15, so x decides; 300 and 270 differ by 30, so the higher
        // one comes first.
        const Vec2 pa = centreOf(a), pb = centreOf(b);
        if (std::fabs(pa.y - pb.y) > 20.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return shown;
}

// The stored pointer is only compared with a fresh list, not followed, so a button that has since
// been hidden, disabled or moved off the window reads as no focus.
ui::Button* BRIXLayerBase::getFocusedButton() const {
    if (!focused || !rootNode) return nullptr;
    const std::vector<ui::Button*> buttons = focusableButtons();
    return std::find(buttons.begin(), buttons.end(), focused) != buttons.end() ? focused : nullptr;
}

void BRIXLayerBase::clearFocus() {
    // The reference taken in focusOn keeps the ring alive even if it has already lost its parent;
    // it is given back here, once, and the pointer nulled so that a second call does nothing.
    if (focusRing) {
        if (focusRing->getParent()) focusRing->removeFromParent();
        focusRing->release();
        focusRing = nullptr;
    }
    focused = nullptr;
}

void BRIXLayerBase::moveFocus(int step) {
    const std::vector<ui::Button*> buttons = focusableButtons();
    // Read before clearFocus, which forgets the focused button.
    ui::Button* current = getFocusedButton();
    clearFocus();
    if (buttons.empty()) return;
    const auto at = std::find(buttons.begin(), buttons.end(), current);
    const int n = int(buttons.size());
    // With five buttons, a step of -1 from 0 gives (0 - 1 + 5) % 5 = 4, and +1 from 4 gives 10 % 5
    // = 0. Without a current button, forward starts at the first and backward at the last.
    int index =
        at == buttons.end() ? (step > 0 ? 0 : n - 1) : (int(at - buttons.begin()) + step + n) % n;
    focusOn(buttons[size_t(index)]);
}

void BRIXLayerBase::focusOn(ui::Button* button) {
    clearFocus();
    if (!button) return;
    focused = button;
    const Size s = focused->getContentSize();
    focusRing = screen::makeRing(Size(s.width + 2 * kRingMargin, s.height + 2 * kRingMargin), 5.0f,
                                 std::min(s.width, s.height) * 0.3f);
    if (!focusRing) return;
    focusRing->retain();
    focusRing->setColor(kRingColor);
    focusRing->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
    // As the button's child the ring follows its position and scale; buttonWords skips a child of
    // this name.
    focused->addChild(focusRing, kRingZ, "focus_ring");
    if (focusedHook()) focusedHook()(*focused);
}

// True means the key was used up. Enter and Space with nothing ringed return false, which leaves
// them to the caller.
bool BRIXLayerBase::focusKey(const KeyPress& press) {
    switch (press.code) {
    case KeyCode::Tab:
        moveFocus(press.shift ? -1 : 1);
        return true;
    case KeyCode::Enter:
    case KeyCode::Space:
        if (ui::Button* b = getFocusedButton()) {
            b->pressByKey();
            return true;
        }
        return false;
    case KeyCode::Escape:
        // The first match in reading order is pressed, and only if a player could reach it, since
        // the list holds just visible, enabled buttons on the window.
        for (ui::Button* b : focusableButtons()) {
            if (b->getName() == "btn_back" || b->getName() == "btn_close") {
                b->pressByKey();
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}
