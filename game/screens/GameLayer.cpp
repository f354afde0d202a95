#include "game/screens/GameLayer.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/services/XRGameEvCenter.h"
#include "game/services/XRGameMgr.h"
#include "game/board/LessonHand.h"
#include "game/board/TileMatrix.h"
#include "game/host/AdLayer.h"
#include "game/level/BRIXLvData.h"
#include "game/level/LevelTypes.h"
#include "game/level/TileData.h"
#include "game/screens/GameSpeech.h"
#include "game/screens/OverLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/services/Haptics.h"
#include "engine/storage/UserDefault.h"
#include "game/services/LevelCompletion.h"
#include "game/services/PlayerStats.h"
#include "game/services/SoundManager.h"
#include "game/services/XRDataUser.h"

using namespace tw;

namespace {
enum GameTag {
    kShop = 4001,
    kPause = 4002,
    kHint = 4003,
    kReplay = 4004,
    kUndo = 4005,
    kRedo = 4006,
};
constexpr int kHintPrice = 5;
constexpr int kBoardZ = 100;
constexpr float kBoardInset = 30.0f; // the grid's corner inside the background's corner

void showStar(Node* icon) {
    if (!icon) return;
    icon->setVisible(true);
    icon->setScale(0.0f);
    icon->runAction(EaseSineIn::create(ScaleTo::create(0.3f, 1.0f)));
}
} // namespace

GameLayer::~GameLayer() {
    setBoard(nullptr);
}

void GameLayer::initial() {
    if (!rootNode) return;
    boardBg = screen::find(rootNode, "board");

    auto handler = [this](Ref* sender, screen::TouchType type) { dealBtnClick(sender, type); };
    header = screen::find(rootNode, "header");
    movesLabel = screen::find(header, "header_point/num_move");
    targetLabel = screen::find(header, "header_point/num_target");
    bestLabel = screen::find(header, "header_point/num_best");
    worldLabel = screen::find(header, "header_world/txt_wolrd");
    levelLabel = screen::find(header, "header_level/txt_level");
    screen::wireButton(header, "btn_shop", kShop, handler);
    rubiesLabel = screen::find(header, "btn_shop/dm_num");
    const char* starNames[3] = {"star1", "star2", "star3"};
    for (int k = 0; k < 3; ++k) {
        starIcons[k] = screen::find(header, starNames[k]);
        screen::setVisible(starIcons[k], false);
    }

    footer = screen::find(rootNode, "footer");
    screen::wireButton(footer, "btn_pause", kPause, handler);
    screen::wireButton(footer, "btn_hitn", kHint, handler);
    screen::wireButton(footer, "btn_replay", kReplay, handler);
    undoButton = screen::wireButton(footer, "btn_undo", kUndo, handler);
    redoButton = screen::wireButton(footer, "btn_undonext", kRedo, handler);
    hintCost = screen::find(footer, "btn_hitn/hint_cost");

    if (boardBg) boardHome = boardBg->getPosition();
    if (header) layoutHeaderBottom = header->getPositionY() - header->getContentSize().height;
    if (footer) layoutFooterTop = footer->getPositionY() + footer->getContentSize().height;
    // The bars belong to the window's edges; the board takes the room between them.
    fit.stretch(screen::find(rootNode, "bg"));
    fit.pin(header, screen::Edge::Top);
    fit.pin(footer, screen::Edge::Bottom);
    fit.spanWidth(screen::find(footer, "footer_bg"));
    headerBand = screen::makeBarBand(dynamic_cast<Sprite*>(header));
    worldLook.attach(screen::find(rootNode, "bg"), header);
    layoutToWindow();
}

void GameLayer::layoutToWindow() {
    // The platform cancels a touch in flight when the window changes; the main scene hears
    // no cancel, so a tile held by that drag goes back to its cell here.
    if (tileMatrix) tileMatrix->onTouchLost();
    // The header grows with the window's width (a tablet's header runs side to side) before
    // the footer's picture is widened, which reads its bar's scale.
    if (header)
        header->setScale(screen::headerScale(header->getContentSize().width, screen::winSize()));
    // Wider than the header may grow, its picture still spans the window, as the footer's.
    screen::fitBarBand(headerBand, dynamic_cast<const Sprite*>(header), screen::winSize());
    worldLook.fitToHeader();
    fit.apply(rootNode);
    placeBoard();
}

void GameLayer::placeBoard() {
    if (!boardBg) return;
    const float headerBottom =
        header ? header->getPositionY() - header->getContentSize().height * header->getScaleY()
               : layoutHeaderBottom;
    const float footerTop =
        footer ? footer->getPositionY() + footer->getContentSize().height : layoutFooterTop;
    const screen::BoardFit place =
        screen::fitBoard(boardHome, boardBg->getContentSize().width, headerBottom, footerTop,
                         layoutHeaderBottom, layoutFooterTop, screen::winSize());
    boardBg->setScale(place.scale);
    boardBg->setPosition(place.centre);
    if (tileMatrix) {
        const Size s = boardBg->getContentSize() * place.scale;
        tileMatrix->setScale(place.scale);
        tileMatrix->setPosition(Vec2(place.centre.x - s.width * 0.5f + kBoardInset * place.scale,
                                     place.centre.y + s.height * 0.5f - kBoardInset * place.scale));
    }
    placeLessonLine();
}

// The price on the hint button is what the next press costs: nothing while the overlay is
// shown (a press then only logs), 5 rubies again once a slide has cleared it.
void GameLayer::refreshHintCost() {
    screen::setVisible(hintCost, !(tileMatrix && tileMatrix->isShowedGuide()));
}

void GameLayer::enter(GameStage stage, int levelIdArg, int level) {
    puzzle.reset();
    begin(stage, levelIdArg, level);
}

void GameLayer::begin(GameStage stage, int levelIdArg, int level) {
    updateRubiesNum();
    XRGameMgr::getInstance()->startGame();
    curGameStage = stage;
    curLevel = level;
    levelId = levelIdArg;
    createLevel(levelIdArg);
    worldLook.show(puzzle ? worldlook::kNoWorld : stage);
    starNum = 0;
    moveNum = 0;
    screen::setNumber(movesLabel, "%d", 0);
    screen::setNumber(bestLabel, "%d",
                      puzzle ? puzzle->bestMoves : XRDataUser::getBestMoves(stage, level));
    UpdateRedoButton(false);
    UpdateUndoButton(false);
    startBoardRecord();
    BRIXLayerBase::enter();
}

void GameLayer::replay() {
    if (puzzle)
        begin(curGameStage, levelId, curLevel); // the same board again, still from its code
    else
        enter(curGameStage, levelId, curLevel);
}

void GameLayer::exit() {
    // Leaving abandons the level: a drag cut short must not leave its tile off its cell, and
    // a ball still rolling must not finish the level (and store its result) out of sight.
    if (tileMatrix) {
        tileMatrix->onTouchLost();
        tileMatrix->dropNextSlideMark();
        tileMatrix->cleanup();
    }
    endBoardRecord();
    BRIXLayerBase::exit();
}

void GameLayer::holdBoard(bool held) {
    boardHeld = held;
    if (!tileMatrix) return;
    if (held) tileMatrix->onTouchLost();
    tileMatrix->setPaused(held);
}

void GameLayer::setBoard(TileMatrix* board) {
    lessonHand = nullptr; // it lives and goes with the board
    cursorMark = nullptr;
    if (tileMatrix) {
        if (tileMatrix->getParent()) tileMatrix->removeFromParent();
        tileMatrix->release();
    }
    tileMatrix = board;
    if (tileMatrix) tileMatrix->retain();
}

void GameLayer::createLevel(int id) {
    setBoard(nullptr);
    if (puzzle) {
        setBoard(TileMatrix::create(this, tw::level::cellsOf(puzzle->record),
                                    tw::level::pathOf(puzzle->record)));
    } else if (const TileData* record = BRIXLvData::getInstance()->getLevel(id)) {
        setBoard(TileMatrix::create(this, record->getLevelData(), record->getLevelPath()));
    } else {
        log("game: level %d has no playable record", id);
    }
    if (tileMatrix) tileMatrix->setPaused(boardHeld);
    if (tileMatrix && rootNode) {
        rootNode->addChild(tileMatrix, kBoardZ);
        placeBoard();
    }
    for (Node* icon : starIcons)
        screen::setVisible(icon, false);
    refreshHintCost();
    if (puzzle) {
        showPuzzleCaptions();
        showLesson(0); // no level's teaching over a board from a code
        resetCursor();
        return;
    }
    const std::vector<int> targets = BRIXLvData::getInstance()->getTargetVec();
    const int target = (id >= 1 && id <= int(targets.size())) ? targets[size_t(id - 1)] : 0;
    screen::setNumber(targetLabel, "%d", target);
    screen::setNumber(bestLabel, "%d", XRDataUser::getBestMoves(curGameStage, curLevel));
    screen::setNumber(worldLabel, "WORLD %d", curGameStage + 1);
    screen::setNumber(levelLabel, "LEVEL %d", curLevel);
    showLesson(id);
    resetCursor();
}

void GameLayer::updateRubiesNum() {
    screen::setNumber(rubiesLabel, "%d", XRDataUser::getRubiesNum());
}

void GameLayer::addMoves() {
    moveNum += 1;
    playerstats::countSlide();
    screen::setNumber(movesLabel, "%d", moveNum);
    gamespeech::sayMoves(moveNum);
    Haptics::pulse(HapticKind::Slide);
    refreshHintCost(); // the slide that counts has just cleared any overlay
    dropLessonHand();  // this slide is made; the next one is shown once it has landed
    if (lessonActive && tileMatrix)
        tileMatrix->runAction(CallFunc::create([this] { showLessonHand(); }));
}

void GameLayer::UpdateUndoButton(bool on) {
    if (!undoButton) return;
    undoButton->setBright(on);
    undoButton->setTouchEnabled(on);
}

void GameLayer::UpdateRedoButton(bool on) {
    if (!redoButton) return;
    redoButton->setBright(on);
    redoButton->setTouchEnabled(on);
}

void GameLayer::boardSound(BoardSound sound) {
    SoundManager::getInstance()->playSound(sound == BoardSound::Slide ? "slide.mp3"
                                                                      : "ball_end.mp3");
    if (sound == BoardSound::BallAtGoal) celebrateArrival();
}

void GameLayer::addStar() {
    starNum += 1;
    gamespeech::sayStar(starNum);
    switch (starNum) {
    case 1:
        showStar(starIcons[0]);
        screen::setVisible(starIcons[1], false);
        screen::setVisible(starIcons[2], false);
        break;
    case 2:
        showStar(starIcons[1]);
        screen::setVisible(starIcons[2], false);
        break;
    case 3:
        showStar(starIcons[2]);
        break;
    default:
        break;
    }
}

void GameLayer::gameCompleted() {
    if (puzzle) {
        puzzleCompleted();
        return;
    }
    const int bestBefore = XRDataUser::getBestMoves(curGameStage, curLevel);
    completeBoardRecord({{curGameStage, curLevel}, starNum, moveNum});
    noteLessonFinished();
    if (!overLayer) return;
    overLayer->enter(curGameStage, levelId, curLevel, starNum);
    overLayer->showScore(playerstats::scorePlay(moveNum, getTargetMoves(), bestBefore));
}

void GameLayer::dealBtnClick(Ref* sender, screen::TouchType type) {
    if (type != screen::TouchType::BEGAN) return;
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    SoundManager::getInstance()->playSound("button.mp3");
    switch (node->getTag()) {
    case kShop:
        // The result dialog is on its way; a shop opened now would end up beneath it.
        if (isRunOn())
            log("game: the shop waits for the level's result");
        else if (shopLayer)
            shopLayer->enter();
        break;
    case kPause:
        if (pauseLayer) {
            pauseLayer->enter();
            AdLayer::showIntersAd();
        }
        break;
    case kHint:
        pressHint();
        break;
    case kReplay:
        replay();
        break;
    case kUndo:
        if (tileMatrix) tileMatrix->UndoMove();
        break;
    case kRedo:
        if (tileMatrix) tileMatrix->RedoMove();
        break;
    default:
        break;
    }
}

bool GameLayer::isRunOn() const {
    return tileMatrix && tileMatrix->isTrackComplete();
}

void GameLayer::pressHint() {
    if (!tileMatrix) return;
    // The ball is on its way: a guide would show nothing the player can still use.
    if (isRunOn()) {
        log("game: no hint once the track is joined");
        return;
    }
    if (tileMatrix->isShowedGuide()) {
        log("Guide Showed!!!");
        return;
    }
    const int rubies = XRDataUser::getRubiesNum();
    if (rubies >= kHintPrice) {
        // One transaction: the price, the purchase's count and the board showing the guide.
        tw::UserDefault::Batch oneTransaction;
        XRDataUser::setRubiesNum(rubies - kHintPrice);
        playerstats::countHintBought();
        // The main scene refreshes every ruby label on this event, this screen's included.
        XRGameEvCenter::throwEvent(EVENT_GAME_TOOL_CHANGE, nullptr);
        tileMatrix->showGuideTiles();
        tileMatrix->followNextSlide(); // the rest of this play, at no further charge
        refreshHintCost();
        saveBoardInProgress(); // paid for: a restart shows it again
    } else if (shopLayer) {
        shopLayer->enter();
    }
}

bool GameLayer::isOverBoard(const Vec2& p) const {
    if (!boardBg) return false;
    // Touches arrive in window space; the background lives in the layout's space, which is
    // the window's only when the window has the layout's own size. On taller phones and on
    // tablets the centred root is offset, so bring the point into the background's parent.
    const Node* parent = boardBg->getParent();
    const Vec2 q = parent ? parent->convertToNodeSpace(p) : p;
    const Vec2 c = boardBg->getPosition();
    const Size s = boardBg->getContentSize() * boardBg->getScaleX();
    return c.x - s.width * 0.5f <= q.x && q.x <= c.x + s.width * 0.5f &&
           c.y - s.height * 0.5f <= q.y && q.y <= c.y + s.height * 0.5f;
}

void GameLayer::onTouchBegin(const Vec2& point) {
    if (lessonHand) lessonHand->touchBegan();
    if (!tileMatrix) return;
    if (takesBoardTouches() && isOverBoard(point))
        tileMatrix->onTouchBegin(point);
    else
        tileMatrix->onTouchLost();
}

void GameLayer::onTouchMove(const Vec2& point) {
    if (tileMatrix && takesBoardTouches() && isOverBoard(point)) tileMatrix->onTouchMove(point);
}

void GameLayer::onTouchCancel() {
    if (lessonHand) lessonHand->touchEnded();
    if (tileMatrix) tileMatrix->onTouchLost();
}

void GameLayer::onTouchEnd(const Vec2& point) {
    if (lessonHand) lessonHand->touchEnded();
    if (!tileMatrix) return;
    if (takesBoardTouches() && isOverBoard(point))
        tileMatrix->onTouchEnd(point);
    else
        tileMatrix->onTouchLost();
}
