#include "game/screens/StageLayer.h"

#include "engine/actions/Action.h"
#include "engine/events/Keyboard.h"
#include "engine/ui/Button.h"
#include "game/host/AdLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/LevelLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/StatsLayer.h"
#include "game/services/SoundManager.h"
#include "game/services/XRDataUser.h"

#include <algorithm>
#include <string>

using namespace tw;

namespace {
enum StageTag {
    kBack = 2001,
    kShop = 2002,
    kStage1 = 2003,
    kStage4 = 2006,
    kStats = 2007,
    kFree = 3006
};
const char* const kStageButtons[4] = {"btn_stage1", "btn_stage2", "btn_stage3", "btn_stage4"};
} // namespace

void StageLayer::initial() {
    if (!rootNode) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    auto* back = screen::wireButton(rootNode, "btn_back", kBack, handler);
    auto* shop = screen::wireButton(rootNode, "btn_shop", kShop, handler);
    freeButton = screen::wireButton(rootNode, "btn_free", kFree, handler);
    for (int w = 0; w < 4; ++w) {
        stageButtons[w] = screen::wireButton(rootNode, kStageButtons[w], kStage1 + w, handler);
        progressLabels[w] = screen::find(stageButtons[w], "lv_num");
    }
    rubiesLabel = screen::find(shop, "dm_num");
    screen::pinTopBar(fit, rootNode, back, shop);
    fit.pin(freeButton, screen::Edge::Bottom);
    screen::wireButton(rootNode, "stats_door/btn_stats", kStats, handler);
    fit.pin(screen::find(rootNode, "stats_door"), screen::Edge::Bottom);
    layoutToWindow();
}

void StageLayer::layoutToWindow() {
    fit.apply(rootNode);
}

void StageLayer::enter(GameMode mode) {
    // A slide-out still running from a quick world pick must not carry the screen away again.
    if (rootNode) rootNode->stopAllActions();
    BRIXLayerBase::enter();
    updateRubiesNum();
    curGameMode = mode;
    screen::setVisible(freeButton, AdLayer::hasAwardRedeo());
    for (int w = 0; w < tw::core::kWorldCount; ++w) {
        // "12/90": the world's progress over its size.
        const std::string format = "%d/" + std::to_string(tw::core::levelsInWorld(w));
        // The format already holds the world's size, as in "%d/90", so setNumber() fills in just
        // the progress.
        screen::setNumber(progressLabels[w], format.c_str(), XRDataUser::getUnlockNum(w));
    }
    flyInWorldButtons();
}

void StageLayer::exit() {
    BRIXLayerBase::exit();
}

void StageLayer::updateRubiesNum() {
    screen::setNumber(rubiesLabel, "%d", XRDataUser::getRubiesNum());
}

// The world buttons fly in from the left, one after another, into the column of the first.
void StageLayer::flyInWorldButtons() {
    if (!stageButtons[0]) return;
    const float x0 = stageButtons[0]->getPositionX();
    const float w = stageButtons[0]->getContentSize().width;
    // A button 400 wide starts at x = -280.
    const float startX = float(-(double(w) * 0.7));
    for (int i = 0; i < 4; ++i) {
        ui::Button* button = stageButtons[i];
        if (!button) continue;
        // Ends a flight left over from an earlier enter(), which would fight the new one over the
        // position.
        button->stopAllActions();
        button->setPositionX(startX);
        // Each button keeps its own height. The delays are 0, 0.15, 0.3 and 0.45 s, so the last
        // one lands after 0.85 s.
        auto* slide = EaseSineOut::create(MoveTo::create(0.4f, Vec2(x0, button->getPositionY())));
        if (i == 0)
            button->runAction(slide);
        else
            button->runAction(Sequence::create(DelayTime::create(0.15f * i), slide));
    }
}

void StageLayer::changeWorld(GameStage stage) {
    // The screen is left the moment a world is picked; the slide is only its way out, and a
    // press during it (back, another world) must not open a second screen.
    active = false;
    if (levelLayer) levelLayer->enter(stage);
    const Size win = screen::winSize();
    // In a 720 by 1280 window the root ends at (-1080, 640).
    auto* slide =
        EaseSineIn::create(MoveTo::create(0.6f, Vec2(-1.5f * win.width, 0.5f * win.height)));
    // exit() and the ad wait for the slide's end. If enter() stops the root's actions first,
    // neither of them runs.
    rootNode->runAction(Sequence::create(slide, CallFunc::create([this] {
                                             exit();
                                             AdLayer::showIntersAd();
                                         })));
}

void StageLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    if (!active) {
        screen::pressFeedback(sender, type);
        return;
    }
    const int tag = screen::pressedTag(sender, type);
    if (tag >= kStage1 && tag <= kStage4) {
        changeWorld(tag - kStage1);
        return;
    }
    switch (tag) {
    case kBack:
        exit();
        if (homeLayer) {
            homeLayer->enter();
            AdLayer::showIntersAd();
        }
        break;
    case kShop:
        if (shopLayer) shopLayer->enter();
        break;
    case kFree:
        screen::offerVideo();
        break;
    case kStats:
        if (statsLayer) statsLayer->enter(); // over this screen, which its back uncovers
        break;
    default:
        break;
    }
}

// Up and Left go to the world before, Down and Right to the one after; from elsewhere an
// arrow enters the list at the first world. The ends stay where they are.
bool StageLayer::onKey(const KeyPress& press) {
    const bool back = press.code == KeyCode::Up || press.code == KeyCode::Left;
    const bool on = press.code == KeyCode::Down || press.code == KeyCode::Right;
    if ((!back && !on) || press.ctrl) return focusKey(press);
    const ui::Button* at = getFocusedButton();
    int world = -1;
    for (int w = 0; w < 4; ++w)
        if (at && stageButtons[w] == at) world = w;
    const int to = world < 0 ? 0 : std::clamp(world + (on ? 1 : -1), 0, 3);
    // Still flying in from beside the window: not yet a place for the ring.
    if (stageButtons[to] && stageButtons[to] != at) {
        focusOn(stageButtons[to]);
        if (!getFocusedButton()) clearFocus();
    }
    return true;
}
