#pragma once

#include "engine/scene/Node.h"
#include "game/core/Direction.h"

namespace tw {
class Sprite;
} // namespace tw

// The hint's mark of the best next slide: an arrow on the tile that should move, pointing at
// the empty cell it should move into. It stands still (no per-frame work); when it moves to
// another slide it pops in briefly so the eye catches the change.
class NextSlideMark : public tw::Node {
  public:
    static NextSlideMark* create();
    using tw::Node::init;
    bool init() override;

    // Points the arrow for the slide of the tile in `cell`, whose centre is `tileCentre` in
    // the parent's space, in direction d.
    void point(int cell, tw::core::EnumDirection d, const tw::Vec2& tileCentre, int remaining);
    int getCell() const { return cell; }
    tw::core::EnumDirection getDirection() const { return dir; }
    // Slides of a shortest way from the board shown, this one included.
    int getRemaining() const { return remaining; }
    tw::Sprite* getArrow() const { return arrow; }
    const char* getTypeName() const override { return "NextSlideMark"; }

    static constexpr const char* kFrame = "guide/b_guide_arrow.png";
    // From the tile's centre toward the empty cell: the arrow sits on the tile's leading half.
    static constexpr float kLead = 30.0f;

  private:
    NextSlideMark() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);

    tw::Sprite* arrow = nullptr; // child
    int cell = -1;
    tw::core::EnumDirection dir = tw::core::DirLeft;
    int remaining = 0;
};
