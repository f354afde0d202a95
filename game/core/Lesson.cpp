#include "game/core/Lesson.h"

#include "game/core/search/NextSlide.h"

namespace tw::core {

namespace {

constexpr const char* kLines[kLessonCount] = {
    "One slide joins the track.",
    "Two slides, one after the other.",
    "A fixed tile stands in the way: take a piece around it.",
    "Two empty cells: only one of them is the right place.",
    "A blank tile blocks the gap: move it aside first.",
    "A longer route: four pieces of track.",
    "The goal can slide too.",
    "Sometimes the track has to be broken to be mended.",
    "Three pieces to move.",
    "Fixed track is part of the way: build the route through it.",
};

} // namespace

const char* lessonLine(int index) {
    return index >= 0 && index < kLessonCount ? kLines[index] : nullptr;
}

std::optional<Slide> firstShortestSlide(const Board& board, int maxSlides) {
    const NextSlide next = bestNextSlide(board, {.maxSlides = maxSlides});
    if (next.outcome != SearchOutcome::Found) return std::nullopt;
    return next.slide;
}

} // namespace tw::core
