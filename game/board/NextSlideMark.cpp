#include "game/board/NextSlideMark.h"

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using namespace tw;
using namespace tw::core;

namespace {
constexpr float kPopFrom = 0.6f;
constexpr float kPopSeconds = 0.18f;

// The picture points right; rotations are clockwise on the screen (y up), rows grow downwards.
float degreesFor(EnumDirection d) {
    switch (d) {
    case DirLeft:
        return 180.0f;
    case DirRight:
        return 0.0f;
    case DirUp:
        return -90.0f;
    case DirDown:
        return 90.0f;
    }
    return 0.0f;
}

Vec2 leadFor(EnumDirection d) {
    const Vec2 side[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    return isDirection(d) ? side[d] * NextSlideMark::kLead : Vec2();
}
} // namespace

NextSlideMark* NextSlideMark::create() {
    return createObject<NextSlideMark>();
}

bool NextSlideMark::init() {
    if (!Node::init()) return false;
    arrow = Sprite::createWithSpriteFrameName(kFrame);
    if (!arrow) return false;
    addChild(arrow);
    setName("next_slide");
    setVisible(false);
    return true;
}

void NextSlideMark::point(int cellArg, EnumDirection d, const Vec2& tileCentre, int left) {
    const bool moved = !isVisible() || cellArg != cell || d != dir;
    cell = cellArg;
    dir = d;
    remaining = left;
    setPosition(tileCentre + leadFor(d));
    arrow->setRotation(degreesFor(d));
    setVisible(true);
    if (!moved) return;
    stopAllActions(); // the only action is the pop
    if (Director::getInstance()->prefersReducedMotion()) {
        setScale(1.0f);
        return;
    }
    setScale(kPopFrom);
    if (Action* pop = EaseBackOut::create(ScaleTo::create(kPopSeconds, 1.0f))) runAction(pop);
}
