// libFuzzer target: picture files (the sheets' PNGs, particle textures) on any bytes, through
// the engine's decoder: the quick PNG path first, the general decoder for everything else. A
// decoded picture must be as large as it says; a refused one must say why. The header reader
// that sizes a texture before its decode must agree with the decoder.

#include "FuzzSupport.h"
#include "engine/assets/Image.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::PixelBuffer rgba;
    int w = 0, h = 0;
    std::string error;
    const bool decoded = tw::image::decode(data, size, rgba, w, h, error);
    if (decoded) {
        if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    // The header alone (a texture is sized from it while its file still decodes): in range,
    // and the decoded size where the file decodes.
    int hw = 0, hh = 0;
    if (tw::image::pngSize(data, size, hw, hh)) {
        if (hw <= 0 || hh <= 0 || hw > tw::image::kMaxSide || hh > tw::image::kMaxSide)
            std::abort();
        if (decoded && (hw != w || hh != h)) std::abort();
    }
    return 0;
}
