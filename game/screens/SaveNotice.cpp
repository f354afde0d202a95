#include "game/screens/SaveNotice.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KvStore.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"

using namespace tw;

namespace {
constexpr float kLookEvery = 0.5f;   // s: the store is asked twice a second, not every frame
constexpr float kShownFor = 6.0f;    // s
constexpr float kBottomGap = 80;     // design units from the window's bottom to the centre
constexpr float kRibbonWiden = 1.2f; // room in its flat middle for the longer line
const char* const kRibbonFrame = "ui/ribbon.png";
bool gToldThisSession = false; // once a session, whichever main scene is up
} // namespace

SaveNotice* SaveNotice::create() {
    return createObject<SaveNotice>();
}

bool SaveNotice::init() {
    if (!Node::init()) return false;
    setName("save_notice");
    setVisible(false);
    // Changes are made on frames that run anyway (a touch, a dialog's motion), so looking on
    // those is soon enough, and the window's loop still sleeps while nothing moves.
    if (!gToldThisSession)
        Director::getInstance()->getScheduler()->scheduleOnFrames([this](float dt) { look(dt); },
                                                                  this, "lookAtSaves");
    return true;
}

// Two short lines: the ribbon's band holds no more.
const char* SaveNotice::message(SaveHold why) {
    switch (why) {
    case SaveHold::DiskFull:
        return "Progress cannot be saved yet: the disk is full.\nIt is kept while the game runs.";
    case SaveHold::Locked:
        return "Progress cannot be saved yet: the file is in use.\nIt is kept while the game "
               "runs.";
    case SaveHold::NoWritablePlace:
        return "Progress cannot be saved: no folder takes it.\nIt is kept while the game runs.";
    case SaveHold::Refused:
    case SaveHold::None:
        break;
    }
    return "Progress cannot be saved yet: the file refuses it.\nIt is kept while the game runs.";
}

void SaveNotice::look(float dt) {
    _sinceLook += dt;
    if (_sinceLook < kLookEvery) return;
    _sinceLook = 0;
    const SaveHold why = UserDefault::getInstance()->getSaveHold();
    if (why == SaveHold::None) return;
    unschedule("lookAtSaves");
    gToldThisSession = true;
    show(why);
}

void SaveNotice::show(SaveHold why) {
    log("SaveNotice: %s", message(why));
    if (!_ribbon) {
        Sprite* ribbon = Sprite::createWithSpriteFrameName(kRibbonFrame);
        Node* plate = ribbon ? static_cast<Node*>(ribbon) : Node::create();
        if (!plate) return;
        plate->setName("save_notice_plate");
        plate->setScaleX(kRibbonWiden);
        addChild(plate);
        auto* text = ui::Text::create(message(why), "fonts/Quicksand-Bold.ttf", 20);
        if (text) {
            text->setName("save_notice_text");
            text->setTextColor(Color4B{255, 255, 255, 255});
            text->enableShadow(Color4B{0, 0, 0, 140}, Vec2(0, -2));
            text->setTextHorizontalAlignment(ui::TextHAlignment::CENTER);
            addChild(text, 1);
        }
        _ribbon = plate;
    }
    place();
    setVisible(true);
    scheduleOnce([this](float) { setVisible(false); }, kShownFor, "hideSaveNotice");
}

// Near the bottom of whatever part of the design area the window shows.
void SaveNotice::place() {
    const Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    setPosition(Vec2(origin.x + visible.width / 2, origin.y + kBottomGap));
}
