#pragma once

#include "game/screens/BRIXLayerBase.h"
#include "game/screens/GameTypes.h"
#include "game/board/BoardListener.h"
#include "game/core/LevelRecord.h"
#include "game/core/Progress.h"
#include "game/core/SavedBoard.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/WindowFit.h"
#include "game/screens/WorldLook.h"

#include <functional>
#include <memory>
#include <string>

namespace tw {
class Node;
class Sprite;
namespace ui {
class Button;
} // namespace ui
} // namespace tw

class LessonHand;
class LevelLayer;
class PauseLayer;
class OverLayer;
class ShopLayer;
class TileMatrix;

// Where a board that is not one of the levels comes from: the captions over it, and who
// hears the slides it was solved in (the day's record, the endless count).
struct PuzzleOrigin {
    std::string world = "SHARED";
    std::string level = "PUZZLE";
    std::function<void(int moves)> solved;
};

// The in-level screen: header with the counters, captions, rubies and stars, the board in
// the middle and the footer buttons (pause, hint, replay, undo, redo).
class GameLayer : public BRIXLayerBase, public BoardListener {
  public:
    GameLayer() = default;
    ~GameLayer() override;

    using BRIXLayerBase::enter;
    void exit() override;
    void onTouchBegin(const tw::Vec2& point) override;
    void onTouchMove(const tw::Vec2& point) override;
    void onTouchEnd(const tw::Vec2& point) override;
    // Keyboard play (GameLayerKeys.cpp): arrows move the cursor over the cells, Enter or
    // Space picks the tile under it and the next arrow slides it; U / Ctrl+Z undo, Ctrl+Y /
    // Shift+Ctrl+Z redo, H hint, Esc pause.
    bool onKey(const tw::KeyPress& press) override;
    // For state dumps and tests: the cursor's cell, whether a tile is picked, and whether
    // the cursor is drawn (from the first key of a play).
    int getCursorI() const { return cursorI; }
    int getCursorJ() const { return cursorJ; }
    bool isTilePicked() const { return tilePicked; }
    tw::Node* getCursorMark() const { return cursorMark; }
    // The touch was taken back by the platform: a held tile goes home.
    void onTouchCancel();
    void initial() override;
    // Starts a level: counters reset, a fresh board, undo and redo dimmed, screen shown.
    virtual void enter(GameStage stage, int levelId, int level);
    // Starts a certified board that is not one of the levels (a shared code's, the day's, an
    // endless one), played as a level is; its result goes to no level's keys
    // (GameLayerPuzzle.cpp).
    void enterPuzzle(const tw::core::LevelRecord& record, const std::string& code,
                     PuzzleOrigin origin = {});
    // The origin's captions of the board in play ("SHARED", "DAILY", "ENDLESS"); empty for a
    // level.
    std::string puzzleKind() const { return puzzle ? puzzle->origin.world : std::string(); }
    bool isPuzzle() const { return puzzle != nullptr; }
    // A level's saved board played on (GameLayerResume.cpp): the level entered as always,
    // its stars and slides brought back, the counter and the guide as they were. False, with
    // the level started afresh, when the board does not fit the level.
    bool continueBoard(const tw::core::SavedBoard& saved);
    // The board being played from its start again: the same level, or the same code's board.
    void replay();
    // The share code of the board being played, as it started; empty without a board.
    std::string shareCode() const;
    // Hands that code to the platform (PuzzleShare).
    void shareBoard();

    void regLevelLayer(LevelLayer* layer) { levelLayer = layer; }
    void regPauseLayer(PauseLayer* layer) { pauseLayer = layer; }
    void regOverLayer(OverLayer* layer) { overLayer = layer; }
    void regShopLayer(ShopLayer* layer) { shopLayer = layer; }

    void updateRubiesNum();
    GameStage getCurGameStage() const { return curGameStage; }

    // Reports from the board.
    void addMoves() override;
    void UpdateUndoButton(bool on) override;
    void UpdateRedoButton(bool on) override;
    void addStar() override;
    void boardSound(BoardSound sound) override;
    // Saves the board in progress, so a restart can continue it.
    void historyChanged() override;
    // A refused slide's answer: the tile blushes, the hand feels a tick (GameLayerFeedback.cpp).
    void slideRefused(int cell, tw::core::EnumDirection d) override;
    // Saves the result (stars, next unlock, the world's count, best moves: one transaction)
    // and opens the level-complete dialog.
    void gameCompleted() override;

    // While a dialog is over the level its board stands still: the ball, the pending star
    // and finish steps wait, and the board takes no touch. Releasing lets them go on.
    void holdBoard(bool held);
    bool isBoardHeld() const { return boardHeld; }

    void createLevel(int levelId);
    void dealBtnClick(tw::Ref* sender, screen::TouchType type);

    // For state dumps and tests.
    TileMatrix* getTileMatrix() const { return tileMatrix; }
    int getCurLevel() const { return curLevel; }
    int getLevelId() const { return levelId; }
    int getMoveNum() const { return moveNum; }
    int getStarNum() const { return starNum; }
    // The target shown: the level's, or a code's certified optimum.
    int getTargetMoves() const;
    tw::Node* getBoardBg() const { return boardBg; }
    LessonHand* getLessonHand() const { return lessonHand; }
    const WorldLook& getWorldLook() const { return worldLook; }
    tw::Node* getLessonLine() const { return lessonLine; }

  protected:
    void layoutToWindow() override;

  private:
    // What a board from a code keeps while it is played: its record, its code, and the best
    // move count of this run's plays of it (never saved).
    struct PuzzlePlay {
        tw::core::LevelRecord record;
        std::string code;
        int bestMoves = 0;
        PuzzleOrigin origin;
    };
    void begin(GameStage stage, int levelId, int level);
    // The saved board in progress follows the level's play (GameLayerResume.cpp): replaced
    // when a play starts, written after each slide, undo, redo and bought guide, removed when
    // the play is left, and with the result in one transaction when it is finished.
    void startBoardRecord();
    void saveBoardInProgress();
    void endBoardRecord();
    void completeBoardRecord(const tw::core::FinishedPlay& play);
    void puzzleCompleted();
    void showPuzzleCaptions();
    void refreshHintCost();
    // The marble is at the goal: a burst over it and a buzz (GameLayerFeedback.cpp).
    void celebrateArrival();
    bool isOverBoard(const tw::Vec2& point) const;
    void pressHint();
    void setBoard(TileMatrix* board);
    bool takesBoardTouches() const { return active && !boardHeld; }
    // From the slide that joins the track until the level is left or started again.
    bool isRunOn() const;
    // The first levels' teaching: the line under the board and the gesture over it, which
    // shows one slide of a shortest way at a time and moves on after each committed slide
    // (GameLayerLesson.cpp).
    void showLesson(int levelId);
    void showLessonHand();
    void dropLessonHand();
    void placeLessonLine();
    void noteLessonFinished();
    void placeCursorMark();
    void resetCursor();
    // The board's background and grid sized and placed for the window (WindowFit fitBoard).
    void placeBoard();

    LevelLayer* levelLayer = nullptr;
    PauseLayer* pauseLayer = nullptr;
    OverLayer* overLayer = nullptr;
    ShopLayer* shopLayer = nullptr;
    // Lives in the layout tree; the screen also keeps one reference so a board never outlives
    // its screen's knowledge of it, whatever order the layout and the screen go in.
    TileMatrix* tileMatrix = nullptr;
    GameStage curGameStage = 0;
    int curLevel = 0;
    int levelId = 0;
    // Labels are set through screen::setNumber, which takes a text or a digit label alike.
    tw::Node* movesLabel = nullptr;
    tw::Node* targetLabel = nullptr;
    tw::Node* bestLabel = nullptr;
    tw::Node* worldLabel = nullptr;
    tw::Node* levelLabel = nullptr;
    tw::Node* rubiesLabel = nullptr;
    tw::Node* starIcons[3] = {};
    int starNum = 0;
    int moveNum = 0;
    bool boardHeld = false;
    tw::ui::Button* undoButton = nullptr;
    tw::ui::Button* redoButton = nullptr;
    tw::Node* boardBg = nullptr;
    tw::Node* header = nullptr;
    tw::Sprite* headerBand = nullptr; // the header's picture across a wide window
    tw::Node* hintCost = nullptr;     // the price badge on the hint button
    LessonHand* lessonHand = nullptr; // a child of the board; gone with it
    bool lessonActive = false;        // this play of a lesson level shows the gesture
    tw::Node* lessonLine = nullptr;   // a child of the root, hidden past the lessons
    screen::WindowFit fit;
    WorldLook worldLook; // the world's colour over the backdrop and the header
    tw::Node* footer = nullptr;
    tw::Vec2 boardHome;           // the background's centre in the layout
    float layoutHeaderBottom = 0; // the bars' inner edges in the layout
    float layoutFooterTop = 0;
    int cursorI = 0, cursorJ = 0;
    bool tilePicked = false;
    tw::Node* cursorMark = nullptr;     // a child of the board, like the gesture
    std::unique_ptr<PuzzlePlay> puzzle; // set while a board from a code is played
    bool recordsBoard = false;          // this play is a level's, kept as the board in progress
};
