#pragma once

#include "engine/assets/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw::image {

// Inflates a whole zlib stream into exactly outSize bytes; false when the stream is damaged
// or its length differs.
using ZlibInflater = bool (*)(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

// The quick path for the art we ship: 8-bit RGBA, RGB or palette (with its alpha), not
// interlaced. The sheets are large (tens of megabytes unpacked) and decoding them is most of
// the game's start-up, so this path inflates the image data in one call and undoes the row
// filters with SIMD where it can.
// False means "not taken": any other kind of PNG, or damage of any sort, and the caller hands
// the bytes to the general decoder, which then reports what is wrong.
bool readSimplePng(const uint8_t* bytes, size_t size, ZlibInflater inflate, PixelBuffer& rgba,
                   int& width, int& height);

} // namespace tw::image
