#include "game/screens/HomeLayer.h"

#include "engine/events/Keyboard.h"
#include "engine/ui/Button.h"
#include "game/host/AdLayer.h"
#include "game/screens/EditorLayer.h"
#include "game/screens/SettingsLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/StageLayer.h"
#include "game/services/SoundManager.h"

using namespace tw;

namespace {
enum HomeTag {
    kPlay = 1001,
    kStarMode = 1002,
    kClassMode = 1003,
    kMusicOn = 1004,
    kMusicOff = 1005,
    kSoundOn = 1006,
    kSoundOff = 1007,
    kShop = 1008,
    kEditor = 1009,
    kSettings = 1010,
};
}

void HomeLayer::initial() {
    if (!rootNode) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    screen::wireButton(rootNode, "btn_play", kPlay, handler);
    auto* starMode = screen::wireButton(rootNode, "btn_starmode", kStarMode, handler);
    auto* classMode = screen::wireButton(rootNode, "btn_classmode", kClassMode, handler);
    auto* shop = screen::wireButton(rootNode, "btn_shop", kShop, handler);
    screen::wireButton(rootNode, "editor_door/btn_editor", kEditor, handler);
    screen::wireButton(rootNode, "btn_settings", kSettings, handler);
    switches.wire(rootNode, {kMusicOn, kMusicOff, kSoundOn, kSoundOff}, handler);
    // The two mode buttons are kept in the layout but never offered.
    screen::setVisible(starMode, false);
    screen::setVisible(classMode, false);
    wireOffers();

    fit.stretch(screen::find(rootNode, "bg"));
    fit.pin(shop, screen::Edge::Top, +1); // the shop pill sits in the window's top corner
    // The editor's door sits in the other top corner.
    fit.pin(screen::find(rootNode, "editor_door"), screen::Edge::Top, -1);
    layoutToWindow();
}

void HomeLayer::layoutToWindow() {
    fit.apply(rootNode);
}

void HomeLayer::enter() {
    BRIXLayerBase::enter();
    switches.refresh();
    refreshOffers();
}

bool HomeLayer::onKey(const KeyPress& press) {
    if (focusKey(press)) return true;
    if (press.code != KeyCode::Enter && press.code != KeyCode::Space) return false;
    if (auto* play = dynamic_cast<ui::Button*>(screen::find(rootNode, "btn_play")))
        play->pressByKey();
    return true;
}

void HomeLayer::exit() {
    BRIXLayerBase::exit();
}

void HomeLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    const int tag = screen::pressedTag(sender, type);
    SoundManager* sound = SoundManager::getInstance();
    switch (tag) {
    case kPlay:
    case kStarMode:
    case kClassMode:
        exit();
        if (stageLayer) {
            stageLayer->enter(tag == kClassMode ? GameMode(1) : GameMode(0));
            AdLayer::showIntersAd();
        }
        break;
    case kMusicOn:
        sound->setMusicSwitch(false);
        switches.refresh();
        break;
    case kMusicOff:
        sound->setMusicSwitch(true);
        switches.refresh();
        break;
    case kSoundOn:
        sound->setSoundSwitch(false);
        switches.refresh();
        break;
    case kSoundOff:
        sound->setSoundSwitch(true);
        switches.refresh();
        break;
    case kShop:
        if (shopLayer) shopLayer->enter();
        break;
    case kEditor:
        exit();
        if (editorLayer) editorLayer->enter();
        break;
    case kSettings:
        exit();
        if (settingsLayer) settingsLayer->enterFrom(SettingsLayer::From::Home);
        break;
    default:
        break;
    }
}
