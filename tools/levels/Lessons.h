#pragma once

// The lessons of the first world: what each one teaches, and the proof that its level
// demands it. A lesson holds when every shortest solution of its board shows the idea (and,
// for some, when a wrong way exists that the idea avoids), so a player cannot finish the
// level in the target without meeting it.

#include "CoreGen.h"
#include "Solver.h"

#include <string>

namespace lv {

constexpr int kLessonLevels = 10;

struct LessonPlan {
    int optimum;
    const char* idea;   // the line the game shows
    const char* demand; // what verify checks, for the table in the README
};

// nullptr past the lessons.
const LessonPlan* lessonPlan(int index);

// Boards a newcomer's small lessons (levels 1 to 4) may reach at most.
constexpr size_t kSmallLessonBoards = 2000;

// Why the board `from` of a graded component does not demand lesson `index`'s idea; empty
// when it does.
std::string lessonProblem(int index, const Component& comp, const StateGraph& g,
                          const TrackRules& rules, uint32_t from);

} // namespace lv
