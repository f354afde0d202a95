#include "game/core/World.h"

namespace tw::core {

LevelRef levelAtIndex(int index) {
    LevelRef r{0, index + 1};
    while (r.world < kWorldCount - 1 && r.number > kWorldSizes[r.world]) {
        r.number -= kWorldSizes[r.world];
        ++r.world;
    }
    return r;
}

LevelRef nextLevel(LevelRef r) {
    LevelRef next{r.world, r.number + 1};
    if (isWorld(r.world) && next.number > levelsInWorld(r.world))
        next = {(r.world + 1) % kWorldCount, 1};
    return next;
}

} // namespace tw::core
