#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/core/Direction.h"

class TileSprite;

// One recorded slide: which tile went from which cell to which (column, row as floats).
class AMove : public tw::Ref {
  public:
    static AMove* create();
    static AMove* create(TileSprite* tile, tw::Vec2 from, tw::Vec2 to);
    ~AMove() override = default;
    virtual bool init() { return true; }

    TileSprite* tile = nullptr; // kept alive by the board's scene graph, not by the move
    tw::Vec2 from;
    tw::Vec2 to;

  protected:
    AMove() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);
};
