#pragma once

#include "engine/assets/PixelBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw::image {

// The largest picture the engine decodes: no texture is larger, and a few header bytes must
// not make the game ask for gigabytes.
constexpr int kMaxSide = 16384;
constexpr size_t kMaxPixels = size_t(64) << 20;

// Decodes a PNG to RGBA rows, top row first (other formats are refused). On failure the
// reason goes to `error` and nothing is logged: callers decide how loud to be.
bool decode(const uint8_t* bytes, size_t size, PixelBuffer& rgba, int& width, int& height,
            std::string& error);

// The width and height a PNG's header gives (the first 24 bytes are enough), within kMaxSide;
// false for anything else. It says nothing of whether the rest of the file decodes.
bool pngSize(const uint8_t* bytes, size_t size, int& width, int& height);

// The inflater decode() gives the quick PNG path (libdeflate): a whole zlib stream into exactly
// outSize bytes; false when the stream is damaged or its length differs.
bool inflateZlibExact(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

// The picture at half its width and height (both even): each pixel the mean of a 2 x 2 block,
// colours weighted by their alpha so that transparent neighbours lend no colour to an edge.
// For a window that shows fewer pixels than the art has: the same look, a quarter of the
// memory.
bool halve(const uint8_t* rgba, int width, int height, PixelBuffer& out);

// Writes RGBA rows (top row first) as a PNG file.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height);

// Standard base64 (whitespace ignored). False on a character outside the alphabet.
bool base64Decode(const std::string& text, std::vector<uint8_t>& out);

// Inflates gzip (RFC 1952) or zlib (RFC 1950) data; anything else is returned unchanged so
// uncompressed payloads still work. False when a compressed stream is damaged.
bool inflateAny(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);

} // namespace tw::image
