/*
 * Gives the screens shared ways to look up widgets, wire buttons, react to presses and fill
 * labels. A screen finds its nodes and wires its buttons once, and each later touch passes through
 * pressedTag(), which turns it into a tag or -1. The helpers that take a node accept null, so a
 * missing widget costs only its own function.
 */
#include "game/screens/ScreenCommon.h"

#include "engine/actions/Action.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/host/AdLayer.h"
#include "game/services/SoundManager.h"

#include <cstdio>

using namespace tw;

namespace screen {

Size winSize() {
    return Director::getInstance()->getWinSize();
}

namespace {

// The backdrop's faint track lattice: one small picture repeated from the window's top-left
// corner over the stretched colour picture, at twice its size as the art is laid out. The
// colour holds no detail and stretches well; the lattice does not, so it is tiled instead.
constexpr const char* kPatternFrame = "ui/bg_pattern.png";
constexpr const char* kPatternNode = "bg_pattern";
constexpr float kPatternScale = 2;

// Rebuilds the lattice from scratch: the old node is removed by name first, so repeated layouts do
// not stack copies.
void tilePattern(Node* backdrop, const Size& win, float sx, float sy) {
    if (Node* old = backdrop->getChildByName(kPatternNode)) backdrop->removeChild(old);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!frames->hasSpriteFrame(kPatternFrame)) return;
    const Size cell =
        frames->getSpriteFrameByName(kPatternFrame)->getOriginalSize() * kPatternScale;
    // A cell without width or height would keep the loops below from ever advancing.
    if (cell.width <= 0 || cell.height <= 0) return;
    Node* tiles = Node::create();
    // Cancels the backdrop's own stretch: at sx = 2 the holder is scaled by 0.5, so its children
    // sit in window units and keep their proportions.
    tiles->setScaleX(1 / sx); // window units inside
    tiles->setScaleY(1 / sy);
    backdrop->addChild(tiles, 0, kPatternNode);
    // Rows start at the top edge and the last ones may overhang: a 720 wide window with 256 wide
    // cells gets columns at 0, 256 and 512.
    for (float top = win.height; top > 0; top -= cell.height)
        for (float left = 0; left < win.width; left += cell.width) {
            Sprite* tile = Sprite::createWithSpriteFrameName(kPatternFrame);
            tile->setAnchorPoint(Vec2(0, 1));
            tile->setPosition(Vec2(left, top));
            tile->setScale(kPatternScale);
            tiles->addChild(tile);
        }
}

} // namespace

void stretchToWindow(Node* sprite) {
    if (!sprite) return;
    const Size win = winSize();
    const Size& size = sprite->getContentSize();
    // Both sides are divisors below.
    if (size.width <= 0 || size.height <= 0) return;
    const float sx = win.width / size.width, sy = win.height / size.height;
    sprite->setScaleX(sx);
    sprite->setScaleY(sy);
    tilePattern(sprite, win, sx, sy);
}

Node* find(Node* parent, const char* path) {
    // A null parent returns without logging, so one missing node is reported once and not again
    // for each child sought under it.
    if (!parent) return nullptr;
    Node* node = parent->getChildByPath(path);
    if (!node) log("layout '%s' has no child '%s'", parent->getName().c_str(), path);
    return node;
}

ui::Button* wireButton(Node* parent, const char* name, int tag, const ButtonHandler& handler) {
    // The cast also gives null for a node that is not a button.
    auto* button = dynamic_cast<ui::Button*>(find(parent, name));
    if (!button) return nullptr;
    button->setTag(tag);
    button->addTouchEventListener(handler);
    return button;
}

void pressFeedback(Ref* sender, TouchType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    if (type == TouchType::BEGAN)
        node->setScale(0.8f);
    else if (type == TouchType::ENDED || type == TouchType::CANCELED)
        node->setScale(1.0f);
}

int pressedTag(Ref* sender, TouchType type) {
    pressFeedback(sender, type);
    // Buttons act on the press, not the release; the later events only restore the scale and
    // return -1.
    if (type != TouchType::BEGAN) return -1;
    SoundManager::getInstance()->playSound("button.mp3");
    auto* node = dynamic_cast<Node*>(sender);
    return node ? node->getTag() : -1;
}

void offerVideo() {
    if (AdLayer::hasAwardRedeo()) AdLayer::showAwardRedeo();
}

void popIn(Node* dialog, const std::function<void()>& after) {
    if (!dialog) return;
    dialog->setScale(0.0f);
    auto* grow = EaseBackOut::create(ScaleTo::create(0.3f, 1.0f));
    if (after)
        dialog->runAction(Sequence::create(grow, CallFunc::create(after)));
    else
        dialog->runAction(grow);
}

void setNumber(Node* label, const char* format, int value) {
    if (!label) return;
    char text[32];
    // Text is cut at 31 characters, and the format must take exactly one int.
    std::snprintf(text, sizeof text, format, value);
    if (auto* t = dynamic_cast<ui::Text*>(label))
        t->setString(text);
    else if (auto* a = dynamic_cast<ui::TextAtlas*>(label))
        a->setString(text);
}

void setVisible(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

} // namespace screen
