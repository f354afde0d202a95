#include "engine/platform/Platform.h"

namespace tw {

// The frame's own shape, scaled so that the base area just fits inside it.
Size fitDesignToFrame(const Size& frame, const Size& base) {
    if (frame.width <= 0 || frame.height <= 0) return base;
    const float rx = base.width / frame.width, ry = base.height / frame.height;
    const float s = rx < ry ? ry : rx;
    return Size(frame.width * s, frame.height * s);
}

} // namespace tw
