// The slide the first levels show a new player: it must start a shortest solution, so
// following it never costs a move.
#include "game/core/Lesson.h"
#include "game/core/LevelReader.h"
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"

#include <gtest/gtest.h>

using namespace tw::core;

namespace {

// The fewest slides that join the track from `board`, trying up to `limit`; -1 past it.
int shortest(const Board& board, int limit) {
    if (walkTrack(board, nullptr)) return 0;
    for (int n = 1; n <= limit; ++n)
        if (firstShortestSlide(board, n)) return n;
    return -1;
}

TEST(Lesson, ShownSlideStartsAShortestSolutionOfEveryLessonLevel) {
    const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json", {.readSlides = true});
    ASSERT_EQ(read.fault, LevelFileFault::None) << describeFault(read);
    ASSERT_GE(read.levels.size(), size_t(kLessonCount));
    for (int k = 0; k < kLessonCount; ++k) {
        const LevelRecord& level = read.levels[size_t(k)].record;
        const int optimum = level.targetMoves;
        const auto first = firstShortestSlide(level.board, optimum);
        ASSERT_TRUE(first) << "level " << k + 1;
        // One slide short of the optimum finds nothing: the optimum is what the file says.
        EXPECT_FALSE(firstShortestSlide(level.board, optimum - 1)) << "level " << k + 1;
        const auto after = slide(level.board, first->cell, first->dir);
        ASSERT_TRUE(after) << "level " << k + 1;
        EXPECT_EQ(shortest(*after, optimum), optimum - 1) << "level " << k + 1;
    }
}

TEST(Lesson, NoSlideIsShownOnAJoinedTrackOrBeyondTheBound) {
    const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json", {.readSlides = true});
    ASSERT_EQ(read.fault, LevelFileFault::None) << describeFault(read);
    const LevelRecord& level = read.levels[2].record; // three slides
    Board solved = level.board;
    for (const SolutionSlide& s : level.slides) {
        const auto next = slide(solved, cellNumber(s.x, s.y), EnumDirection(s.dir));
        ASSERT_TRUE(next);
        solved = *next;
    }
    ASSERT_TRUE(walkTrack(solved, nullptr));
    EXPECT_FALSE(firstShortestSlide(solved, 6));
    EXPECT_FALSE(firstShortestSlide(level.board, 0));
    EXPECT_FALSE(firstShortestSlide(level.board, level.targetMoves - 1));
}

TEST(Lesson, LinesCoverTheLessonsOnly) {
    for (int k = 0; k < kLessonCount; ++k) {
        ASSERT_NE(lessonLine(k), nullptr);
        EXPECT_GT(std::string(lessonLine(k)).size(), 5u);
    }
    EXPECT_EQ(lessonLine(-1), nullptr);
    EXPECT_EQ(lessonLine(kLessonCount), nullptr);
}

} // namespace
