#include "game/screens/PauseLayer.h"

#include "engine/events/Keyboard.h"
#include "engine/ui/Button.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/SettingsLayer.h"
#include "game/services/SoundManager.h"

using namespace tw;

namespace {
enum PauseTag { kMusic = 6001, kSound = 6002, kContinue = 6003, kToMenu = 6004, kToHome = 6005 };
}

void PauseLayer::initial() {
    if (!rootNode) return;
    dialog = screen::find(rootNode, "dialog");
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    auto* music = screen::wireButton(dialog, "btn_music", kMusic, handler);
    auto* sound = screen::wireButton(dialog, "btn_sound", kSound, handler);
    screen::wireButton(dialog, "btn_continue", kContinue, handler);
    screen::wireButton(dialog, "btn_tomenu", kToMenu, handler);
    screen::wireButton(dialog, "btn_tohome", kToHome, handler);
    screen::wireButton(dialog, "settings_door/btn_settings", kSettingsTag, handler);
    musicCheckmark = screen::find(music, "checkmark");
    soundCheckmark = screen::find(sound, "checkmark");
    addShareControl(handler);
    // The dimming layer covers any window; parked with the root it stays out of sight.
    fit.cover(screen::find(rootNode, "dim"), screen::kDimMargin);
    layoutToWindow();
}

void PauseLayer::layoutToWindow() {
    fit.apply(rootNode);
}

// The level beneath stands still while the dialog is up; every way out lets it go again,
// and the ways to another screen then abandon it (GameLayer::exit).
void PauseLayer::enter() {
    BRIXLayerBase::enter();
    if (gameLayer) gameLayer->holdBoard(true);
    refreshCheckmarks();
    screen::setVisible(shareLabel, false);
    screen::popIn(dialog);
}

void PauseLayer::exit() {
    BRIXLayerBase::exit();
    if (gameLayer) gameLayer->holdBoard(false);
}

void PauseLayer::refreshCheckmarks() {
    SoundManager* sound = SoundManager::getInstance();
    screen::setVisible(musicCheckmark, sound->isMusicOpened());
    screen::setVisible(soundCheckmark, sound->isSoundOpened());
}

void PauseLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    const int tag = screen::pressedTag(sender, type);
    SoundManager* sound = SoundManager::getInstance();
    switch (tag) {
    case kMusic:
        sound->setMusicSwitch(!sound->isMusicOpened());
        refreshCheckmarks();
        break;
    case kSound:
        sound->setSoundSwitch(!sound->isSoundOpened());
        refreshCheckmarks();
        break;
    case kContinue:
        exit();
        break;
    case kToMenu:
        exit();
        if (gameLayer) {
            gameLayer->exit();
            if (levelLayer) levelLayer->enter(gameLayer->getCurGameStage());
        }
        break;
    case kToHome:
        exit();
        if (gameLayer) gameLayer->exit();
        if (homeLayer) homeLayer->enter();
        break;
    case kShareTag:
        shareBoard();
        break;
    case kSettingsTag:
        if (settingsLayer) settingsLayer->enterFrom(SettingsLayer::From::Pause);
        break;
    default:
        break;
    }
}

bool PauseLayer::onKey(const tw::KeyPress& press) {
    if (press.code == tw::KeyCode::Tab ||
        ((press.code == tw::KeyCode::Enter || press.code == tw::KeyCode::Space) && isFocusShown()))
        return focusKey(press);
    // Esc closes the dialog as its continue button does; Enter presses that default button.
    if (press.code != tw::KeyCode::Escape && press.code != tw::KeyCode::Enter) return false;
    if (tw::Node* b = screen::find(rootNode, "dialog/btn_continue")) {
        dealBtnClick(b, screen::TouchType::BEGAN);
        dealBtnClick(b, screen::TouchType::ENDED); // the press look ends with the key
    }
    return true;
}
