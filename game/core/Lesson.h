#pragma once

// What the first levels teach: the one line each of them shows under the board, and the
// slide a new player is shown before touching anything.

#include "game/core/Board.h"
#include "game/core/Slide.h"

#include <optional>

namespace tw::core {

// Levels 1..10 of the first world each bring one idea; their lines, by file index.
constexpr int kLessonCount = 10;
// The line of the level at file index `index`, or null for a level past the lessons.
const char* lessonLine(int index);

// The first slide of a shortest way from `board` to a joined track, trying no more than
// `maxSlides` slides; nothing when no way that short exists or the track is joined already.
// The slide is the hint's best next slide (search/NextSlide.h).
std::optional<Slide> firstShortestSlide(const Board& board, int maxSlides);

} // namespace tw::core
