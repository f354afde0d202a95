#include "game/screens/OverLayer.h"

#include "engine/actions/Action.h"
#include "engine/events/Keyboard.h"
#include "engine/ui/Button.h"
#include "game/host/AdLayer.h"
#include "engine/ui/Text.h"
#include "game/screens/GameLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/services/SoundManager.h"

using namespace tw;

namespace {
enum OverTag { kMenu = 7001, kRestart = 7002, kNext = 7003 };
constexpr float kStarDrop = 0.6f; // seconds per star landing
} // namespace

void OverLayer::initial() {
    if (!rootNode) return;
    dialog = screen::find(rootNode, "dialog");
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    screen::wireButton(dialog, "btn_menu", kMenu, handler);
    screen::wireButton(dialog, "btn_restart", kRestart, handler);
    nextButton = screen::wireButton(dialog, "btn_next", kNext, handler);
    levelLabel = screen::find(dialog, "dialog_header_2/Text_1");
    starTip = screen::find(dialog, "txt_tip");
    playScore.attach(dialog);
    const char* names[3] = {"star1", "star2", "star3"};
    for (int i = 0; i < 3; ++i)
        starIcons[i] = screen::find(dialog, names[i]);
    // The dimming layer covers any window; parked with the root it stays out of sight.
    fit.cover(screen::find(rootNode, "dim"), screen::kDimMargin);
    layoutToWindow();
}

void OverLayer::layoutToWindow() {
    fit.apply(rootNode);
}

void OverLayer::enter(GameStage stage, int levelIdArg, int level, int stars) {
    puzzleResult = false;
    screen::setVisible(nextButton, true);
    screen::setNumber(levelLabel, "LEVEL %d", level);
    curGameStage = stage;
    curLevel = level;
    levelId = levelIdArg;
    showResult(stars);
}

void OverLayer::enterPuzzle(int stars) {
    puzzleResult = true;
    screen::setVisible(nextButton, false);
    if (auto* label = dynamic_cast<ui::Text*>(levelLabel)) label->setString("PUZZLE");
    showResult(stars);
}

void OverLayer::showResult(int stars) {
    BRIXLayerBase::enter();
    playScore.hide();
    starNum = stars;
    // The tip is for a player who left a star behind; with all three it only gets in the way.
    screen::setVisible(starTip, stars < 3);
    SoundManager::getInstance()->playSound("win.mp3");
    // The result was saved by the game screen as the level finished (saveLevelCompletion),
    // before the player picks a way on, so every way keeps it.
    for (Node* icon : starIcons)
        screen::setVisible(icon, false);
    screen::popIn(dialog, [this] { playStarEffect(); });
}

void OverLayer::exit() {
    BRIXLayerBase::exit();
    playScore.hide();
    for (Node* icon : starIcons) {
        if (!icon) continue;
        icon->stopAllActions();
        icon->setVisible(false);
    }
}

void OverLayer::playStarEffect() {
    for (Node* icon : starIcons)
        screen::setVisible(icon, false);
    if (starNum < 1 || starNum > 3) return;
    for (int i = 0; i < starNum; ++i) {
        Node* icon = starIcons[i];
        if (!icon) continue;
        auto* drop = EaseSineIn::create(ScaleTo::create(kStarDrop, 1.0f));
        if (i == 0) {
            icon->setScale(3.0f);
            icon->setVisible(true);
            icon->runAction(drop);
        } else {
            icon->runAction(Sequence::create(DelayTime::create(kStarDrop * i),
                                             CallFunc::create([icon] {
                                                 icon->setScale(3.0f);
                                                 icon->setVisible(true);
                                             }),
                                             drop));
        }
    }
}

void OverLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    const int tag = screen::pressedTag(sender, type);
    if (tag < 0 || !gameLayer) return;
    switch (tag) {
    case kMenu:
        exit();
        gameLayer->exit();
        if (puzzleResult) {
            if (homeLayer) homeLayer->enter();
        } else if (levelLayer) {
            levelLayer->enter(curGameStage);
        }
        break;
    case kRestart:
        exit();
        if (puzzleResult)
            gameLayer->replay();
        else
            gameLayer->enter(curGameStage, levelId, curLevel);
        AdLayer::showIntersAd();
        break;
    case kNext: {
        if (puzzleResult) break; // hidden: a board from a code has no next level
        exit();
        // Not checked against the unlocks: finishing this level has just opened it.
        const tw::core::LevelRef next = tw::core::nextLevel({curGameStage, curLevel});
        gameLayer->enter(next.world, tw::core::overallNumber(next), next.number);
        AdLayer::showIntersAd();
        break;
    }
    default:
        break;
    }
}

bool OverLayer::onKey(const tw::KeyPress& press) {
    if (press.code == tw::KeyCode::Tab ||
        ((press.code == tw::KeyCode::Enter || press.code == tw::KeyCode::Space) && isFocusShown()))
        return focusKey(press);
    // Enter goes on to the next level, the dialog's default; Esc back to the level list.
    const char* name = press.code == tw::KeyCode::Enter
                           ? (puzzleResult ? "dialog/btn_restart" : "dialog/btn_next")
                       : press.code == tw::KeyCode::Escape ? "dialog/btn_menu"
                                                           : nullptr;
    if (!name) return false;
    if (tw::Node* b = screen::find(rootNode, name)) {
        dealBtnClick(b, screen::TouchType::BEGAN);
        dealBtnClick(b, screen::TouchType::ENDED); // the press look ends with the key
    }
    return true;
}
