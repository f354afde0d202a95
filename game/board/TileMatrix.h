#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "game/board/AMove.h"
#include "game/board/BoardListener.h"
#include "game/board/RefusedSlide.h"
#include "game/board/TileSprite.h"
#include "game/core/Board.h"
#include "game/core/History.h"
#include "game/core/LevelRecord.h"
#include "game/core/TrackRules.h"
#include "game/core/search/NextSlideMemo.h"
#include "game/level/LevelTypes.h"

#include <string>
#include <vector>

class NextSlideMark;

namespace tw {
class FiniteTimeAction;
class Sprite;
} // namespace tw

// The board of one level: a 4 x 4 grid of cells (i the column from the left, j the row from
// the top) whose tiles slide into empty neighbours, the move history behind undo and redo, the
// track check, the ball that rolls the finished track and the guide overlay of the hint.
// The rules come from game/core: the board keeps the arrangement as a value beside its sprites
// and asks the core whether a slide may happen and whether the track is joined.
// Board space: the origin is the grid's top-left corner, y up, so the grid spans x 0..528 and
// y -528..0.
class TileMatrix : public tw::Node {
  public:
    static TileMatrix* create(BoardListener* owner, std::vector<dataConfig> cells,
                              std::vector<pathConfig> path);
    ~TileMatrix() override;
    using tw::Node::init;
    // The board has no per-frame work and never schedules it.
    void update(float) override {}
    // False for a level the board cannot play (fewer than 16 cells, or not exactly one start
    // and one goal tile), with a log line. The records become the core's values here, once.
    virtual bool init(BoardListener* owner, std::vector<dataConfig> cells,
                      std::vector<pathConfig> path);
    void initMatrix(const tw::core::LevelRecord& level);

    // Centre of cell (i, j) in board space.
    tw::Vec2 getPosByIndex(int i, int j) const;
    // The first tile, column by column, whose box contains the screen point (edges included).
    TileSprite* getTileByTouch(const tw::Vec2& p);

    // Input, points in screen space.
    void onTouchBegin(const tw::Vec2& p);
    void onTouchMove(const tw::Vec2& p);
    void onTouchEnd(const tw::Vec2& p);
    // The current touch will not be seen ending here (it left the board's area, or the
    // platform dropped it): the held tile goes home and is let go.
    void onTouchLost();
    // The keyboard's slide: the tile in (i, j) goes to its neighbour in direction d when the
    // slide rule allows it, committed exactly as a drag past the commit distance. False
    // (nothing moves, nothing counts) otherwise.
    bool slideTile(int i, int j, tw::core::EnumDirection d);
    void UndoMove();
    void RedoMove();
    // A saved play brought back (TileMatrixRestore.cpp): the stars on these cells of the
    // start arrangement instead of the drawn ones, then the slides replayed at once and
    // walked back to `applied`, without sound or count. A last slide that joins the track
    // sets the ball off as its commit did. False, with the board as built, for a play that
    // cannot have happened here.
    bool restoreStars(const std::vector<int>& cells);
    bool restoreHistory(const std::vector<tw::core::Slide>& slides, int applied);
    // The cells of the start arrangement whose tiles were given the stars, in draw order.
    std::vector<int> getStarCells() const;
    void adjustMatrix(tw::core::EnumDirection d);
    void UpdateUndoRedoButton();

    // The track check and the ball run.
    bool CheckComplete();
    void moveBall();
    TileSprite* getNextTile(TileSprite* tile, tw::core::TilePath dir);
    static bool isMatchPaths(tw::core::TilePath a, tw::core::TilePath b) {
        return tw::core::isMatchPaths(a, b);
    }

    // The hint's guide overlay.
    bool isShowedGuide() const { return !guideSprites.empty(); }
    void showGuideTiles();
    static std::string getGuideImageByTA(int t, int a);
    // The bought hint also marks the best next slide; from then on the mark follows every
    // slide, undo and redo of this play until the track joins or the mark is dropped
    // (TileMatrixHint.cpp). The boards one slide away are searched ahead in the frames after.
    void followNextSlide();
    void dropNextSlideMark();
    bool isFollowingNextSlide() const { return followingNextSlide; }
    // Null while no slide is marked.
    const NextSlideMark* getNextSlideMark() const;
    const tw::core::NextSlideMemo& getNextSlideMemo() const { return nextSlides; }

    // For state dumps, tests and benchmarks.
    TileSprite* getTile(int i, int j) const { return tiles[i][j]; }
    TileSprite* getTouchedTile() const { return touchedTile; }
    TileSprite* getStartTile() const { return startTile; }
    TileSprite* getGoalTile() const { return goalTile; }
    tw::Sprite* getBall() const { return ball; }
    const std::vector<int>& getStarCandidates() const { return starCandidates; }
    const tw::Vector<TileSprite*>& getBallRoute() const { return ballRoute; }
    int getBallStep() const { return ballStep; }
    const tw::Vector<tw::Sprite*>& getGuideSprites() const { return guideSprites; }
    const tw::Vector<AMove*>& getMoves() const { return moves; }
    int getMoveCursor() const { return moveCursor; }
    // The arrangement as the rules see it, and the arrangements of this play.
    const tw::core::Board& getBoard() const { return history.current(); }
    const tw::core::History& getHistory() const { return history; }
    // The walk behind the ball's route: each tile's way in and way out.
    const std::vector<tw::core::WalkStep>& getBallWalk() const { return ballWalk; }
    // True from the slide that completed the track: the board takes no more input.
    bool isTrackComplete() const { return trackComplete; }
    const char* getTypeName() const override { return "TileMatrix"; }

  protected:
    TileMatrix() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);

  private:
    bool canSlide(int i, int j, tw::core::EnumDirection d) const;
    TileSprite*& tileAt(int cell) {
        return tiles[tw::core::cellColumn(cell)][tw::core::cellRow(cell)];
    }
    void placeTile(TileSprite* tile, int cell);
    // Moves the sprite in cell `from` to cell `to`: the step between the arrangement shown and
    // the history's current one.
    void showSlide(int from, int to);
    // `moves` and `moveCursor` as the history has them; the tile of a new record is the one
    // standing in its target cell.
    void syncMoves();
    void sound(BoardSound which);
    void clearGuide();
    void rollStep(TileSprite* tile, tw::FiniteTimeAction* motion, float duration);
    void refreshNextSlideMark();
    void searchAhead();
    // A drag heading where its tile may not go, and the report of a refused slide
    // (TileMatrixRefused.cpp).
    void noteRefusedDrag(const tw::Vec2& p);
    void reportRefused(int i, int j, tw::core::EnumDirection d);

    BoardListener* gameLayer = nullptr; // the owning screen, which outlives its board
    TileSprite* tiles[4][4] = {};       // children of the board; null marks an empty cell
    std::vector<int> starCandidates;
    TileSprite* touchedTile = nullptr;
    TileSprite* startTile = nullptr;
    TileSprite* goalTile = nullptr;
    tw::Vector<TileSprite*> ballRoute;
    std::vector<tw::core::WalkStep> ballWalk; // beside ballRoute, tile for tile
    tw::Sprite* ball = nullptr;
    int ballStep = 0;
    tw::core::TilePath ballDirection = tw::core::PathUp;
    std::vector<tw::core::RouteStep> levelPath;
    tw::Vector<tw::Sprite*> guideSprites;
    tw::Vector<AMove*> moves;
    int moveCursor = -1;
    tw::Vec2 lastTouch;
    tw::Vec2 touchDelta;
    bool trackComplete = false;
    // The arrangements of this play and the slides between them; tiles[][] shows the current
    // one, moves and moveCursor are read from it.
    tw::core::History history;
    RefusedDrag refusedDrag;
    bool followingNextSlide = false;
    NextSlideMark* nextSlideMark = nullptr; // a child while a slide is marked
    tw::core::NextSlideMemo nextSlides;
};
