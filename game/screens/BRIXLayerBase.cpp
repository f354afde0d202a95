#include "game/screens/BRIXLayerBase.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using namespace tw;

namespace {
std::function<void(const BRIXLayerBase&)>& enteredHook() {
    static std::function<void(const BRIXLayerBase&)> hook;
    return hook;
}
} // namespace

void BRIXLayerBase::setEnteredHook(std::function<void(const BRIXLayerBase&)> hook) {
    enteredHook() = std::move(hook);
}

std::function<void(const tw::ui::Button&)>& BRIXLayerBase::focusedHook() {
    static std::function<void(const tw::ui::Button&)> hook;
    return hook;
}

void BRIXLayerBase::setFocusedHook(std::function<void(const tw::ui::Button&)> hook) {
    focusedHook() = std::move(hook);
}

void BRIXLayerBase::enter() {
    if (!rootNode) return;
    enterPlace();
    active = true;
    if (enteredHook()) enteredHook()(*this);
}

void BRIXLayerBase::exit() {
    clearFocus();
    if (!rootNode) return;
    exitPlace();
    active = false;
}

void BRIXLayerBase::enterPlace() {
    const Size win = Director::getInstance()->getWinSize();
    // Layout roots may be exported with their anchor ignored; centring needs it honoured.
    rootNode->setIgnoreAnchorPointForPosition(false);
    rootNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    rootNode->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
}

void BRIXLayerBase::exitPlace() {
    const Size win = Director::getInstance()->getWinSize();
    rootNode->setPosition(Vec2(win.width + win.width, -win.height));
}

void BRIXLayerBase::onTouchBegin(const Vec2&) {}
void BRIXLayerBase::onTouchMove(const Vec2&) {}
void BRIXLayerBase::onTouchEnd(const Vec2&) {}

void BRIXLayerBase::relayout() {
    if (!rootNode) return;
    if (rootNode->getNumberOfRunningActions() == 0) {
        if (active)
            enterPlace();
        else
            exitPlace();
    }
    layoutToWindow();
}

void BRIXLayerBase::registerLayer(Node* node) {
    rootNode = node;
    initial();
}
