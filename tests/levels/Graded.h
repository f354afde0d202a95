#pragma once

// A level's reachable boards, their graph and its rules, as the grading players walk them.
#include "CoreGen.h"
#include "Solver.h"

#include <gtest/gtest.h>

struct Graded {
    lv::TrackRules rules;
    lv::Component comp;
    lv::StateGraph graph;
};

inline Graded grade(const lv::Level& lv) {
    Graded g;
    g.rules = lv::levelRules(lv);
    EXPECT_TRUE(lv::gradeComponent(lv::packBoard(lv), g.rules, 1u << 22, g.comp));
    g.graph = lv::buildGraph(g.comp, g.rules);
    return g;
}
