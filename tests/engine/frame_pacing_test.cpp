// What a sleeping frame loop relies on: the Director says when the scene next changes by
// itself, and the pacer turns sleeps and wake-ups into frame steps that keep every timer and
// animation on the time of a loop that never sleeps.
#include "core_support.h"

#include "engine/actions/Action.h"
#include "engine/platform/FramePacer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace tw {
namespace {

using test::CoreTest;
using test::kFrame;
using test::runFrames;

float due() {
    return Director::getInstance()->secondsUntilDue();
}

// A per-frame update that says when it next changes anything.
class Resting : public Node {
  public:
    static Resting* create(float dueIn) {
        auto* n = createObject<Resting>();
        if (n) n->dueIn = dueIn;
        return n;
    }
    float updateDueIn() const override { return dueIn; }
    void update(float dt) override { seen += dt; }
    float dueIn = 0;
    float seen = 0;

  private:
    Resting() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);
};

TEST_F(CoreTest, AnEmptySceneIsNeverDue) {
    runFrames(2);
    EXPECT_EQ(due(), kNeverDue);
}

TEST_F(CoreTest, WhatMovesAndWhatWaitsDecideWhenTheSceneIsDue) {
    Node* node = Node::create();
    scene->addChild(node);
    node->scheduleOnce([](float) {}, 2.0f, "later");
    EXPECT_NEAR(due(), 2.0f, 1e-3);
    runFrames(60);
    EXPECT_NEAR(due(), 1.0f, 1e-3);

    // An action moves every frame, unless its node is held still.
    node->runAction(ScaleTo::create(0.5f, 2.0f));
    EXPECT_EQ(due(), 0.0f);
    node->setPaused(true);
    EXPECT_NEAR(due(), 1.0f, 1e-3);
    node->setPaused(false);
    runFrames(31);
    EXPECT_NEAR(due(), 0.5f - kFrame, 1e-3); // the action ended, the timer remains
    runFrames(30);
    EXPECT_EQ(due(), kNeverDue); // the timer fired

    // Per-frame updates count by what they say; work that only rides on frames does not.
    int key = 0;
    Director::getInstance()->getScheduler()->scheduleOnFrames([](float) {}, &key, "quiet");
    EXPECT_EQ(due(), kNeverDue);
    Resting* resting = Resting::create(0.7f);
    scene->addChild(resting);
    resting->scheduleUpdate();
    EXPECT_NEAR(due(), 0.7f, 1e-6);
    resting->dueIn = 0;
    EXPECT_EQ(due(), 0.0f);
}

TEST_F(CoreTest, AFrameAskedForIsDueUntilItRunsAndAStoppedLoopNever) {
    int woken = 0;
    Director* d = Director::getInstance();
    d->setWakeHook([&] { ++woken; });
    d->requestFrame();
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(due(), 0.0f);
    runFrames(1);
    EXPECT_EQ(due(), kNeverDue);
    d->setWakeHook(nullptr);

    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(ScaleTo::create(1, 2));
    d->stopAnimation();
    EXPECT_EQ(due(), kNeverDue);
    d->startAnimation();
    EXPECT_EQ(due(), 0.0f);
}

// The loop of a window, on a clock the test moves: sleep as long as the pacer says, or until
// the input at `inputAt`, and return the frames' steps.
struct Loop {
    FramePacer pacer{*Director::getInstance()};
    double now = 100;
    std::vector<float> steps;
    void frame() {
        const float dt = pacer.step(now);
        steps.push_back(dt);
        Director::getInstance()->mainLoop(dt);
    }
    // One turn: a frame, then the pacer's sleep (cut short by input at `until`) or a frame's
    // interval. False when it would sleep past `until`.
    bool turn(double until) {
        frame();
        const float sleep = pacer.sleepAfterFrame();
        if (sleep == 0) {
            now += kFrame;
            return true;
        }
        if (now + sleep > until) {
            now = until;
            pacer.wake(now);
            return false;
        }
        now += sleep;
        return true;
    }
};

TEST_F(CoreTest, ASleepingLoopFiresATimerOnTimeInOneFrame) {
    Node* node = Node::create();
    scene->addChild(node);
    double firedAt = 0;
    Loop loop;
    loop.pacer.restart(loop.now);
    node->scheduleOnce([&](float) { firedAt = loop.now; }, 2.0f, "later");
    int frames = 0;
    while (firedAt == 0 && frames < 1000 && loop.turn(1e9))
        ++frames;
    EXPECT_NEAR(firedAt, 102.0, 1.5 * kFrame);
    EXPECT_LE(frames, 3); // not 120 frames of waiting
}

TEST_F(CoreTest, InputAfterASleepStartsItsAnimationFromTheStart) {
    Node* node = Node::create();
    scene->addChild(node);
    Resting* resting = Resting::create(kNeverDue);
    scene->addChild(resting);
    resting->scheduleUpdate();
    Loop loop;
    loop.pacer.restart(loop.now);
    ASSERT_FALSE(loop.turn(105.0)); // nothing due: sleeps until the input at 105 s
    EXPECT_FALSE(loop.pacer.asleep());
    // The time slept reached the update before the input's frame.
    EXPECT_NEAR(resting->seen, 5.0f, 0.02f);

    // What the touch starts: an animation and a timer.
    node->runAction(ScaleTo::create(0.5f, 2.0f));
    double firedAt = 0;
    node->scheduleOnce([&](float) { firedAt = loop.now; }, 0.5f, "after");
    loop.frame();
    EXPECT_NEAR(loop.steps.back(), kFrame, 1e-4);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f); // the start state, as without the sleep
    EXPECT_EQ(firedAt, 0);
    // From here frames run back to back with real steps until it ends.
    loop.now += kFrame;
    for (int i = 0; i < 40 && (firedAt == 0 || node->getNumberOfRunningActions() > 0); ++i)
        loop.turn(1e9);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_NEAR(firedAt, 105.5, 1.5 * kFrame);
    EXPECT_EQ(loop.pacer.sleepAfterFrame(), kNeverDue);
}

TEST_F(CoreTest, ASleepLongerThanPlannedGivesTheTimersOnlyWhatWasDue) {
    Node* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    int key = 0;
    Director::getInstance()->getScheduler()->schedule([&](float) { ++fired; }, &key, 1.0f, -1, 1.0f,
                                                      "tick");
    Loop loop;
    loop.pacer.restart(loop.now);
    loop.frame();
    ASSERT_NEAR(loop.pacer.sleepAfterFrame(), 1.0f, 1e-3);
    loop.now += 600; // a suspended machine
    loop.frame();
    EXPECT_EQ(fired, 1);
    EXPECT_LE(loop.steps.back(), FramePacer::kMaxStep);
}

TEST_F(CoreTest, FramesBackToBackStepByTheRealTimeUpToALimit) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(ScaleTo::create(10, 2));
    Loop loop;
    loop.pacer.restart(loop.now);
    loop.frame();
    loop.now += 0.05;
    loop.frame();
    loop.now += 3;
    loop.frame();
    EXPECT_NEAR(loop.steps[1], 0.05f, 1e-5);
    EXPECT_FLOAT_EQ(loop.steps[2], FramePacer::kMaxStep);
}

} // namespace
} // namespace tw
