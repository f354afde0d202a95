#include "game/core/History.h"

namespace tw::core {

void History::reset(const Board& start) {
    boards.assign(1, start);
    slides.clear();
    cursor = 0;
}

void History::push(const Slide& slide, const Board& next) {
    boards.resize(std::size_t(cursor) + 1);
    slides.resize(std::size_t(cursor));
    boards.push_back(next);
    slides.push_back(slide);
    cursor += 1;
}

const Board& History::undo() {
    if (canUndo()) cursor -= 1;
    return current();
}

const Board& History::redo() {
    if (canRedo()) cursor += 1;
    return current();
}

} // namespace tw::core
