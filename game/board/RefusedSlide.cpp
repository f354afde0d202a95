#include "game/board/RefusedSlide.h"

#include <cmath>

using tw::core::EnumDirection;

void RefusedDrag::begin(const tw::Vec2& at) {
    start = at;
    watching = true;
}

void RefusedDrag::end() {
    watching = false;
}

std::optional<EnumDirection>
RefusedDrag::refused(const tw::Vec2& at, const std::function<bool(EnumDirection)>& allowed) {
    if (!watching) return std::nullopt;
    const tw::Vec2 travel = at - start; // y up: rows grow downwards
    const bool horizontal = std::fabs(travel.x) > std::fabs(travel.y);
    const float along = horizontal ? std::fabs(travel.x) : std::fabs(travel.y);
    if (along <= kDistance) return std::nullopt;
    const EnumDirection d = horizontal ? (travel.x < 0 ? tw::core::DirLeft : tw::core::DirRight)
                                       : (travel.y > 0 ? tw::core::DirUp : tw::core::DirDown);
    if (allowed && allowed(d)) return std::nullopt;
    watching = false; // once per touch
    return d;
}
