#include "game/core/LevelReader.h"

#include "../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using tw::core::LevelFileFault;
using tw::core::readLevels;

std::string cell(const std::string& t = "1", const std::string& a = "0") {
    return "{\"t\":" + t + ",\"a\":" + a + ",\"isFix\":false,\"isPathCell\":false}";
}

// A playable level: start at the top left, goal at the bottom right, blanks between; `first`
// replaces the text of cell (0,1) and `moves` the moves array.
std::string level(const std::string& first = cell(), const std::string& moves = "[]",
                  const std::string& path = "[{\"x\":0,\"y\":0,\"t\":2,\"a\":1}]") {
    std::string data = "[";
    for (int i = 0; i < 4; ++i) {
        data += i ? ",[" : "[";
        for (int j = 0; j < 4; ++j) {
            const std::string c = i == 0 && j == 0   ? cell("2", "1")
                                  : i == 3 && j == 3 ? cell("3", "0")
                                  : i == 0 && j == 1 ? first
                                                     : cell();
            data += (j ? "," : "") + c;
        }
        data += "]";
    }
    return "{\"data\":" + data + "],\"path\":" + path + ",\"moves\":" + moves + "}";
}

TEST(LevelReader, NumbersAreThirtyTwoBitIntegersOnly) {
    struct Case {
        const char* opening;
        bool playable;
    };
    // A blank takes any opening, so only the number's form decides here.
    const Case cases[] = {{"2147483647", true},   {"-2147483648", true}, {"2147483648", false},
                          {"-2147483649", false}, {"1.0", false},        {"1e2", false},
                          {"\"1\"", false},       {"true", false},       {"null", false},
                          {"[1]", false},         {"{}", false}};
    for (const Case& c : cases) {
        const auto read = readLevels("[" + level(cell("1", c.opening)) + "]");
        ASSERT_EQ(read.fault, LevelFileFault::None) << c.opening;
        ASSERT_EQ(read.levels.size(), 1u);
        EXPECT_EQ(read.levels[0].playable(), c.playable) << c.opening;
        if (!c.playable) {
            EXPECT_EQ(read.levels[0].problem, "cell (0,1): \"a\" is not a 32-bit integer");
        }
    }
}

TEST(LevelReader, EveryLevelObjectKeepsItsSlot) {
    // Broken in every way the reader passes over: a scalar, an array, nested junk inside a
    // member it reads and inside one it ignores.
    const std::string text =
        "[" + level() + ",7,[[1],{\"a\":[]}]," + level(cell("{\"x\":[[[]]]}")) + "," +
        level(cell("1,\"note\":{\"x\":[[1]]}")) + "," + level(cell("1"), "[1,[2],{\"3\":4}]") + "]";
    const auto read = readLevels(text);
    ASSERT_EQ(read.fault, LevelFileFault::None);
    ASSERT_EQ(read.levels.size(), 6u);
    const bool playable[] = {true, false, false, false, true, true};
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(read.levels[k].playable(), playable[k]) << k << ": " << read.levels[k].problem;
    EXPECT_EQ(read.levels[1].problem, "the level is not an object");
    EXPECT_EQ(read.levels[2].problem, "the level is not an object");
    EXPECT_EQ(read.levels[3].problem, "cell (0,1): \"t\" is not a 32-bit integer");
    EXPECT_EQ(read.levels[5].record.targetMoves, 3); // only the count of moves matters
    EXPECT_EQ(read.levels[0].record.board.cells[0].kind, 2);
    EXPECT_EQ(read.levels[0].record.route.size(), 1u);
}

TEST(LevelReader, TheFirstOfARepeatedMemberCounts) {
    const auto read = readLevels("[" +
                                 level("{\"t\":4,\"a\":1,\"t\":9,\"isFix\":true,"
                                       "\"isPathCell\":true,\"isFix\":7}") +
                                 "]");
    ASSERT_EQ(read.levels.size(), 1u);
    ASSERT_TRUE(read.levels[0].playable()) << read.levels[0].problem;
    EXPECT_EQ(read.levels[0].record.board.cells[1], (tw::core::Cell{4, 1, true}));
    EXPECT_TRUE(read.levels[0].record.pathCells[1]);
}

TEST(LevelReader, SlidesAreReadOnlyWhenAsked) {
    const std::string slides = "[{\"x\":0,\"y\":1,\"d\":3},{\"d\":0,\"y\":2,\"x\":1}]";
    const auto counted = readLevels("[" + level(cell(), slides) + "]");
    ASSERT_TRUE(counted.levels[0].playable());
    EXPECT_EQ(counted.levels[0].record.targetMoves, 2);
    EXPECT_TRUE(counted.levels[0].record.slides.empty());

    const auto read = readLevels("[" + level(cell(), slides) + "]", {.readSlides = true});
    ASSERT_TRUE(read.levels[0].playable());
    EXPECT_EQ(read.levels[0].record.slides,
              (std::vector<tw::core::SolutionSlide>{{0, 1, 3}, {1, 2, 0}}));

    const auto loose =
        readLevels("[" + level(cell(), "[{\"x\":0,\"y\":1}]") + "]", {.readSlides = true});
    EXPECT_EQ(loose.levels[0].problem, "move 0: missing \"d\"");
}

// A cell or route step with codes the openings table does not name is still a tile the game
// draws (a plain blank, a plain guide picture): it loads as written.
TEST(LevelReader, CodesOutsideTheTablesLoadAsWritten) {
    struct Case {
        const char* name;
        std::string cellText;
        tw::core::Cell cell;
    };
    const Case cases[] = {
        {"kind 6", cell("6", "0"), {6, 0, false}},
        {"kind 99", cell("99", "0"), {99, 0, false}},
        {"negative kind", cell("-3", "2"), {-3, 2, false}},
        {"straight code 2", cell("4", "2"), {4, 2, false}},
        {"straight code 3", cell("4", "3"), {4, 3, false}},
        {"curve code -7", cell("5", "-7"), {5, -7, false}},
        {"straight code 1000000", cell("4", "1000000"), {4, 1000000, false}},
        {"fixed kind 7", "{\"t\":7,\"a\":1,\"isFix\":true,\"isPathCell\":true}", {7, 1, true}},
    };
    for (const Case& c : cases) {
        const auto read = readLevels("[" + level(c.cellText) + "]");
        ASSERT_EQ(read.levels.size(), 1u) << c.name;
        ASSERT_TRUE(read.levels[0].playable()) << c.name << ": " << read.levels[0].problem;
        EXPECT_EQ(read.levels[0].record.board.cells[1], c.cell) << c.name;
    }
    // A start whose code the table does not list is still the level's one start.
    const std::string startCode4 = level(cell(), "[]");
    std::string odd = startCode4;
    odd.replace(odd.find(cell("2", "1")), cell("2", "1").size(), cell("2", "4"));
    const auto start = readLevels("[" + odd + "]");
    ASSERT_TRUE(start.levels[0].playable()) << start.levels[0].problem;
    EXPECT_EQ(start.levels[0].record.board.cells[0], (tw::core::Cell{2, 4, false}));

    const auto route = readLevels("[" +
                                  level(cell(), "[]",
                                        "[{\"x\":0,\"y\":0,\"t\":4,\"a\":2},"
                                        "{\"x\":3,\"y\":3,\"t\":6,\"a\":-1}]") +
                                  "]");
    ASSERT_TRUE(route.levels[0].playable()) << route.levels[0].problem;
    EXPECT_EQ(route.levels[0].record.route,
              (std::vector<tw::core::RouteStep>{{0, 0, 4, 2}, {3, 3, 6, -1}}));
    // What cannot be placed on the board still refuses the level.
    const auto off =
        readLevels("[" + level(cell(), "[]", "[{\"x\":4,\"y\":0,\"t\":4,\"a\":0}]") + "]");
    EXPECT_EQ(off.levels[0].problem, "path step 0: cell (4,0) is off the board");
}

TEST(LevelReader, AByteOrderMarkBeforeTheRootIsPassedOver) {
    const std::string text = "[" + level() + "]";
    const auto read = readLevels("\xEF\xBB\xBF" + text);
    ASSERT_EQ(read.fault, LevelFileFault::None) << tw::core::describeFault(read);
    ASSERT_EQ(read.levels.size(), 1u);
    EXPECT_TRUE(read.levels[0].playable());
    EXPECT_EQ(read.levels[0].record.board, readLevels(text).levels[0].record.board);
    // Only at the very start, and a fault after it is still found where it is in the file.
    const auto late = readLevels(" \xEF\xBB\xBF" + text);
    EXPECT_EQ(late.fault, LevelFileFault::Syntax);
    const auto broken = readLevels("\xEF\xBB\xBF[\n,]");
    ASSERT_EQ(broken.fault, LevelFileFault::Syntax);
    EXPECT_EQ(broken.faultOffset, 5u);
    EXPECT_EQ(broken.faultLine, 2u);
}

TEST(LevelReader, FaultsOfTheWholeFileLoadNothing) {
    struct Case {
        std::string text;
        LevelFileFault fault;
    };
    const Case cases[] = {
        {"", LevelFileFault::Syntax},
        {"[" + level() + ",", LevelFileFault::Syntax},
        {"[" + level() + "] []", LevelFileFault::Syntax},
        {"{\"levels\":[]}", LevelFileFault::NotArray},
        {"3", LevelFileFault::NotArray},
        // Deep brackets inside a member nobody reads still count: the limit is the file's.
        {"[" + level().insert(1, "\"x\":" + std::string(200, '[') + std::string(200, ']') + ","),
         LevelFileFault::TooDeep},
        {std::string(1 << 20, '['), LevelFileFault::TooDeep},
        // Bytes after a NUL are still part of the file.
        {"[" + level() + "]" + std::string(1, '\0') + "[]", LevelFileFault::Syntax},
    };
    for (const Case& c : cases) {
        const auto read = readLevels(c.text);
        EXPECT_EQ(read.fault, c.fault) << c.text.substr(0, 40);
        EXPECT_TRUE(read.levels.empty());
    }
    EXPECT_EQ(readLevels("[" + level() + "]").levels.size(), 1u);
}

TEST(LevelReader, ASyntaxFaultSaysWhere) {
    const std::string text = "[\n" + level() + ",\n" + level() + "x]";
    const auto read = readLevels(text);
    ASSERT_EQ(read.fault, LevelFileFault::Syntax);
    EXPECT_EQ(read.faultOffset, text.rfind('x'));
    EXPECT_EQ(read.faultLine, 3u);
    EXPECT_EQ(tw::core::describeFault(read), read.faultMessage + " at byte offset " +
                                                 std::to_string(text.rfind('x')) + ", line 3");
}

class LevelFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.made());
        dir = scratch.path();
    }
    twtest::ScratchFolder scratch{"tw_core_levels_"};
    std::string dir;
};

// The line is counted on the file as written, not on what the parser made of it: decoded
// "\n" escapes in a string before the fault do not move it.
TEST_F(LevelFileOnDisk, ASyntaxFaultSaysWhereInTheFileAsWritten) {
    const std::string text = "[{\"note\":\"\\n\\n\\n\"},\n" + level() + ",,]";
    std::ofstream(dir + "/lv.json") << text;
    const auto read = tw::core::readLevelFile(dir + "/lv.json");
    ASSERT_EQ(read.fault, LevelFileFault::Syntax);
    EXPECT_EQ(read.faultOffset, text.find(",,") + 1);
    EXPECT_EQ(read.faultLine, 2u);
}

TEST_F(LevelFileOnDisk, AFileSavedWithAByteOrderMarkIsRead) {
    std::ofstream(dir + "/lv.json") << "\xEF\xBB\xBF[" << level() << "," << level() << "]";
    const auto read = tw::core::readLevelFile(dir + "/lv.json");
    ASSERT_EQ(read.fault, LevelFileFault::None) << tw::core::describeFault(read);
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_TRUE(read.levels[1].playable());
}

TEST_F(LevelFileOnDisk, ReadsTheFileOrSaysWhyNot) {
    const std::string path = dir + "/lv.json";
    std::ofstream(path) << "[" << level() << "," << level("7") << "]";
    const auto read = tw::core::readLevelFile(path);
    ASSERT_EQ(read.fault, LevelFileFault::None);
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_FALSE(read.levels[1].playable());

    EXPECT_EQ(tw::core::readLevelFile(dir + "/none.json").fault, LevelFileFault::Unreadable);
    EXPECT_EQ(tw::core::readLevelFile(dir).fault, LevelFileFault::Unreadable);

    // Sparse: the size is refused before a byte of it is read.
    std::filesystem::resize_file(path, tw::core::kMaxLevelFileBytes + 1);
    const auto big = tw::core::readLevelFile(path);
    EXPECT_EQ(big.fault, LevelFileFault::TooLarge);
    EXPECT_EQ(big.faultOffset, tw::core::kMaxLevelFileBytes + 1);
}

TEST(LevelReader, TheShippedFileIsPlayableThroughout) {
    const auto read = tw::core::readLevelFile(TW_ASSETS_DIR "/lv.json", {.readSlides = true});
    ASSERT_EQ(read.fault, LevelFileFault::None) << tw::core::describeFault(read);
    ASSERT_EQ(read.levels.size(), 350u);
    for (const auto& slot : read.levels) {
        EXPECT_TRUE(slot.playable()) << slot.problem;
        EXPECT_EQ(size_t(slot.record.targetMoves), slot.record.slides.size());
    }
}

} // namespace
