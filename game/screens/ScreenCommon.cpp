#include "game/screens/ScreenCommon.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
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

void stretchToWindow(Node* sprite) {
    if (!sprite) return;
    const Size win = winSize();
    const Size& size = sprite->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    sprite->setScaleX(win.width / size.width);
    sprite->setScaleY(win.height / size.height);
}

Node* find(Node* parent, const char* path) {
    if (!parent) return nullptr;
    Node* node = parent->getChildByPath(path);
    if (!node) log("layout '%s' has no child '%s'", parent->getName().c_str(), path);
    return node;
}

ui::Button* wireButton(Node* parent, const char* name, int tag, const ButtonHandler& handler) {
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
