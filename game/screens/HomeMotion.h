#pragma once

#include "engine/scene/Node.h"

// What keeps the home screen alive: every few seconds the marble rolls the demonstration
// track from the start to the goal, takes the star on its way and drops into the goal, then
// comes back to the start; the title breathes. Pictures only: no sound, no touch.
class HomeMotion : public tw::Node {
  public:
    // Any of the nodes may be null (a layout without it); the others still move.
    static HomeMotion* create(tw::Node* ball, tw::Node* star, tw::Node* title, float goalX);
    using tw::Node::init;
    bool init(tw::Node* ball, tw::Node* star, tw::Node* title, float goalX);

    void onEnter() override;
    void update(float dt) override;
    // Back to the cycle's start: the marble on the start tile, the star in place.
    void restart();

    // One roll, rests included.
    static constexpr float kCycleSeconds = 5.0f;
    float getCycleTime() const { return cycleTime; }
    const char* getTypeName() const override { return "HomeMotion"; }

  private:
    HomeMotion() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);
    void pose();

    // Not retained: they are the layout's, which outlives this node (a child of its root).
    tw::Node* ball = nullptr;
    tw::Node* star = nullptr;
    tw::Node* title = nullptr;
    float startX = 0, goalX = 0, starX = 0;
    float ballScale = 1, starScale = 1, titleScale = 1;
    float cycleTime = 0;
    float breathTime = 0;
};
