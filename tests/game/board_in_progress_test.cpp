// The board in progress in the save store: kept, read back, and a damaged one dropped with
// one log line and nothing else touched.
#include "shell_support.h"

#include "game/core/LevelReader.h"
#include "game/services/BoardInProgress.h"

#include <optional>

using namespace tw::core;

namespace {

// Checks how a saved board is written to the user-default store, read back, and dropped when its
// text can't be used. Each test starts from the fresh store and loads the level file. Its load()
// then hands BoardInProgress a lookup from level id to board, which the saved slides are checked
// against. Tests plant text under the "boardInProgress" key, call load(), then look at the result,
// the captured log and the store.
class BoardInProgressTest : public shelltest::FreshStore {
  protected:
    tw::UserDefault* store() { return tw::UserDefault::getInstance(); }
    void SetUp() override {
        FreshStore::SetUp();
        const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json", {.readSlides = true});
        ASSERT_GE(read.levels.size(), 181u);
        // Levels count from 1 and the vector from 0, so index 180 is level 181; the size check
        // above keeps the index in range. The record is copied into the fixture because the lookup
        // returns a pointer to its board after this local list is gone.
        level181 = read.levels[180].record;
    }
    std::optional<SavedBoard> load() {
        return BoardInProgress::load([this](int id) -> const Board* {
            return id == 181 ? &level181.board : nullptr; // the others have no record here
        });
    }
    LevelRecord level181;
};

// Two slides of the level's solution, the second undone, with the level's first three
// track tiles as the stars.
constexpr const char* kGood = "B1 181 2 35a 1 1 dt";

TEST_F(BoardInProgressTest, KeptBoardReadsBackAndStays) {
    ASSERT_TRUE(readSavedBoard(kGood).board.has_value());
    BoardInProgress::save(*readSavedBoard(kGood).board);
    EXPECT_EQ(store()->getStringForKey("boardInProgress"), kGood);
    shelltest::LogCapture log;
    const std::optional<SavedBoard> b = load();
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->levelId, 181);
    // The cursor is the sixth field of kGood: 1 of its 2 slides is applied, the other is undone.
    EXPECT_EQ(b->applied, 1);
    EXPECT_TRUE(b->guideShown);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(BoardInProgress::isSaved());
    BoardInProgress::drop();
    EXPECT_FALSE(BoardInProgress::isSaved());
    EXPECT_FALSE(load().has_value());
}

TEST_F(BoardInProgressTest, DamagedBoardIsDroppedWithOneLineAndNothingElse) {
    struct Case {
        const char* what;
        const char* text;
        const char* reason;
    };
    // Most rows change one part of kGood, so the reason can be traced to it: a sixth field of 3
    // puts the cursor past 2 slides.
    const Case cases[] = {
        {"bad bytes", "\x01\xff garbage", "not seven or eight fields"},
        {"a later format", "B9 181 2 35a 1 1 dt", "format B9 unknown"},
        {"a level out of range", "B1 400 2 35a 1 1 dt", "level is not a number in 1..350"},
        {"a level without a record", "B1 12 0 . 0 0 .", "level 12 has no playable record"},
        {"a slide not legal there", "B1 181 2 35a 1 1 AA", "slide 1 is refused"},
        {"a cursor past the end", "B1 181 2 35a 1 3 dt", "cursor lies past the 2 slides"},
        {"a mark field too few", "B2 181 2 35a 1 1 dt", "B2 with 7 fields, not 8"},
        {"a mark flag not 0 or 1", "B2 181 2 35a 1 x 1 dt", "mark flag is not 0 or 1"},
    };
    for (const Case& c : cases) {
        store()->setIntegerForKey("user_data_rubies", 31);
        store()->setStringForKey("myBoards", "BCwFYhUEN3RBGMQ7");
        store()->setStringForKey("boardInProgress", c.text);
        // Made anew for each case, so the count of one line belongs to this case's load alone.
        shelltest::LogCapture log;
        EXPECT_FALSE(load().has_value()) << c.what;
        // Must be fatal, since lines[0] is read next and would not exist in an empty log.
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("resume: the saved board is damaged and dropped"),
                  std::string::npos)
            << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
        EXPECT_FALSE(BoardInProgress::isSaved()) << c.what;
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 0), 31) << c.what;
        EXPECT_EQ(store()->getStringForKey("myBoards"), "BCwFYhUEN3RBGMQ7") << c.what;
        // Read once more: gone, and silent.
        EXPECT_FALSE(load().has_value());
        EXPECT_EQ(log.lines.size(), 1u) << c.what;
    }
}

TEST_F(BoardInProgressTest, ValueOfAnotherTypeIsDamageToo) {
    // An integer sits under the key where save() writes text; load() must drop it like damaged
    // text.
    store()->setIntegerForKey("boardInProgress", 42);
    shelltest::LogCapture log;
    EXPECT_FALSE(load().has_value());
    EXPECT_EQ(log.count("resume: the saved board is damaged"), 1);
    EXPECT_FALSE(BoardInProgress::isSaved());
}

} // namespace
