#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace tw {
class Sprite;
} // namespace tw

// The gesture a new player is shown: a faint copy of one tile and a fingertip over it glide
// from the tile's cell into the empty cell it slides to, a few times; then it holds still on
// the empty cell. It takes no touch (nothing listens on it); a touch that begins makes it fade
// out, and it starts its loops again once that touch is over. It is decoration, so it costs
// little: it poses at most kPosesPerSecond times a second and asks for no frame while it holds
// still. With reduced motion asked for it shows only the still pose.
class LessonHand : public tw::Node {
  public:
    // `from` and `to` are cell centres in the parent's space; `tileFrame` the tile's picture.
    static LessonHand* create(const tw::Vec2& from, const tw::Vec2& to,
                              const std::string& tileFrame);
    using tw::Node::init;
    bool init(const tw::Vec2& from, const tw::Vec2& to, const std::string& tileFrame);

    void onEnter() override;
    void update(float dt) override;
    float updateDueIn() const override;
    // A finger is down: fade out now. Let go: the loop begins again from the tile.
    void touchBegan();
    void touchEnded();

    // One glide from start to end, pauses included.
    static constexpr float kLoopSeconds = 2.4f;
    // Glides shown before it holds still, and how often a second it poses while it moves: each
    // pose redraws the whole board, so a slow, faint glide takes a fingertip's width a pose
    // rather than the display's every frame (half a desktop core's software GL at 30 a second).
    static constexpr int kLoopsBeforeRest = 3;
    static constexpr float kPosesPerSecond = 15.0f;
    // For tests and state dumps: where the loop stands and how strongly it is drawn (0..1).
    float getLoopTime() const { return loopTime; }
    float getStrength() const { return strength; }
    bool isFadingOut() const { return fadingOut; }
    // Holding still on the empty cell until the next touch.
    bool isResting() const;
    tw::Sprite* getFinger() const { return finger; }
    const tw::Vec2& getFrom() const { return from; }
    const tw::Vec2& getTo() const { return to; }
    const char* getTypeName() const override { return "LessonHand"; }

  private:
    LessonHand() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);
    void pose();
    float posedLoopTime() const;

    tw::Vec2 from, to;
    tw::Sprite* ghost = nullptr;  // child: the tile's picture, faint
    tw::Sprite* finger = nullptr; // child: the fingertip
    float loopTime = 0.0f;
    float strength = 0.0f; // the fade of a touch, on top of the loop's own
    int loopsDone = 0;
    bool fadingOut = false;
};
