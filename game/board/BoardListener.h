#pragma once

// What the board reports to its owner as the level is played. The game screen implements it;
// the board knows nothing else of the screens.

#include "game/core/Direction.h"

// The sounds of the board's own moments; the owner plays them.
enum class BoardSound {
    Slide,      // a committed slide, an undo, a redo
    BallAtGoal, // the ball has reached the goal's centre
};

class BoardListener {
  public:
    // Once per committed slide, before the move is recorded.
    virtual void addMoves() = 0;
    // Whether undo and redo have a move to take, after every slide, undo and redo.
    virtual void UpdateUndoButton(bool on) = 0;
    virtual void UpdateRedoButton(bool on) = 0;
    // Once per star the ball collects.
    virtual void addStar() = 0;
    // Once, 0.5 s after the ball has reached the goal.
    virtual void gameCompleted() = 0;
    // At the moment the sound belongs to.
    virtual void boardSound(BoardSound sound) = 0;
    // After every committed slide, undo and redo, once the history holds it.
    virtual void historyChanged() {}
    // A drag or a key tried to slide the tile in `cell` in direction d where the rule does not
    // let it go; nothing moved. At most once per touch.
    virtual void slideRefused(int cell, tw::core::EnumDirection d) {
        (void)cell;
        (void)d;
    }

  protected:
    ~BoardListener() = default;
};
