// The settings screen: its switches and the ways in and out. The reset's two steps are in
// SettingsReset.cpp, the credits in SettingsCredits.cpp.
#include "game/screens/SettingsLayer.h"

#include "engine/base/StateProviders.h"
#include "engine/events/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/StatsLayer.h"
#include "game/services/Announcer.h"
#include "game/services/Haptics.h"
#include "game/services/PlayerSettings.h"
#include "game/services/SoundManager.h"

#include <string>

#ifndef TW_GAME_VERSION
#error "the build stamps the game's version (TW_GAME_VERSION)"
#endif

using namespace tw;

namespace {
enum SettingsTag {
    kBack = 8001,
    kMusicOn = 8002,
    kMusicOff = 8003,
    kSoundOn = 8004,
    kSoundOff = 8005,
    kMotion = 8006,
    kVibration = 8007,
    kCredits = 8008,
    kReset = 8009,
    kKeep = 8010,
    kConfirm = 8011,
    kStats = 8012,
};
void setText(Node* label, const std::string& s) {
    if (auto* text = dynamic_cast<ui::Text*>(label)) text->setString(s);
}

// A switch row's picture: the "on" picture over the "off" one while the choice is on.
void showSwitch(Node* row, bool on) {
    if (row) screen::setVisible(row->getChildByPath("btn_switch/on"), on);
}
} // namespace

const char* SettingsLayer::version() {
    return TW_GAME_VERSION;
}

namespace {
// The screen whose state the dump shows: a main scene built anew (tests) replaces it, and the
// old screen's end must not take the new one's away.
const SettingsLayer* stateOwner = nullptr;
} // namespace

SettingsLayer::~SettingsLayer() {
    if (stateOwner != this) return;
    stateOwner = nullptr;
    tw::setStateProvider("settings", nullptr);
}

void SettingsLayer::initial() {
    if (!rootNode) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    auto* backButton = screen::wireButton(rootNode, "btn_back", kBack, handler);
    mainView = screen::find(rootNode, "main");
    confirmView = screen::find(rootNode, "confirm");
    creditsView = screen::find(rootNode, "credits");
    title = screen::find(rootNode, "title");
    switches.wire(mainView, {kMusicOn, kMusicOff, kSoundOn, kSoundOff}, handler);
    motionRow = screen::find(mainView, "row_motion");
    vibrationRow = screen::find(mainView, "row_vibration");
    screen::wireButton(motionRow, "btn_switch", kMotion, handler);
    screen::wireButton(vibrationRow, "btn_switch", kVibration, handler);
    screen::wireButton(mainView, "btn_credits", kCredits, handler);
    screen::wireButton(mainView, "btn_stats", kStats, handler);
    screen::wireButton(mainView, "btn_reset", kReset, handler);
    note = screen::find(mainView, "txt_note");
    confirmDialog = screen::find(confirmView, "dialog");
    screen::wireButton(confirmDialog, "btn_keep", kKeep, handler);
    screen::wireButton(confirmDialog, "btn_confirm", kConfirm, handler);
    setText(screen::find(mainView, "txt_version"), std::string("Version ") + version());

    screen::pinTopBar(fit, rootNode, backButton, nullptr);
    fit.cover(screen::find(rootNode, "dim"), screen::kDimMargin);
    layoutToWindow();
    installState();
}

void SettingsLayer::layoutToWindow() {
    fit.apply(rootNode);
    fitCredits();
}

void SettingsLayer::enter() {
    enterFrom(From::Home);
}

void SettingsLayer::enterFrom(From origin) {
    from = origin;
    BRIXLayerBase::enter();
    setText(note, "");
    show(View::Main);
}

void SettingsLayer::exit() {
    BRIXLayerBase::exit();
}

// Where settings were opened from is shown again as it was left: home entered anew (its
// switches read again), the pause dialog still up over the held game with its check marks
// brought in step.
void SettingsLayer::back() {
    exit();
    if (from == From::Pause && pauseLayer) {
        pauseLayer->refreshCheckmarks();
    } else if (homeLayer) {
        homeLayer->enter();
    }
}

void SettingsLayer::show(View next) {
    view = next;
    clearFocus(); // a ring on a button of the view left behind would stay on it
    screen::setVisible(mainView, view == View::Main);
    screen::setVisible(confirmView, view == View::Confirm);
    screen::setVisible(creditsView, view == View::Credits);
    setText(title, view == View::Credits ? "CREDITS" : "SETTINGS");
    if (view == View::Main) refresh();
    if (view == View::Confirm) {
        screen::popIn(confirmDialog);
        Announcer::get().say("Reset progress? Stars, levels, rubies, statistics, the days solved, "
                             "your own boards and these settings go back to a new player's. Keep, "
                             "or reset.");
    }
    if (view == View::Credits) Announcer::get().say("Credits and licence notices");
}

void SettingsLayer::refresh() {
    switches.refresh();
    refreshMotion();
    refreshVibration();
}

void SettingsLayer::refreshMotion() {
    showSwitch(motionRow, PlayerSettings::reducedMotion());
    if (!motionRow) return;
    const char* detail = PlayerSettings::hasReducedMotionChoice()
                             ? "Your choice"
                             : (PlayerSettings::systemReducedMotion() ? "As your system asks: on"
                                                                      : "As your system asks: off");
    setText(motionRow->getChildByName("txt_detail"), detail);
}

void SettingsLayer::refreshVibration() {
    // Where nothing can vibrate the row stays out of sight (it is the last of the switch rows,
    // so no gap opens between them).
    screen::setVisible(vibrationRow, tw::Haptics::available());
    showSwitch(vibrationRow, tw::Haptics::enabled());
}

void SettingsLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    SoundManager* sound = SoundManager::getInstance();
    switch (screen::pressedTag(sender, type)) {
    case kBack:
        if (view == View::Main)
            back();
        else
            show(View::Main);
        break;
    case kMusicOn:
    case kMusicOff: {
        const bool ringed = getFocusedButton() == sender;
        sound->setMusicSwitch(!sound->isMusicOpened());
        refresh();
        // The pressed picture gives way to its pair: a keyboard player's ring goes with it.
        if (ringed) focusOn(sound->isMusicOpened() ? switches.musicOn : switches.musicOff);
        break;
    }
    case kSoundOn:
    case kSoundOff: {
        const bool ringed = getFocusedButton() == sender;
        sound->setSoundSwitch(!sound->isSoundOpened());
        refresh();
        if (ringed) focusOn(sound->isSoundOpened() ? switches.soundOn : switches.soundOff);
        break;
    }
    case kMotion:
        PlayerSettings::setReducedMotion(!PlayerSettings::reducedMotion());
        refreshMotion();
        break;
    case kVibration:
        tw::Haptics::setEnabled(!tw::Haptics::enabled());
        refreshVibration();
        break;
    case kCredits:
        openCredits();
        break;
    case kStats:
        if (statsLayer) statsLayer->enter(); // over these settings, which its back uncovers
        break;
    case kReset:
        askReset();
        break;
    case kKeep:
        show(View::Main);
        break;
    case kConfirm:
        confirmReset();
        break;
    default:
        break;
    }
}

bool SettingsLayer::onKey(const KeyPress& press) {
    if (view == View::Credits && (press.code == KeyCode::Up || press.code == KeyCode::Down)) {
        scrollCredits(press.code == KeyCode::Down ? 1 : -1);
        return true;
    }
    // The arrows walk the ring as Tab and Shift+Tab do: a short list, read top to bottom.
    const bool back = press.code == KeyCode::Up || press.code == KeyCode::Left;
    if (back || press.code == KeyCode::Down || press.code == KeyCode::Right) {
        KeyPress tab = press;
        tab.code = KeyCode::Tab;
        tab.shift = back;
        return focusKey(tab);
    }
    // Esc presses the header's back button, which leaves the credits or the question first.
    return focusKey(press);
}

void SettingsLayer::installState() {
    stateOwner = this;
    tw::setStateProvider("settings", [this] {
        const char* views[] = {"main", "confirm", "credits"};
        std::string s = "{\"view\":\"";
        s += views[int(view)];
        s += "\",\"from\":\"";
        s += from == From::Home ? "home" : "pause";
        s += "\",\"reducedMotion\":";
        s += PlayerSettings::reducedMotion() ? "true" : "false";
        s += ",\"reducedMotionChosen\":";
        s += PlayerSettings::hasReducedMotionChoice() ? "true" : "false";
        s += ",\"systemReducedMotion\":";
        s += PlayerSettings::systemReducedMotion() ? "true" : "false";
        s += ",\"creditsBlocks\":" + std::to_string(creditsBlocks);
        s += ",\"creditsAtTop\":";
        s += creditsAtTop() ? "true" : "false";
        s += ",\"version\":\"" + std::string(version()) + "\"}";
        return s;
    });
}
