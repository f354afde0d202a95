/*
 * Checks the announcer that passes spoken sentences to a handler, and the functions that word
 * those sentences. A sentence said calmly on a topic is told at once if that topic has been quiet
 * for a second. Otherwise it is held, a newer one replacing it, until scheduler updates release
 * it. A sentence said outright first lets out what is held. The fixture therefore has to move the
 * pinned clock and the Director's scheduler in step; the wording tests at the end only compare
 * strings and need neither.
 */
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/core/Cell.h"
#include "game/screens/GameSpeech.h"
#include "game/services/Announcer.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

// An announcer of its own on a pinned clock; time passes for the clock and the scheduler
// together, a frame at a time, as in the game.
class Calm : public ::testing::Test {
  protected:
    void SetUp() override {
        tw::Clock::pin(1000.0);
        speech.setHandler([this](const std::string& s) { heard.push_back(s); });
    }
    // The clock is shared by the whole process, so a pin left in place would freeze time for later
    // tests.
    void TearDown() override { tw::Clock::restoreSystemClock(); }
    void pass(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product a hair under 42 for 0.7 s still
        // gives 42 frames. The clock moves before the scheduler, so a timer that fires reads the
        // new time.
        for (int frames = int(seconds * 60 + 0.5); frames > 0; --frames) {
            tw::Clock::advance(1.0 / 60);
            tw::Director::getInstance()->getScheduler()->update(1.0f / 60);
        }
    }
    Announcer speech;
    std::vector<std::string> heard;
};

TEST_F(Calm, AQuickRunIsToldAtOnceThenOnceWithItsLastFigure) {
    speech.sayCalmly("moves", "1 move");
    pass(0.2);
    speech.sayCalmly("moves", "2 moves");
    pass(0.2);
    speech.sayCalmly("moves", "3 moves");
    EXPECT_EQ(heard, std::vector<std::string>{"1 move"});
    EXPECT_EQ(speech.held().at("moves"), "3 moves");
    // The passes add up to 12 + 12 + 42 = 66 frames, 1.1 s, just past the quiet second.
    pass(0.7); // a second after the first
    EXPECT_EQ(heard, (std::vector<std::string>{"1 move", "3 moves"}));
    EXPECT_TRUE(speech.held().empty());
    // The quiet second runs from the last sentence told: 0.5 s later it is still held.
    speech.sayCalmly("moves", "4 moves");
    pass(0.5);
    EXPECT_EQ(heard.size(), 2u);
    pass(0.6);
    EXPECT_EQ(heard.back(), "4 moves");
    // This outlasts the quiet after "4 moves", so the next sentence is told without any frame
    // passing. The count ends at 4 because "2 moves" was replaced while held and never told.
    pass(1.1);
    speech.sayCalmly("moves", "5 moves");
    EXPECT_EQ(heard.back(), "5 moves");
    EXPECT_EQ(speech.saidCount(), 4);
}

TEST_F(Calm, ASentenceSaidNowLetsTheHeldOneGoFirst) {
    speech.sayCalmly("moves", "1 move");
    speech.sayCalmly("moves", "2 moves");
    speech.say("Star collected, 1 of 3.");
    EXPECT_EQ(heard, (std::vector<std::string>{"1 move", "2 moves", "Star collected, 1 of 3."}));
    pass(2);
    EXPECT_EQ(heard.size(), 3u); // nothing told twice
}

TEST_F(Calm, ADroppedTopicIsNeverToldAndStartsAfresh) {
    speech.sayCalmly("moves", "1 move");
    speech.sayCalmly("moves", "2 moves");
    // Dropping forgets the held sentence and the topic's quiet second as well, which is why the
    // same words below are told at once each time.
    speech.drop("moves");
    pass(2);
    EXPECT_EQ(heard, std::vector<std::string>{"1 move"});
    speech.sayCalmly("moves", "1 move");
    speech.drop("moves");
    speech.sayCalmly("moves", "1 move"); // a new level's first slide: at once
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Calm, AHeldSentenceOutlivesTheSchedulersTimers) {
    speech.sayCalmly("moves", "1 move");
    speech.sayCalmly("moves", "2 moves");
    // This removes the timer due to release "2 moves", so the next call has to get the topic a
    // working one again.
    tw::Director::getInstance()->getScheduler()->unscheduleAll();
    speech.sayCalmly("moves", "3 moves");
    pass(1.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"1 move", "3 moves"}));
}

TEST_F(Calm, TopicsKeepTheirOwnQuiet) {
    speech.sayCalmly("moves", "1 move");
    speech.sayCalmly("rubies", "15 rubies");
    EXPECT_EQ(heard, (std::vector<std::string>{"1 move", "15 rubies"}));
}

TEST_F(Calm, AClockSetBackDoesNotHoldForEver) {
    speech.sayCalmly("moves", "1 move");
    // The last sentence now lies 990 s in the future; a plain wait for a second to elapse would
    // hold the topic for 991 s.
    tw::Clock::pin(10.0);
    speech.sayCalmly("moves", "2 moves");
    EXPECT_EQ(heard.back(), "2 moves");
}

TEST_F(Calm, TheRecordKeepsTheLatestAsJson) {
    // Numbers run from 0 to kKept + 2, and "1 move" makes kKept + 4 told in all. The oldest four
    // fall out, leaving "sentence 4" in front, while the count still includes them. The held
    // sentence is in neither, and its quotes test the JSON escaping.
    for (int k = 0; k < int(Announcer::kKept) + 3; ++k)
        speech.say("sentence " + std::to_string(k));
    speech.sayCalmly("moves", "1 move");
    speech.sayCalmly("moves", "2 \"moves\"");
    ASSERT_EQ(speech.recent().size(), Announcer::kKept);
    EXPECT_EQ(speech.recent().front(), "sentence 4");
    rapidjson::Document d;
    d.Parse(speech.toJson().c_str());
    ASSERT_FALSE(d.HasParseError());
    EXPECT_EQ(d["said"].Size(), Announcer::kKept);
    EXPECT_EQ(d["count"].GetInt64(), long(Announcer::kKept) + 4);
    EXPECT_STREQ(d["held"]["moves"].GetString(), "2 \"moves\"");
    EXPECT_STREQ(d["said"][rapidjson::SizeType(Announcer::kKept - 1)].GetString(), "1 move");
}

TEST_F(Calm, AnEmptySentenceIsNotSaid) {
    speech.say("");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(speech.saidCount(), 0);
}

TEST(GameSpeech, SentencesOfTheHeader) {
    struct Case {
        std::string got, want;
    };
    // A target or best of 0 means there is none and drops its phrase, and 1 takes the singular.
    // Capitals become words, so "4 JAN" reads "4 Jan".
    const Case cases[] = {
        {gamespeech::levelBegun(1, 5, 12, 0), "World 1, level 5. Target 12 moves."},
        {gamespeech::levelBegun(3, 1, 1, 9), "World 3, level 1. Target 1 move, best 9."},
        {gamespeech::levelBegun(2, 7, 0, 0), "World 2, level 7."},
        {gamespeech::levelBegun(2, 7, 0, 4), "World 2, level 7. Best 4."},
        {gamespeech::puzzleBegun("SHARED", "PUZZLE", 12), "Shared puzzle. Target 12 moves."},
        {gamespeech::puzzleBegun("DAILY", "4 JAN", 9), "Daily, 4 Jan. Target 9 moves."},
        {gamespeech::puzzleBegun("ENDLESS", "HARD", 0), "Endless, Hard."},
        {gamespeech::puzzleBegun("ENDLESS", "", 3), "Endless. Target 3 moves."},
        {gamespeech::soFar(7), "7 moves so far."},
        {gamespeech::moves(1), "1 move"},
        {gamespeech::moves(6), "6 moves"},
        {gamespeech::starCollected(2), "Star collected, 2 of 3."},
        {gamespeech::completed(false, 1), "Level complete with 1 star."},
        {gamespeech::completed(false, 0), "Level complete with 0 stars."},
        {gamespeech::completed(true, 3), "Puzzle complete with 3 stars."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(GameSpeech, CellsAsTheBoardShowsThem) {
    using namespace tw::core;
    struct Case {
        Cell cell;
        bool empty, star;
        std::string want;
    };
    // The number after the tile type selects its openings and is read per type: 1 is top and
    // bottom for a straight but bottom alone for a goal.
    const Case cases[] = {
        {{}, true, false, "Column 2, row 3: empty."},
        {{TileBlank, 1, true}, false, false, "Column 2, row 3: blank tile, fixed."},
        {{TileStart, 3, true}, false, false, "Column 2, row 3: start, open to the top, fixed."},
        {{TileGoal, 1, false}, false, false, "Column 2, row 3: goal, open to the bottom."},
        {{TileStraight, 1, false},
         false,
         true,
         "Column 2, row 3: straight joining top and bottom, with a star."},
        {{TileCurve, 3, false}, false, false, "Column 2, row 3: curve joining top and right."},
        // A code the openings table does not list is drawn and played as a blank.
        {{TileCurve, 9, false}, false, false, "Column 2, row 3: blank tile."},
    };
    // Indices count from 0 and speech from 1, so (1, 2) reads "Column 2, row 3". A null cell is an
    // empty place, distinct from a blank tile.
    for (const Case& c : cases)
        EXPECT_EQ(gamespeech::cellWords(1, 2, c.empty ? nullptr : &c.cell, c.star), c.want);
}

} // namespace
