#pragma once
// The sheets are downloaded before the browser's screens can draw, so their image data is
// deflated once more with zopfli, which finds a shorter stream than zlib's best level (a
// tenth smaller for these sheets) that every PNG reader inflates as before.
#include <cstdint>
#include <vector>

namespace art {

// The same PNG with its image data in one zopfli-deflated IDAT chunk, or `png` itself when
// that is not smaller (or `png` is not a PNG this can take apart). Deterministic.
std::vector<uint8_t> squeezePng(const std::vector<uint8_t>& png);

} // namespace art
