#pragma once

#include "engine/base/Types.h"

namespace tw {
class Sprite;
} // namespace tw

namespace screen {

// A rounded outline `size` design units across, drawn into a picture of its own so that its
// line keeps one width at any size (a stretched picture would thicken two of its sides).
// White: tint it with setColor. Null when no picture can be made.
tw::Sprite* makeRing(const tw::Size& size, float lineWidth, float cornerRadius);

} // namespace screen
