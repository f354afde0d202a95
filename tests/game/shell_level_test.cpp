/*
 * Feeds JSON level texts to the shared BRIXLvData store and checks which levels, move targets and
 * log lines come out. The store is a singleton, so the LevelStore fixture empties it before and
 * after a test. Tests go in through parseJsonText with a fixture or a built string, or through
 * parseJsonFile after redirecting the FileUtils search paths. They read back through getLevel,
 * which counts from 1, and through the vectors, which count from 0. A LogCapture has to exist
 * before the parse whose lines it is to collect.
 */
#include "engine/assets/FileUtils.h"
#include "game/level/BRIXLvData.h"
#include "shell_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using shelltest::LogCapture;

const std::string kData = std::string(TW_SOURCE_DIR) + "/tests/game/data/shell/";

// Opened in binary so that the bytes reach the parser unchanged. A file that cannot be opened
// gives an empty string, which then shows up in the caller's checks on the store.
std::string readFixture(const std::string& name) {
    std::ifstream in(kData + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A case named after its fixture file, without the extension.
template <class Case> std::string fixtureName(const ::testing::TestParamInfo<Case>& info) {
    // GoogleTest accepts only letters, digits and underscores in these names and wants them unique
    // within a suite, so fixture stems must keep to that: "two_starts.json" becomes "two_starts".
    const std::string file = info.param.file;
    return file.substr(0, file.find('.'));
}

class LevelStore : public ::testing::Test {
  protected:
    void SetUp() override { store()->clear(); }
    void TearDown() override { store()->clear(); }
    static BRIXLvData* store() { return BRIXLvData::getInstance(); }
    // Counts slots, refused levels included, while getLevel gives null for a refused one: a size
    // of 3 does not mean three playable levels.
    size_t size() const { return store()->getLevelDataVec().size(); }
};

TEST_F(LevelStore, ReadsLevelsInFileOrder) {
    store()->parseJsonText(readFixture("good.json"));
    ASSERT_EQ(size(), 3u);
    // One entry for each level, in file order; the 0 belongs to level 2, which has no moves.
    EXPECT_EQ(store()->getTargetVec(), (std::vector<int>{3, 0, 7}));

    const TileData* first = store()->getLevel(1);
    ASSERT_NE(first, nullptr);
    std::vector<dataConfig> cells = first->getLevelData();
    ASSERT_EQ(cells.size(), 16u);
    // Column-major: cell 0 is column 0 row 0, cell 1 the one below it, cell 4 column 1 row 0.
    EXPECT_EQ(cells[0].t, 2);
    EXPECT_TRUE(cells[0].isFix);
    EXPECT_TRUE(cells[0].isPathCell);
    EXPECT_EQ(cells[1].t, 4);
    EXPECT_EQ(cells[1].a, 1);
    EXPECT_FALSE(cells[1].isFix);
    // The cell number is column * 4 + row: 5 is column 1 row 1, and 15 is column 3 row 3, the last
    // one.
    EXPECT_EQ(cells[5].t, 0);
    EXPECT_EQ(cells[15].t, 3);
    std::vector<pathConfig> path = first->getLevelPath();
    ASSERT_EQ(path.size(), 2u);
    // x is the column and y the row: (0,1) is cell 0 * 4 + 1 = 1, and the step's t and a match the
    // 4 and 1 checked for that cell above.
    EXPECT_EQ(path[1].x, 0);
    EXPECT_EQ(path[1].y, 1);
    EXPECT_EQ(path[1].t, 4);
    EXPECT_EQ(path[1].a, 1);
    EXPECT_EQ(first->getTargetMoves(), 3);

    // Level 2 has its members in another order, extra members and no moves.
    const TileData* second = store()->getLevel(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTargetMoves(), 0);
    EXPECT_EQ(second->getLevelData()[0].a, 1);

    // With three levels the valid numbers are 1 to 3; one below, one above and a negative number
    // must give null.
    EXPECT_EQ(store()->getLevel(0), nullptr);
    EXPECT_EQ(store()->getLevel(4), nullptr);
    EXPECT_EQ(store()->getLevel(-90), nullptr);
}

TEST_F(LevelStore, ReaderCopiesCannotChangeTheRecord) {
    store()->parseJsonText(readFixture("good.json"));
    std::vector<dataConfig> cells = store()->getLevel(1)->getLevelData();
    cells[0].t = 5;
    // Reads the store again: the 5 went into the local vector, so the record must still show the 2
    // from the file.
    EXPECT_EQ(store()->getLevel(1)->getLevelData()[0].t, 2);
}

// A broken level keeps its slot: level 3 stays level 3 and only level 2 is refused.
struct BrokenLevel {
    const char* file;
    const char* logged; // part of the one line naming the level and what is wrong
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenLevel. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenLevel& c, std::ostream* os) {
    *os << c.file << " (logs \"" << c.logged << "\")";
}

// WithParamInterface adds GetParam without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from LevelStore.
class BrokenLevels : public LevelStore, public ::testing::WithParamInterface<BrokenLevel> {};

TEST_P(BrokenLevels, KeepTheirSlotAndAreRefused) {
    LogCapture log;
    store()->parseJsonText(readFixture(GetParam().file));
    ASSERT_EQ(size(), 3u);
    ASSERT_EQ(store()->getTargetVec().size(), 3u);
    EXPECT_NE(store()->getLevel(1), nullptr);
    EXPECT_EQ(store()->getLevel(2), nullptr);
    const TileData* third = store()->getLevel(3);
    ASSERT_NE(third, nullptr);
    // The target of 5 shows that slot 3 holds the file's third level and that nothing moved up
    // into the gap.
    EXPECT_EQ(third->getTargetMoves(), 5);
    EXPECT_EQ(store()->getTargetVec()[2], 5);
    EXPECT_FALSE(store()->getLevelDataVec().at(1)->isUsable());
    // A refused record still reports 16 cells, also for fixtures whose grid has another size, such
    // as fewer_cells and five_by_five.
    EXPECT_EQ(store()->getLevelDataVec().at(1)->getLevelData().size(), 16u);
    ASSERT_EQ(log.count("level 2"), 1);
    // Together with the counts around it, this puts the level number and the reason in the same
    // single line. The message tests for an empty log before it takes lines[0].
    EXPECT_EQ(log.count(GetParam().logged), 1) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    LevelFile, BrokenLevels,
    ::testing::Values(
        BrokenLevel{"wrong_type_string.json", "\"t\""},
        BrokenLevel{"wrong_type_path.json", "path step 1: \"y\""},
        BrokenLevel{"huge_number.json", "\"a\""}, BrokenLevel{"fraction_number.json", "\"t\""},
        BrokenLevel{"bool_as_number.json", "\"isFix\""},
        BrokenLevel{"fewer_cells.json", "column 3 of \"data\" does not hold 4 cells"},
        BrokenLevel{"five_by_five.json", "column 0 of \"data\" does not hold 4 cells"},
        BrokenLevel{"five_columns.json", "\"data\" does not hold 4 columns"},
        BrokenLevel{"route_off_board.json", "path step 1: cell (7,1) is off the board"},
        BrokenLevel{"missing_member.json", "\"path\""},
        BrokenLevel{"missing_cell_member.json", "\"isPathCell\""},
        BrokenLevel{"moves_not_array.json", "\"moves\""},
        BrokenLevel{"two_starts.json", "exactly one start tile and exactly one goal tile"},
        BrokenLevel{"no_goal.json", "exactly one start tile and exactly one goal tile"},
        BrokenLevel{"level_not_object.json", "not an object"}),
    fixtureName<BrokenLevel>);

// Codes the openings table does not name are drawn as plain blanks: such a level is played,
// with its codes as written.
struct OddCodes {
    const char* file;
    // Column-major as above: 4 is column 1 row 0, 7 is column 1 row 3, 8 is column 2 row 0.
    int cell; // cell number in the file's order
    dataConfig expected;
};

void PrintTo(const OddCodes& c, std::ostream* os) {
    *os << c.file << " (cell " << c.cell << ": t=" << c.expected.t << " a=" << c.expected.a << ")";
}

class OddCodesLevels : public LevelStore, public ::testing::WithParamInterface<OddCodes> {};

TEST_P(OddCodesLevels, LoadAsWritten) {
    LogCapture log;
    store()->parseJsonText(readFixture(GetParam().file));
    ASSERT_EQ(size(), 3u);
    const TileData* second = store()->getLevel(2);
    ASSERT_NE(second, nullptr);
    // lines[0] is evaluated only when the check fails, which is when there is a line to show.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    const dataConfig got = second->getLevelData()[size_t(GetParam().cell)];
    const dataConfig& want = GetParam().expected;
    EXPECT_EQ(got.t, want.t);
    EXPECT_EQ(got.a, want.a);
    EXPECT_EQ(got.isFix, want.isFix);
    EXPECT_EQ(got.isPathCell, want.isPathCell);
    EXPECT_EQ(store()->getTargetVec()[1], 3);
}

INSTANTIATE_TEST_SUITE_P(
    LevelFile, OddCodesLevels,
    ::testing::Values(OddCodes{"unknown_kind.json", 4, {99, 0, false, true}},
                      OddCodes{"negative_opening.json", 8, {5, -7, false, true}},
                      OddCodes{"huge_opening.json", 7, {4, 1000000, false, false}}),
    fixtureName<OddCodes>);

TEST_F(LevelStore, AByteOrderMarkBeforeTheFileIsPassedOver) {
    LogCapture log;
    store()->parseJsonText("\xEF\xBB\xBF" + readFixture("good.json"));
    EXPECT_EQ(size(), 3u);
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    EXPECT_EQ(store()->getTargetVec(), (std::vector<int>{3, 0, 7}));
}

// A million broken records must not print a million lines: the first few are named, the
// rest counted once, and every one keeps its slot.
TEST_F(LevelStore, BrokenLevelsAreNamedUpToALimitThenCounted) {
    // Builds [7,7,...,7] with 1000 elements. A number is valid JSON but not a level object, so the
    // parse succeeds and the records are refused one by one.
    std::string text = "[";
    for (int k = 0; k < 1000; ++k)
        text += k ? ",7" : "7";
    LogCapture log;
    store()->parseJsonText(text + "]");
    EXPECT_EQ(size(), 1000u);
    EXPECT_EQ(store()->getLevel(1000), nullptr);
    const size_t named = BRIXLvData::kLoggedBrokenLevels;
    ASSERT_EQ(log.lines.size(), named + 1);
    EXPECT_EQ(log.count("cannot be played: the level is not an object"), int(named));
    // The word after the number keeps "level 1" from also matching "level 10".
    EXPECT_EQ(log.count("level 1 cannot"), 1);
    // Holds while the limit is at most 10; with a limit of 10 the summary line would speak of 990
    // more levels.
    EXPECT_EQ(log.count("level 11 cannot"), 0);
    EXPECT_EQ(log.count(std::to_string(1000 - named) + " more levels cannot be played"), 1)
        << log.lines.back();
}

// One bad token: the one line says which file and where, not only what.
TEST_F(LevelStore, SyntaxErrorNamesTheFileAndWhere) {
    const std::string text = "[\n  {\"data\": [1,,2]}\n]";
    LogCapture log;
    store()->parseJsonText(text);
    EXPECT_EQ(size(), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string where =
        "lv.json at byte offset " + std::to_string(text.find(",,") + 1) + ", line 2";
    EXPECT_EQ(log.count("GetParseError Invalid value."), 1) << log.lines[0];
    EXPECT_EQ(log.count(where), 1) << log.lines[0];
}

TEST_F(LevelStore, SyntaxErrorLoadsNothingAndLogsTheParserMessage) {
    LogCapture log;
    store()->parseJsonText(readFixture("truncated.json"));
    EXPECT_EQ(size(), 0u);
    EXPECT_TRUE(store()->getTargetVec().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.count("GetParseError Invalid value."), 1) << log.lines[0];
}

TEST_F(LevelStore, RootObjectLoadsNothing) {
    LogCapture log;
    store()->parseJsonText(readFixture("root_object.json"));
    EXPECT_EQ(size(), 0u);
    EXPECT_EQ(log.count("root is not an array"), 1);
}

TEST_F(LevelStore, DeeplyNestedInputDoesNotExhaustTheStack) {
    LogCapture log;
    // About a million opening brackets. A recursive parse would take a stack frame for each, so
    // the depth has to be refused first; the log line shows that it was.
    store()->parseJsonText(std::string(1 << 20, '['));
    EXPECT_EQ(size(), 0u);
    EXPECT_EQ(log.count("nested deeper than"), 1);

    // Brackets inside strings are text, not nesting.
    std::string text = readFixture("good.json");
    // Adds a first member to level 1 whose text is an escaped quote and then 1000 brackets. A
    // depth count that took the escaped quote for the end of the string would see those brackets
    // as nesting and refuse the file.
    text.insert(text.find('{') + 1, "\"note\": \"\\\"" + std::string(1000, '[') + "\", ");
    store()->parseJsonText(text);
    EXPECT_EQ(size(), 3u);
    EXPECT_NE(store()->getLevel(1), nullptr);
}

TEST_F(LevelStore, TextWithAnEmbeddedNulIsRejected) {
    std::string text = readFixture("good.json");
    // The string carries its own length, so half of the file still follows the zero byte; nothing
    // may be loaded from the part before it.
    text.insert(text.size() / 2, 1, '\0');
    store()->parseJsonText(text);
    EXPECT_EQ(size(), 0u);
}

// parseJsonFile finds "lv.json" through the search paths, as the game does.
TEST_F(LevelStore, FileFromTheSearchPathsAndAMissingFile) {
    tw::FileUtils* files = tw::FileUtils::getInstance();
    // FileUtils is shared by the whole process, so its settings are saved here and put back at the
    // end. The ASSERT below comes before the first change, so its early return leaves them
    // untouched.
    std::vector<std::string> savedPaths = files->getSearchPaths();
    std::string savedRoot = files->getDefaultResourceRootPath();
    const twtest::ScratchFolder scratch("tw_shell_empty_");
    ASSERT_TRUE(scratch.made());
    const std::string& pattern = scratch.path();

    // Points the default root at an empty folder, so that the second half cannot find a real
    // lv.json there.
    files->setDefaultResourceRootPath(std::string(pattern) + "/");
    files->setSearchPaths({kData + "lvdir/"});
    store()->parseJsonFile();
    EXPECT_EQ(size(), 2u);
    EXPECT_NE(store()->getLevel(2), nullptr);

    // Drops the two levels just loaded, so that the zero below speaks for the second call alone.
    store()->clear();
    files->setSearchPaths({});
    {
        LogCapture log;
        store()->parseJsonFile();
        EXPECT_EQ(size(), 0u);
        // A file that is not found ends up as an empty text, hence the parser's message for an
        // empty document.
        EXPECT_EQ(log.count("GetParseError The document is empty."), 1);
    }
    files->setSearchPaths(savedPaths);
    files->setDefaultResourceRootPath(savedRoot);
}

// A level file far larger than any real one is refused from its size, before it is read:
// the file here is sparse, 100 MB long and nothing on disk.
TEST_F(LevelStore, OversizedFileIsRefusedUnread) {
    tw::FileUtils* files = tw::FileUtils::getInstance();
    std::vector<std::string> savedPaths = files->getSearchPaths();
    const twtest::ScratchFolder scratch("tw_shell_big_");
    ASSERT_TRUE(scratch.made());
    const std::string& pattern = scratch.path();
    const std::string dir = std::string(pattern) + "/";
    // The temporary stream closes at the end of this statement, so the bracket is written before
    // the file is resized.
    std::ofstream(dir + "lv.json") << "[";
    // 100 << 20 is the 104857600 bytes expected in the log line.
    std::filesystem::resize_file(dir + "lv.json", 100u << 20);
    files->setSearchPaths({dir});
    {
        LogCapture log;
        store()->parseJsonFile();
        EXPECT_EQ(size(), 0u);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.count(dir + "lv.json: 104857600 bytes, more than the"), 1) << log.lines[0];
    }
    files->setSearchPaths(savedPaths);
}

} // namespace
