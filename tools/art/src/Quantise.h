#pragma once
// Sheets go out as 8-bit palette PNGs: a quarter of the bytes to inflate and a fraction of the
// download. The palette is chosen by libimagequant within a bounded error; a sheet it cannot
// reach that quality for is written in full colour instead.
#include <cairo.h>

#include <string>

namespace art {

struct QuantiseReport {
    bool paletted = false; // false: the error bound was not met, written as RGBA
    int quality = 0;       // libimagequant's 0..100 score of the palette image
    double meanSquareError = 0;
};

// Quantises `image` (cairo ARGB32) and writes it as a PNG. The output depends on nothing but
// the pixels: one thread, fixed settings, no time stamps.
bool writeQuantisedPng(cairo_surface_t* image, const std::string& path, QuantiseReport& report);
// The same file writer, in full colour.
bool writeFullColourPng(cairo_surface_t* image, const std::string& path);

// Runs libimagequant on one thread: its parallel loops sum in an order that follows the
// thread count, and the sheets must come out the same on every machine.
void quantiseOnOneThread();

} // namespace art
