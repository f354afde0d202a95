#include "engine/assets/Font.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/FontCheck.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
// stb_truetype asserts on some damaged data it then handles (a seek past the end stops at
// the end); what it cannot handle is refused by fontcheck before it sees the file, so a
// damaged font must not stop a debug build either.
#define STBTT_assert(x) ((void)0)
#include <stb/stb_truetype.h>

#include <stb/stb_easy_font.h>

namespace tw {

struct Font::TrueType {
    stbtt_fontinfo info;
};

namespace {

constexpr int kPad = 2; // empty pixels around each glyph so filtering never bleeds
constexpr int kMaxAtlasH = 4096;
constexpr int kFirstAtlasH = 32;
// The built-in font is stb_easy_font's 12-unit-high line: caps stand 7 units tall.
constexpr float kEasyLine = 12, kEasyBaseline = 7;

std::map<std::string, std::unique_ptr<Font>>& cache() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}

} // namespace

// A font file's bytes and the check's verdict: read and checked once, shared by every size
// asked of the file (a screen opens a few dozen sizes of the same two files).
struct CheckedFontFile {
    std::shared_ptr<const std::vector<unsigned char>> data;
    fontcheck::Verdict verdict;
};

namespace {

std::map<std::string, CheckedFontFile>& checkedFiles() {
    static std::map<std::string, CheckedFontFile> files;
    return files;
}

const CheckedFontFile& checkedFile(const std::string& path) {
    auto& files = checkedFiles();
    if (auto it = files.find(path); it != files.end()) return it->second;
    auto data = std::make_shared<const std::vector<unsigned char>>(
        FileUtils::getInstance()->getDataFromFile(path));
    CheckedFontFile file{data, fontcheck::check(data->data(), data->size())};
    return files.emplace(path, std::move(file)).first->second;
}

std::set<std::string>& reported() {
    static std::set<std::string> files;
    return files;
}

std::string keyFor(const std::string& file, float pixelSize) {
    return file + "@" + std::to_string(int(std::lround(pixelSize * 4)));
}

// A character map may name glyphs the font does not have, and stb_truetype reads their
// metrics without looking: those characters draw as the font's missing-glyph sign.
int glyphIndex(const stbtt_fontinfo& info, uint32_t cp) {
    if (cp > 0x10FFFF) return 0;
    const int g = stbtt_FindGlyphIndex(&info, int(cp));
    return g > 0 && g < info.numGlyphs ? g : 0;
}

} // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const uint8_t c = uint8_t(text[i]);
        int extra;
        uint32_t cp;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c >> 5) == 6) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + size_t(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            const uint8_t cc = uint8_t(text[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

Font* Font::get(const std::string& fontFile, float pixelSize) {
    pixelSize = std::clamp(pixelSize, 1.0f, 512.0f);
    std::string path =
        fontFile.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(fontFile);
    const std::string key = keyFor(path.empty() ? fontFile : path, pixelSize);
    auto& fonts = cache();
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();

    std::unique_ptr<Font> font(new Font());
    bool loaded = false;
    if (!fontFile.empty()) {
        if (path.empty() || !FileUtils::getInstance()->isFileExist(path)) {
            if (reported().insert(fontFile).second)
                log("Font: font file not found, using the built-in font: %s", fontFile.c_str());
        } else {
            std::string why;
            loaded = font->initTrueType(checkedFile(path), pixelSize, why);
            if (!why.empty() && reported().insert(fontFile).second)
                log(loaded ? "Font: %s: %s"
                           : "Font: cannot use font %s (%s), using the built-in font",
                    path.c_str(), why.c_str());
        }
    }
    if (!loaded) {
        font.reset(new Font());
        font->initBuiltin(pixelSize);
    }
    Font* raw = font.get();
    fonts.emplace(key, std::move(font));
    return raw;
}

void Font::clearCache() {
    cache().clear();
    checkedFiles().clear();
}

Font::~Font() {
    if (_texture) _texture->release();
}

bool Font::initTrueType(const CheckedFontFile& file, float pixelSize, std::string& why) {
    const fontcheck::Verdict& verdict = file.verdict;
    if (!verdict.problem.empty()) {
        why = verdict.problem;
        return false;
    }
    _data = file.data;
    _info = std::make_unique<TrueType>();
    const int offset = stbtt_GetFontOffsetForIndex(_data->data(), 0);
    if (offset < 0 || size_t(offset) >= _data->size() ||
        !stbtt_InitFont(&_info->info, _data->data(), offset)) {
        _info.reset();
        why = "the rasteriser refused it";
        return false;
    }
    if (!verdict.kerningProblem.empty()) {
        // The outlines are sound: draw them, without the pair adjustments.
        _info->info.gpos = _info->info.kern = 0;
        why = "kerning left out, " + verdict.kerningProblem;
    }
    // The size is the em size, as font sizes are meant.
    _scale = stbtt_ScaleForMappingEmToPixels(&_info->info, pixelSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&_info->info, &asc, &desc, &gap);
    _pixelSize = pixelSize;
    // A descent above the baseline or a negative line gap would fold lines into each other
    // (or give a height of zero); such metrics are read as none.
    _ascent = asc * _scale;
    _descent = std::min(desc * _scale, 0.0f);
    _lineGap = std::max(gap * _scale, 0.0f);
    if (!(_ascent > 0) || !std::isfinite(_ascent - _descent)) {
        _info.reset();
        why = "its line metrics are unusable";
        return false;
    }
    return true;
}

void Font::initBuiltin(float pixelSize) {
    _info.reset();
    _pixelSize = pixelSize;
    _scale = pixelSize / kEasyLine;
    _ascent = (kEasyBaseline + 1) * _scale;
    _descent = -(kEasyLine - kEasyBaseline - 1) * _scale;
    _lineGap = 0;
}

void Font::boxOf(int index, Glyph& g) const {
    int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&_info->info, index, &adv, &lsb);
    stbtt_GetGlyphBitmapBox(&_info->info, index, _scale, _scale, &x0, &y0, &x1, &y1);
    g.advance = adv * _scale;
    g.width = std::clamp(x1 - x0, 0, 1024);
    g.height = std::clamp(y1 - y0, 0, 1024);
    g.offsetX = float(x0);
    g.offsetY = float(y0);
}

bool Font::rasterise(uint32_t cp, Glyph& g, std::vector<uint8_t>& alpha) {
    if (_info) {
        const int index = glyphIndex(_info->info, cp);
        boxOf(index, g);
        alpha.assign(size_t(g.width) * g.height, 0);
        if (g.width && g.height)
            stbtt_MakeGlyphBitmap(&_info->info, alpha.data(), g.width, g.height, g.width, _scale,
                                  _scale, index);
        return true;
    }
    // Built-in: fill the rectangles stb_easy_font draws for the character.
    char text[2] = {char(cp < 127 && cp >= 32 ? cp : '?'), 0}; // the font has 32..126
    static float quads[4 * 4 * 256];
    const int count = stb_easy_font_print(0, 0, text, nullptr, quads, sizeof(quads));
    g.advance = float(stb_easy_font_width(text)) * _scale;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int q = 0; q < count * 4; ++q) {
        minX = std::min(minX, quads[q * 4]);
        maxX = std::max(maxX, quads[q * 4]);
        minY = std::min(minY, quads[q * 4 + 1]);
        maxY = std::max(maxY, quads[q * 4 + 1]);
    }
    if (count == 0) {
        g.width = g.height = 0;
        return true;
    }
    g.offsetX = std::floor(minX * _scale);
    g.offsetY = std::floor((minY - kEasyBaseline) * _scale);
    g.width = int(std::ceil(maxX * _scale) - g.offsetX);
    g.height = int(std::ceil((maxY - kEasyBaseline) * _scale) - g.offsetY);
    alpha.assign(size_t(g.width) * g.height, 0);
    for (int q = 0; q < count; ++q) {
        const float* v = &quads[q * 16];
        int qx0 = int(std::lround(v[0] * _scale - g.offsetX));
        int qy0 = int(std::lround((v[1] - kEasyBaseline) * _scale - g.offsetY));
        int qx1 = int(std::lround(v[8] * _scale - g.offsetX));
        int qy1 = int(std::lround((v[9] - kEasyBaseline) * _scale - g.offsetY));
        for (int y = std::max(0, qy0); y < std::min(g.height, qy1); ++y)
            for (int x = std::max(0, qx0); x < std::min(g.width, qx1); ++x)
                alpha[size_t(y) * g.width + x] = 255;
    }
    return true;
}

bool Font::place(Glyph& g, const std::vector<uint8_t>& alpha) {
    if (g.width == 0 || g.height == 0) return true;
    const int atlasW = _pixelSize > 64 ? 1024 : 512;
    if (!_texture) {
        // A screen uses dozens of font sizes, most for a few glyphs: start with one shelf's
        // worth of rows and let the atlas grow (growing only adds rows).
        _texture = Texture2D::createWithRGBA(nullptr, atlasW, kFirstAtlasH);
        _texture->retain();
    }
    const int w = g.width + kPad, h = g.height + kPad;
    if (w > atlasW) return false;
    if (_shelfX + w > atlasW) {
        _shelfY += _shelfH;
        _shelfX = 0;
        _shelfH = 0;
    }
    int atlasH = _texture->getPixelsHigh();
    if (_shelfY + h > atlasH) {
        int newH = atlasH;
        while (_shelfY + h > newH && newH < kMaxAtlasH)
            newH *= 2;
        if (_shelfY + h > newH) return false;
        _texture->extendRows(newH); // growing downwards keeps every placed glyph where it is
    }
    g.atlasX = _shelfX + 1;
    g.atlasY = _shelfY + 1;
    std::vector<uint8_t> rgba(size_t(g.width) * g.height * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    _texture->updateRegion(g.atlasX, g.atlasY, g.width, g.height, rgba.data());
    _shelfX += w;
    _shelfH = std::max(_shelfH, h);
    return true;
}

const Glyph* Font::glyph(uint32_t codepoint) {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) return &it->second;
    Glyph g;
    std::vector<uint8_t> alpha;
    rasterise(codepoint, g, alpha);
    if (!place(g, alpha)) {
        if (!_full)
            log("Font: glyph atlas full at %.0f px; further glyphs are not drawn", _pixelSize);
        _full = true;
        g.width = g.height = 0;
    }
    _measured.erase(codepoint);
    return &_glyphs.emplace(codepoint, g).first->second;
}

Glyph Font::measure(uint32_t codepoint) {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) return it->second;
    if (!_info) return *glyph(codepoint); // the built-in font's glyphs are a few rectangles
    if (auto it = _measured.find(codepoint); it != _measured.end()) return it->second;
    Glyph g;
    boxOf(glyphIndex(_info->info, codepoint), g);
    return _measured.emplace(codepoint, g).first->second;
}

float Font::kerning(uint32_t left, uint32_t right) const {
    if (!_info || (!_info->info.gpos && !_info->info.kern)) return 0;
    return stbtt_GetGlyphKernAdvance(&_info->info, glyphIndex(_info->info, left),
                                     glyphIndex(_info->info, right)) *
           _scale;
}

} // namespace tw
