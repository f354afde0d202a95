#include "LevelFile.h"
#include "game/core/LevelReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace tw::core;

namespace {

std::string cell(int t, int a, const char* fix = "false", const char* path = "false") {
    return "{\"t\":" + std::to_string(t) + ",\"a\":" + std::to_string(a) + ",\"isFix\":" + fix +
           ",\"isPathCell\":" + path + "}";
}

// One level whose blank tiles carry their place in the file as their opening code (a blank
// takes any), so the order can be read back; the start and goal sit in the last two cells.
std::string orderedLevel() {
    std::string s = "{\"moves\":[{\"x\":1,\"y\":2,\"d\":3}],\"extra\":7,\"data\":[";
    for (int i = 0; i < 4; ++i) {
        s += i ? ",[" : "[";
        for (int j = 0; j < 4; ++j) {
            const int c = cellNumber(i, j);
            s += (j ? "," : "") + (c < 14 ? cell(1, c) : cell(c - 12, 1));
        }
        s += "]";
    }
    return s + "],\"path\":[{\"x\":0,\"y\":1,\"t\":2,\"a\":3}]}";
}

TEST(LevelFile, CellsAreColumnMajorAndMemberOrderDoesNotMatter) {
    const lv::LevelFile f = lv::parseLevels("[" + orderedLevel() + "]");
    ASSERT_TRUE(f.problems.empty());
    ASSERT_EQ(f.levels.size(), 1u);
    const lv::Level& lv = f.levels[0];
    EXPECT_EQ(lv.cells[1].opening, 1); // column 0, row 1
    EXPECT_EQ(lv.cells[4].opening, 4); // column 1, row 0
    EXPECT_EQ(lv.cells[15], (tw::core::Cell{3, 1, false}));
    EXPECT_FALSE(lv.pathCells[15]);
    EXPECT_EQ(lv.moves, (std::vector<lv::SolutionSlide>{{1, 2, 3}}));
    EXPECT_EQ(lv.path, (std::vector<lv::RouteStep>{{0, 1, 2, 3}}));
    // Written back and read again, nothing changes.
    const lv::LevelFile again = lv::parseLevels(lv::writeLevels(f.levels));
    ASSERT_EQ(again.levels.size(), 1u);
    EXPECT_EQ(again.levels[0].cells, lv.cells);
    EXPECT_EQ(again.levels[0].pathCells, lv.pathCells);
    EXPECT_EQ(lv::writeLevels(again.levels), lv::writeLevels(f.levels));
}

TEST(LevelFile, MalformedInputIsReportedNotGuessed) {
    struct Case {
        const char* name;
        std::string text;
        int level;
        const char* mentions;
    };
    std::string level = orderedLevel();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = level;
        s.replace(s.find(from), from.size(), to);
        return "[" + level + "," + s + "]";
    };
    const Case cases[] = {
        {"syntax error", "[{\"data\":", -1, "not valid JSON"},
        {"root object", "{\"levels\":[]}", -1, "not an array"},
        {"number for a boolean", replaced("\"isFix\":false", "\"isFix\":0"), 1, "isFix"},
        {"integer too large", replaced("\"t\":1", "\"t\":4294967296"), 1, "32-bit"},
        {"fraction", replaced("\"d\":3", "\"d\":3.5"), 1, "\"d\""},
        {"missing moves", replaced("\"moves\"", "\"mooves\""), 1, "moves"},
        {"empty column", replaced("\"data\":[[", "\"data\":[[]],\"x\":[["), 1,
         "column 0 of \"data\" does not hold 4 cells"},
        {"five columns", replaced("]],\"path\"", "],[]],\"path\""), 1, "4 columns"},
        {"moves that are not slides", replaced("[{\"x\":1,\"y\":2,\"d\":3}]", "[5]"), 1,
         "move 0: not an object"},
        {"level not an object", "[" + level + ",3]", 1, "not an object"},
    };
    for (const Case& c : cases) {
        const lv::LevelFile f = lv::parseLevels(c.text);
        ASSERT_EQ(f.problems.size(), 1u) << c.name;
        EXPECT_EQ(f.problems[0].level, c.level) << c.name;
        EXPECT_NE(f.problems[0].what.find(c.mentions), std::string::npos)
            << c.name << ": " << f.problems[0].what;
        if (c.level >= 0) {
            EXPECT_TRUE(f.readable[0]) << c.name;
            EXPECT_FALSE(f.readable[c.level]) << c.name;
        }
    }
}

// The tools read the game's file with the game's reader, and ask more of it: the moves must
// be the solution's slides. The game only counts them.
TEST(LevelFile, ToolsAskForSlidesWhereTheGameCountsMoves) {
    std::string text = "[" + orderedLevel() + "]";
    const std::string slides = "[{\"x\":1,\"y\":2,\"d\":3}]";
    text.replace(text.find(slides), slides.size(), "[5,6]");
    const lv::LevelFile f = lv::parseLevels(text);
    ASSERT_EQ(f.readable, std::vector<bool>{false});
    const tw::core::LevelFileContents game = tw::core::readLevels(text);
    ASSERT_EQ(game.levels.size(), 1u);
    EXPECT_TRUE(game.levels[0].playable()) << game.levels[0].problem;
    EXPECT_EQ(game.levels[0].record.targetMoves, 2);
}

} // namespace
