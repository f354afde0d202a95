#pragma once

// Rules every generated board keeps after the lessons, whether it is a level of the file or a
// puzzle the game makes on the device: enough to explore, more than one way to begin, not
// solved by chance, a real track, and fair stars.

#include <cstdint>

namespace tw::core::gen {

constexpr uint32_t kMinStates = 50;    // boards reachable from the start
constexpr int kMinLegalFirst = 2;      // legal first slides
constexpr double kMaxChance = 0.10;    // chance that random slides solve it optimally
constexpr double kMinStarShare = 0.60; // winnable star draws of every level
constexpr int kMinRoutePieces = 3;     // track pieces on the stored route

} // namespace tw::core::gen
