#include "core_support.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace tw {
namespace {

using test::CoreTest;
using test::runFrames;

TEST(Ease, ValuesAtChosenTimes) {
    const float pi = std::numbers::pi_v<float>;
    ActionEase* sineIn = EaseSineIn::create(DelayTime::create(1));
    ActionEase* sineOut = EaseSineOut::create(DelayTime::create(1));
    ActionEase* backOut = EaseBackOut::create(DelayTime::create(1));
    struct {
        ActionEase* ease;
        float t, expected;
    } cases[] = {
        {sineIn, 0.5f, 1 - std::cos(0.25f * pi)},
        {sineIn, 0.25f, 0.0761205f},
        {sineOut, 0.5f, std::sin(0.25f * pi)},
        {sineOut, 0.9f, 0.987688f},
        {backOut, 0.5f, 1.0876975f},
        {backOut, 0.8f, 1.0464506f},
        {backOut, 0.0f, 0.0f},
        {backOut, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-5) << c.ease->ease(c.t) << " at " << c.t;
    AutoreleasePool::getInstance()->clear();
}

TEST_F(CoreTest, PopInScaleOvershootsAndEndsAtExactlyOne) {
    Node* dialog = Node::create();
    scene->addChild(dialog);
    dialog->setScale(0);
    dialog->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
    float peak = 0;
    int frames = 0;
    while (dialog->getNumberOfRunningActions() > 0 && frames < 100) {
        runFrames(1);
        ++frames;
        peak = std::max(peak, dialog->getScale());
    }
    EXPECT_EQ(frames, 19); // the start state on the first frame, then 18 frames of 1/60 s
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(dialog->getScale(), 1.0f);
    EXPECT_EQ(dialog->getScaleY(), 1.0f);
}

TEST_F(CoreTest, MoveToEndsExactlyAtItsTarget) {
    Node* node = Node::create();
    scene->addChild(node);
    node->setPosition(0.1f, 0.7f);
    node->runAction(EaseSineOut::create(MoveTo::create(0.25f, {0.3f, -11.9f})));
    runFrames(8);
    EXPECT_NE(node->getPosition(), Vec2(0.3f, -11.9f));
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, -11.9f));
}

TEST_F(CoreTest, DelayThenCallFiresOnceAtTheRightFrame) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<int> firedAt;
    int frame = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f),
                                     CallFunc::create([&] { firedAt.push_back(frame); }), nullptr));
    for (frame = 0; frame < 60; ++frame)
        runFrames(1);
    // Frame 0 is the start; 30 frames of 1/60 s later the half second is up.
    EXPECT_EQ(firedAt, std::vector<int>{30});
}

TEST_F(CoreTest, SequenceCarriesLeftoverTimeIntoTheNextAction) {
    Node* node = Node::create();
    scene->addChild(node);
    // Three 0.1 s steps, as the ball rolls: positions land on the frame grid without drift.
    node->runAction(Sequence::create(MoveTo::create(0.1f, {10, 0}), MoveTo::create(0.1f, {20, 0}),
                                     MoveTo::create(0.1f, {30, 0}), nullptr));
    runFrames(1 + 9); // 0.15 s in: halfway through the second step
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    runFrames(9);
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CoreTest, CallbackMayStartActionsOrRemoveItsNode) {
    Node* node = Node::create();
    scene->addChild(node);
    bool secondRan = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         node->runAction(Sequence::create(
                                             MoveTo::create(0.1f, {5, 5}),
                                             CallFunc::create([&] { secondRan = true; }), nullptr));
                                     }),
                                     nullptr));
    // A node whose own callback removes it: its last reference goes with the action.
    Node* doomed = Node::create();
    scene->addChild(doomed);
    bool afterRemoval = false;
    doomed->runAction(Sequence::create(DelayTime::create(0.05f),
                                       CallFunc::create([doomed] { doomed->removeFromParent(); }),
                                       CallFunc::create([&] { afterRemoval = true; }), nullptr));
    runFrames(30);
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_FALSE(afterRemoval); // the removal stopped the rest of its sequence
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(CoreTest, CallbackStoppingItsOwnSequenceHaltsIt) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         ++calls;
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { ++calls; }), nullptr));
    runFrames(3);
    EXPECT_EQ(calls, 1);
}

// A paused node holds its subtree: a child's move and delayed call, one started while
// paused among them, wait and then go on from where they stood; a per-frame update too.
TEST_F(CoreTest, PausedNodeHoldsItsSubtreeUntilResumed) {
    struct Ticker : Node {
        void update(float) override { ++ticks; }
        int ticks = 0;
    };
    Node* parent = Node::create();
    scene->addChild(parent);
    Node* child = Node::create();
    parent->addChild(child);
    auto* ticker = createObject<Ticker>();
    child->addChild(ticker);
    ticker->scheduleUpdate();
    bool called = false;
    child->runAction(MoveTo::create(0.5f, {30, 0}));
    runFrames(16); // the start frame and 0.25 s: halfway
    ASSERT_NEAR(child->getPositionX(), 15, 1e-3);
    parent->setPaused(true);
    EXPECT_TRUE(ticker->isHeldStill());
    const int ticks = ticker->ticks;
    ticker->runAction(Sequence::create(DelayTime::create(0.1f),
                                       CallFunc::create([&] { called = true; }), nullptr));
    runFrames(120);
    EXPECT_NEAR(child->getPositionX(), 15, 1e-3);
    EXPECT_FALSE(called);
    EXPECT_EQ(ticker->ticks, ticks);
    parent->setPaused(false);
    EXPECT_FALSE(ticker->isHeldStill());
    runFrames(7);
    EXPECT_TRUE(called);
    EXPECT_GT(ticker->ticks, ticks);
    EXPECT_LT(child->getPositionX(), 30);
    runFrames(10);
    EXPECT_EQ(child->getPositionX(), 30);
    // The scene itself is not held by a paused child.
    EXPECT_FALSE(parent->getParent()->isHeldStill());
}

TEST_F(CoreTest, CatmullRomStartsAtFirstPointAndPassesThroughAll) {
    Node* node = Node::create();
    scene->addChild(node);
    node->setPosition(500, 500);
    std::vector<Vec2> points{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 200}};
    auto* spline = CatmullRomTo::create(0.4f, points);
    node->runAction(spline);
    runFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    // One segment per 0.1 s (6 frames): every sixth frame sits on a point.
    for (size_t i = 1; i < points.size(); ++i) {
        runFrames(6);
        EXPECT_NEAR(node->getPositionX(), points[i].x, 1e-2) << i;
        EXPECT_NEAR(node->getPositionY(), points[i].y, 1e-2) << i;
    }
    EXPECT_EQ(node->getPosition(), points.back());
    EXPECT_EQ(CatmullRomTo::create(1, {}), nullptr);
}

TEST_F(CoreTest, CatmullRomUsesHalfChordTangents) {
    Node* node = Node::create();
    auto* spline = CatmullRomTo::create(1, {{0, 0}, {10, 0}, {10, 10}});
    spline->startWithTarget(node);
    spline->update(0.25f); // middle of the first segment: tangents (5,0) and (5,5)
    // Hermite at u = 0.5: 0.5*p1 + 0.125*m1 + 0.5*p2 - 0.125*m2
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), -0.625f, 1e-4);
    AutoreleasePool::getInstance()->clear();
}

} // namespace
} // namespace tw
