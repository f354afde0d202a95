// libFuzzer target: font files on any bytes, through the font cache as a label would use
// them. The bytes are written as a font file and opened at two sizes; a font that opens
// rasterises a line of text of every kind a screen shows (digits, letters, the slash of
// "3/90", a character the font may lack) with kerning between neighbours. A font refused
// must fall back to the built-in one, which always draws.

#include "FuzzSupport.h"
#include "engine/assets/Font.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string fontPath;

void drawLine(tw::Font* font) {
    static const uint32_t text[] = {'L', 'e', 'v', 'e', 'l',  ' ',    '3',     '/', '9',
                                    '0', 'W', 'A', 'g', 0xE9, 0x263A, 0x1F600, 0};
    uint32_t previous = 0;
    for (uint32_t cp : text) {
        const tw::Glyph* g = font->glyph(cp);
        if (!g || g->width < 0 || g->height < 0) std::abort();
        if (previous) font->kerning(previous, cp);
        previous = cp;
    }
    if (!(font->lineHeight() > 0)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fontPath = fuzz::scratchDir() + "font.ttf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fontPath, data, size);
    for (float px : {14.0f, 61.0f}) {
        tw::Font* font = tw::Font::get(fontPath, px);
        if (!font) std::abort();
        drawLine(font);
    }
    tw::Font::clearCache();
    tw::AutoreleasePool::getInstance()->clear();
    return 0;
}
