#include "game/screens/OverScore.h"

#include "engine/ui/Text.h"
#include "game/screens/ScreenCommon.h"

void OverScore::attach(tw::Node* dialog) {
    row = screen::find(dialog, "play_score");
    moves = screen::find(row, "num_moves");
    target = screen::find(row, "num_target");
    best = screen::find(row, "num_best");
    mark = screen::find(dialog, "txt_mark");
    hide();
}

const char* OverScore::markFor(const playerstats::PlayScore& s) {
    if (s.newBest && s.withinTarget) return "NEW BEST, WITHIN TARGET!";
    if (s.newBest) return "NEW BEST!";
    if (s.withinTarget) return "WITHIN TARGET!";
    return "";
}

void OverScore::show(const playerstats::PlayScore& s) {
    score = s;
    shown = true;
    screen::setVisible(row, true);
    screen::setNumber(moves, "%d", s.moves);
    screen::setNumber(target, "%d", s.target);
    screen::setNumber(best, "%d", s.best);
    const char* words = markFor(s);
    if (auto* text = dynamic_cast<tw::ui::Text*>(mark)) text->setString(words);
    screen::setVisible(mark, *words != '\0');
}

void OverScore::hide() {
    shown = false;
    screen::setVisible(row, false);
    screen::setVisible(mark, false);
}
