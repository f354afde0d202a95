#pragma once

#include "game/services/PlayerStats.h"

namespace tw {
class Node;
} // namespace tw

// The level-complete dialog's line under the stars: the moves of the play against the
// level's target and its best, and a mark for a new best or a play within the target.
class OverScore {
  public:
    // Finds "play_score" (its three numbers) and "txt_mark" under the dialog.
    void attach(tw::Node* dialog);
    void show(const playerstats::PlayScore& score);
    void hide();

    // For state dumps and tests.
    bool isShown() const { return shown; }
    const playerstats::PlayScore& getScore() const { return score; }
    // The mark's words for a score, empty when there is nothing to mark.
    static const char* markFor(const playerstats::PlayScore& score);

  private:
    tw::Node* row = nullptr;
    tw::Node* moves = nullptr;
    tw::Node* target = nullptr;
    tw::Node* best = nullptr;
    tw::Node* mark = nullptr;
    playerstats::PlayScore score;
    bool shown = false;
};
