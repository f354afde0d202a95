// The hint's mark of the best next slide, kept up to date from the purchase to the end of the
// play. The answer for the board shown is searched at once when it is not remembered, so the
// mark is right in the very frame after a slide; the boards one slide away are then searched
// one per frame while the player thinks, so the next slide usually finds its answer waiting.
#include "game/board/NextSlideMark.h"
#include "game/board/TileMatrix.h"

#include "engine/base/Log.h"

using namespace tw;
using namespace tw::core;

namespace {
constexpr int kMarkZ = 4; // above the guide (3), beside the lesson's gesture, below the ball (5)
constexpr const char* kAheadKey = "next_slide_ahead";
} // namespace

const NextSlideMark* TileMatrix::getNextSlideMark() const {
    return nextSlideMark && nextSlideMark->isVisible() ? nextSlideMark : nullptr;
}

void TileMatrix::followNextSlide() {
    if (trackComplete) return;
    followingNextSlide = true;
    refreshNextSlideMark();
}

void TileMatrix::dropNextSlideMark() {
    followingNextSlide = false;
    unschedule(kAheadKey);
    if (nextSlideMark) nextSlideMark->removeFromParent();
    nextSlideMark = nullptr;
    nextSlides.forget();
}

void TileMatrix::refreshNextSlideMark() {
    if (!followingNextSlide) return;
    // The ball owns a joined board: there is no next slide to show.
    if (trackComplete) {
        dropNextSlideMark();
        return;
    }
    const NextSlide next = nextSlides.answer(getBoard());
    if (!nextSlideMark) {
        nextSlideMark = NextSlideMark::create();
        if (!nextSlideMark) return;
        addChild(nextSlideMark, kMarkZ);
    }
    if (next.outcome != SearchOutcome::Found) {
        // An undo back to a board the track joins, or one no way leads from: nothing to mark.
        nextSlideMark->setVisible(false);
        if (next.outcome != SearchOutcome::Joined)
            log("hint: no next slide to mark: %s", describe(next.outcome));
    } else {
        const int cell = next.slide.cell;
        nextSlideMark->point(cell, next.slide.dir, getPosByIndex(cellColumn(cell), cellRow(cell)),
                             next.remaining);
    }
    unschedule(kAheadKey);
    searchAhead();
}

// One search per frame: the longest take a few frames' time, and a frame spent on one is a
// frame in which the player is looking, not sliding.
void TileMatrix::searchAhead() {
    scheduleOnce(
        [this](float) {
            if (followingNextSlide && !trackComplete && nextSlides.searchAhead(getBoard()))
                searchAhead();
        },
        0.0f, kAheadKey);
}
