#pragma once

#include "engine/scene/Node.h"

class TileSprite;

namespace tw {
class Sprite;
} // namespace tw

// The answer to a refused slide: the tile blushes red inside a red outline for a quarter of a
// second, then both fade. Nothing moves (the slide rule's "nothing happens" stays true of the
// board); it is a child of the board, drawn over the tile, and removes itself when done.
class RefusedFlash : public tw::Node {
  public:
    static constexpr float kSeconds = 0.25f;
    static constexpr const char* kName = "refused_flash";

    // `ring` is the outline's picture (white, tinted here); it may be null.
    static RefusedFlash* create(TileSprite* tile, tw::Sprite* ring);
    using tw::Node::init;
    bool init(TileSprite* tile, tw::Sprite* ring);
    ~RefusedFlash() override;

    void onEnter() override;
    void update(float dt) override;
    // Puts the tile's colour back and leaves the board (a new flash replaces this one).
    void finish();
    // 1 when it begins, 0 when it is over.
    float getStrength() const;
    const TileSprite* getTile() const { return tile; }
    const char* getTypeName() const override { return "RefusedFlash"; }

  private:
    RefusedFlash() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);
    void pose();

    TileSprite* tile = nullptr; // a sibling on the board, retained while the flash lasts
    tw::Sprite* ring = nullptr; // child
    float time = 0.0f;
};
