#pragma once

// The worlds and the numbering of their levels. A level is (world, number from 1); its
// overall number is world * 90 + number (levels 1..350) and its place in the level file
// that number minus 1. Worlds 0, 1 and 2 hold 90 levels, world 3 holds 80, so the overall
// numbers run on without a gap.

// The world of a level, 0..3 (shown to the player as "WORLD 1".."WORLD 4").
typedef int GameStage;

namespace tw::core {

constexpr int kWorldCount = 4;
constexpr int kWorldSizes[kWorldCount] = {90, 90, 90, 80};
constexpr int kLevelCount = 350;
constexpr int kLevelsPerWorldStride = 90; // overall number = world * 90 + number

constexpr bool isWorld(GameStage world) {
    return world >= 0 && world < kWorldCount;
}
// Levels in a world; 0 for a world that does not exist.
constexpr int levelsInWorld(GameStage world) {
    return isWorld(world) ? kWorldSizes[world] : 0;
}

struct LevelRef {
    GameStage world = 0;
    int number = 1; // from 1
    bool operator==(const LevelRef&) const = default;
};

constexpr bool isLevel(LevelRef r) {
    return isWorld(r.world) && r.number >= 1 && r.number <= levelsInWorld(r.world);
}
constexpr int overallNumber(LevelRef r) {
    return r.world * kLevelsPerWorldStride + r.number;
}
constexpr int fileIndex(LevelRef r) {
    return overallNumber(r) - 1;
}
// The level at a place in the level file; places past the last world count on in world 3.
LevelRef levelAtIndex(int index);
// The level that follows: the next number, the first level of the next world after a
// world's last, and world 0 level 1 after the very last level.
LevelRef nextLevel(LevelRef r);

} // namespace tw::core
