#include "game/screens/LevelLayer.h"

#include "engine/actions/Action.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/base/Log.h"
#include "engine/events/Keyboard.h"
#include "engine/ui/Button.h"
#include "game/host/AdLayer.h"
#include "game/level/BRIXLvData.h"
#include "game/screens/GameLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/StageLayer.h"
#include "game/services/SoundManager.h"
#include "game/services/XRDataUser.h"

#include <algorithm>

using namespace tw;

namespace {
enum LevelTag { kBack = 3001, kShop = 3002, kFree = 3003 };
constexpr int kColumns = 4;
constexpr int kRows = 24;
constexpr float kRowPitch = 150; // rows from y = 900 down
// A drag that scrolls the grid reports more move events than a tap does.
constexpr int kTapMoveLimit = 4;
// A locked level's answer to a press: its item shakes, short and small.
constexpr float kShakeStep = 0.05f; // seconds per swing
constexpr float kShakeReach = 6.0f; // design units either side
// How far an arrow moves the ring through the grid's item numbers.
int gridStep(tw::KeyCode code) {
    switch (code) {
    case tw::KeyCode::Left:
        return -1;
    case tw::KeyCode::Right:
        return 1;
    case tw::KeyCode::Up:
        return -kColumns;
    case tw::KeyCode::Down:
        return kColumns;
    default:
        return 0;
    }
}
} // namespace

void LevelLayer::initial() {
    if (!rootNode) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    auto* back = screen::wireButton(rootNode, "btn_back", kBack, handler);
    auto* shop = screen::wireButton(rootNode, "btn_shop", kShop, handler);
    freeButton = screen::wireButton(rootNode, "btn_free", kFree, handler);
    createLevelItem();
    rubiesLabel = screen::find(shop, "dm_num");
    screen::pinTopBar(fit, rootNode, back, shop);
    fit.pin(freeButton, screen::Edge::Bottom);
    worldLook.attach(screen::find(rootNode, "bg"), screen::find(rootNode, "header"));
    worldLook.attachTitle(screen::find(rootNode, "title"),
                          screen::find(rootNode, "title/world_emblem"));
    keepGridPlace();
    layoutToWindow();
}

void LevelLayer::layoutToWindow() {
    fit.apply(rootNode);
    fitGridToWindow();
}

// The grid's view fills the room between the bars, which a taller window makes taller.
void LevelLayer::keepGridPlace() {
    gridView = dynamic_cast<ui::ScrollView*>(screen::find(rootNode, "ScrollView"));
    if (!gridView) return;
    const Size size = gridView->getContentSize();
    const float anchorY = gridView->getAnchorPoint().y;
    gridHome = Rect(gridView->getPositionX(), gridView->getPositionY() - anchorY * size.height,
                    size.width, size.height);
    // From the inner container's top to the first row's top edge.
    gridInset = 0;
    if (!levelItems.empty()) {
        Node* item = levelItems.at(0)->getParent();
        gridRowHeight = item->getContentSize().height;
        const Vec2 top = gridView->getInnerContainer()->convertToNodeSpace(
            item->convertToWorldSpace(Vec2(0, item->getContentSize().height)));
        gridInset = gridView->getInnerContainerSize().height - top.y;
    }
}

void LevelLayer::fitGridToWindow() {
    if (!gridView) return;
    const Size win = screen::winSize();
    const float band = (win.height - rootNode->getContentSize().height) * 0.5f;
    const screen::ViewFit fit =
        screen::fitRows(gridHome.getMinY() - band, gridHome.size.height + 2 * band, gridInset,
                        kRowPitch, gridRowHeight);
    gridView->setContentSize(Size(gridHome.size.width, fit.height));
    gridView->setPositionY(fit.bottom + gridView->getAnchorPoint().y * fit.height);
}

void LevelLayer::createLevelItem() {
    Node* panel = screen::find(rootNode, "ScrollView/Panel");
    if (!panel) return;
    auto handler = [this](Ref* sender, screen::TouchType type) { dealLvBtnClick(sender, type); };
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            Node* item = LayoutLoader::createNode("itemNode.csb");
            if (!item) return; // logged by the loader; an empty grid beats a crash
            panel->addChild(item);
            item->setPosition(float(100 + 173.33 * c), float(900 - kRowPitch * r));
            auto* button = dynamic_cast<ui::Button*>(screen::find(item, "btn_lv"));
            if (!button) continue;
            const int tag = 4 * r + c + 1;
            button->setTag(tag);
            button->addTouchEventListener(handler);
            button->setSwallowTouches(false);
            screen::setNumber(screen::find(button, "lv_num"), "%d", tag);
            itemHome = button->getPosition();
            levelItems.pushBack(button);
        }
    }
}

void LevelLayer::enter(GameStage stage) {
    if (rootNode) rootNode->stopAllActions();
    BRIXLayerBase::enter();
    updateRubiesNum();
    curGameStage = stage;
    worldLook.show(stage);
    screen::setVisible(freeButton, AdLayer::hasAwardRedeo());
    levelCount = tw::core::levelsInWorld(stage);
    updateLevelItem();
}

void LevelLayer::exit() {
    BRIXLayerBase::exit();
}

void LevelLayer::updateLevelItem() {
    for (ui::Button* button : levelItems) {
        const int n = button->getTag();
        button->setVisible(n <= levelCount);
        screen::setVisible(button->getChildByName("level_locked"),
                           !XRDataUser::isLevelUnlock(curGameStage, n));
        // 0, 1 and 2 show that many stars; any other stored value shows all three.
        const int stars = XRDataUser::getStarNum(curGameStage, n);
        const int shown = (stars == 0 || stars == 1 || stars == 2) ? stars : 3;
        screen::setVisible(button->getChildByName("star1"), shown >= 1);
        screen::setVisible(button->getChildByName("star2"), shown >= 2);
        screen::setVisible(button->getChildByName("star3"), shown >= 3);
    }
}

void LevelLayer::updateRubiesNum() {
    screen::setNumber(rubiesLabel, "%d", XRDataUser::getRubiesNum());
}

void LevelLayer::dealLvBtnClick(Ref* sender, screen::TouchType type) {
    switch (type) {
    case screen::TouchType::BEGAN:
        moveCount = 0;
        return;
    case screen::TouchType::MOVED:
        ++moveCount;
        return;
    case screen::TouchType::CANCELED:
        return;
    case screen::TouchType::ENDED:
        break;
    }
    if (moveCount > kTapMoveLimit || !gameLayer || !active) return;
    auto* button = dynamic_cast<ui::Button*>(sender);
    if (!button) return;
    Node* lock = button->getChildByName("level_locked");
    if (lock && lock->isVisible()) {
        log("lock!!!!");
        shakeItem(button);
        return;
    }
    const int tag = button->getTag();
    const int levelId = tw::core::overallNumber({curGameStage, tag});
    log("level-->%d", levelId);
    if (!BRIXLvData::getInstance()->getLevel(levelId)) {
        log("level %d has no usable record; staying on the level select", levelId);
        return;
    }
    // Left at once, as the world select is: the slide below is only the way out.
    active = false;
    gameLayer->enter(curGameStage, levelId, tag);
    SoundManager::getInstance()->playSound("button.mp3");
    const Size win = screen::winSize();
    auto* slide =
        EaseSineIn::create(MoveTo::create(0.6f, Vec2(1.5f * win.width, 0.5f * win.height)));
    rootNode->runAction(Sequence::create(slide, CallFunc::create([this] { exit(); })));
}

void LevelLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    if (!active) {
        screen::pressFeedback(sender, type);
        return;
    }
    switch (screen::pressedTag(sender, type)) {
    case kBack:
        exit();
        if (stageLayer) {
            stageLayer->enter(GameMode(0));
            AdLayer::showIntersAd();
        }
        break;
    case kShop:
        if (shopLayer) shopLayer->enter();
        break;
    case kFree:
        screen::offerVideo();
        break;
    default:
        break;
    }
}

// A locked item answers by shaking, left, right and home: seen, not heard, and nothing else
// moves. A press during a shake starts it again from the item's place.
void LevelLayer::shakeItem(ui::Button* item) {
    item->stopAllActions(); // a level item runs nothing but its shake
    item->setPosition(itemHome);
    const Vec2 left = itemHome - Vec2(kShakeReach, 0), right = itemHome + Vec2(kShakeReach, 0);
    item->runAction(
        Sequence::create(MoveTo::create(kShakeStep, left), MoveTo::create(kShakeStep, right),
                         MoveTo::create(kShakeStep, left), MoveTo::create(kShakeStep, itemHome)));
}

bool LevelLayer::onKey(const KeyPress& press) {
    const int step = gridStep(press.code);
    if (step == 0 || press.ctrl) return focusKey(press);
    const ui::Button* at = getFocusedButton();
    const bool inGrid =
        at && std::find(levelItems.begin(), levelItems.end(), at) != levelItems.end();
    ui::Button* to = nullptr;
    if (!inGrid) {
        // From the bars (or no ring at all) an arrow enters the grid where it is in view.
        to = firstItemInView();
    } else {
        const int n = at->getTag();
        const int column = (n - 1) % kColumns;
        const bool leavesRow = (step == -1 && column == 0) || (step == 1 && column == kColumns - 1);
        if (!leavesRow && n + step >= 1 && n + step <= levelCount) to = levelItem(n + step);
    }
    if (!to) return true; // the grid's edge: the ring stays where it is
    scrollIntoView(to);
    focusOn(to);
    return true;
}

ui::Button* LevelLayer::levelItem(int number) const {
    for (ui::Button* b : levelItems)
        if (b->getTag() == number) return b;
    return nullptr;
}

ui::Button* LevelLayer::firstItemInView() const {
    for (ui::Button* b : focusableButtons())
        if (std::find(levelItems.begin(), levelItems.end(), b) != levelItems.end()) return b;
    return levelItem(1);
}

// Scrolls the grid the least that shows the whole item inside the view.
void LevelLayer::scrollIntoView(const ui::Button* item) {
    if (!gridView || !item) return;
    const Size size = item->getContentSize();
    const float top =
        gridView->convertToNodeSpace(item->convertToWorldSpace(Vec2(0, size.height))).y;
    const float bottom = gridView->convertToNodeSpace(item->convertToWorldSpace(Vec2(0, 0))).y;
    const float viewTop = gridView->getContentSize().height;
    float shift = 0;
    if (top > viewTop)
        shift = viewTop - top;
    else if (bottom < 0)
        shift = -bottom;
    if (shift != 0)
        gridView->setInnerContainerPosition(gridView->getInnerContainerPosition() + Vec2(0, shift));
}
