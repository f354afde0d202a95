#pragma once

#include "engine/base/Types.h"
#include "game/core/Direction.h"

#include <functional>
#include <optional>

// A drag that heads where its tile may not go (a fixed tile, a full cell, the board's edge)
// moves nothing, as the slide rule says; this tells when such a drag has plainly been tried, so
// the board can say "not there" once per touch instead of staying silent. The finger must
// have travelled kDistance from where it came down, along its dominant axis, so a finger
// resting on a tile, or wobbling, is not taken for a try.
class RefusedDrag {
  public:
    // In the board's own units: a third of a tile, well short of a slide's commit at 40.
    static constexpr float kDistance = 24.0f;

    // A touch came down on a tile at `at` (board space).
    void begin(const tw::Vec2& at);
    // The touch is over, or its tile moved: nothing more to report in it.
    void end();
    // The finger is at `at`: the direction it heads in, when this is the first time in the
    // touch that it has gone kDistance toward a direction `allowed` refuses.
    std::optional<tw::core::EnumDirection>
    refused(const tw::Vec2& at, const std::function<bool(tw::core::EnumDirection)>& allowed);

  private:
    tw::Vec2 start;
    bool watching = false;
};
