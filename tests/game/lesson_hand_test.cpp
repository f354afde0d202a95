// The lesson's gesture costs what it shows: it poses a few dozen times a second while it
// moves, asks for no frame while it holds still, rests after a few glides, and with reduced
// motion shows only its still pose.
#include "board_fixture.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/board/LessonHand.h"

#include <cmath>

using namespace tw;

namespace {

class LessonHandTest : public boardtest::Stage {
  protected:
    LessonHand* makeHand() {
        LessonHand* hand = LessonHand::create(kFrom, kTo, "tile/b_normal06.png");
        if (hand) scene->addChild(hand);
        return hand;
    }
    void TearDown() override {
        Director::getInstance()->setReducedMotion(false);
        Stage::TearDown();
    }
    const Vec2 kFrom{66, -66};
    const Vec2 kTo{198, -66};
};

TEST_F(LessonHandTest, GlidesPoseInStepsAndStillStretchesAskForNoFrame) {
    LessonHand* hand = makeHand();
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->getFinger(), nullptr);
    frames(45); // 0.75 s: gliding
    ASSERT_FALSE(hand->isResting());
    EXPECT_GT(hand->updateDueIn(), 0.0f);
    EXPECT_LE(hand->updateDueIn(), 1.0f / LessonHand::kPosesPerSecond + 1e-4f);
    // Over the next 0.8 s (the rest of the glide, to 1.4 s, then resting) the fingertip takes
    // one place per pose step: about the glide's 0.65 s worth, never one per frame.
    int places = 0;
    Vec2 last = hand->getFinger()->getPosition();
    for (int i = 0; i < 48; ++i) {
        frames(1);
        if (hand->getFinger()->getPosition() != last) ++places;
        last = hand->getFinger()->getPosition();
    }
    const float rate = LessonHand::kPosesPerSecond;
    EXPECT_GE(places, int(0.65f * rate) - 1);
    EXPECT_LE(places, int(std::ceil(0.8f * rate)) + 1);
    EXPECT_LT(places, 48 / 2);
    // 1.55 s: resting on the empty cell until the fade begins at 1.8 s.
    const float t = hand->getLoopTime();
    ASSERT_NEAR(t, 1.55f, 1e-3f);
    EXPECT_NEAR(hand->updateDueIn(), 1.8f - t, 1e-4f);
}

TEST_F(LessonHandTest, RestsOnTheEmptyCellAfterItsGlidesUntilATouch) {
    LessonHand* hand = makeHand();
    ASSERT_NE(hand, nullptr);
    frames(int((LessonHand::kLoopSeconds * (LessonHand::kLoopsBeforeRest - 1) + 1.5f) * 60));
    EXPECT_TRUE(hand->isResting());
    EXPECT_EQ(hand->updateDueIn(), kNeverDue);
    const Vec2 resting = hand->getFinger()->getPosition();
    EXPECT_NEAR(resting.x, kTo.x + 22, 0.01f); // the fingertip on the empty cell
    EXPECT_EQ(hand->getFinger()->getOpacity(), 255);
    frames(600);
    EXPECT_EQ(hand->getFinger()->getPosition(), resting);

    hand->touchBegan();
    EXPECT_GT(hand->updateDueIn(), 0.0f); // fading
    frames(15);
    EXPECT_EQ(hand->updateDueIn(), kNeverDue); // faded: nothing until the finger lifts
    hand->touchEnded();
    EXPECT_FALSE(hand->isResting());
    frames(45);
    EXPECT_NE(hand->getFinger()->getPosition(), resting); // gliding again
}

TEST_F(LessonHandTest, ReducedMotionShowsOnlyTheStillPose) {
    Director::getInstance()->setReducedMotion(true);
    LessonHand* hand = makeHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isResting());
    EXPECT_EQ(hand->updateDueIn(), kNeverDue);
    const Vec2 still = hand->getFinger()->getPosition();
    EXPECT_NEAR(still.x, kTo.x + 22, 0.01f);
    EXPECT_EQ(hand->getFinger()->getOpacity(), 255);
    frames(200);
    EXPECT_EQ(hand->getFinger()->getPosition(), still);
    EXPECT_EQ(hand->getFinger()->getOpacity(), 255);
}

} // namespace
