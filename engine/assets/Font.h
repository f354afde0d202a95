#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

class Texture2D;
struct CheckedFontFile; // a font file's bytes and its check, shared by its sizes

// One rasterised glyph: where it sits in the atlas (pixels) and how it stands on the
// baseline (pixels, y down, as font tools measure).
struct Glyph {
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    float offsetX = 0, offsetY = 0;
    float advance = 0;
};

// A font file at one pixel size with its glyph atlas. Glyphs are rasterised on first use
// into a white-on-transparent atlas (alpha = coverage) that grows as needed; labels tint it.
// Fonts are cached per file and size and live for the whole run.
class Font {
  public:
    // Never null: a font file that is missing or unreadable gives the built-in font, with one
    // log line per file. An empty name asks for the built-in font without a log line.
    static Font* get(const std::string& fontFile, float pixelSize);
    static void clearCache();
    ~Font();

    // The glyph, rasterised into the atlas on first use.
    const Glyph* glyph(uint32_t codepoint);
    // Its size, offsets and advance as glyph() gives them, without rasterising it: laying out
    // a label costs no drawing, and a label never shown puts nothing in the atlas.
    Glyph measure(uint32_t codepoint);
    float kerning(uint32_t left, uint32_t right) const;
    // Vertical metrics in pixels; descent is negative.
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    float lineHeight() const { return _ascent - _descent + _lineGap; }
    float pixelSize() const { return _pixelSize; }
    bool isBuiltin() const { return !_info; }
    Texture2D* texture() const { return _texture; }

  private:
    Font() = default;
    // False with the reason when the font cannot be used; a reason with true is a part left out.
    bool initTrueType(const CheckedFontFile& file, float pixelSize, std::string& why);
    void initBuiltin(float pixelSize);
    bool rasterise(uint32_t codepoint, Glyph& g, std::vector<uint8_t>& alpha);
    void boxOf(int glyphIndex, Glyph& g) const;
    bool place(Glyph& g, const std::vector<uint8_t>& alpha);

    struct TrueType;
    std::unique_ptr<TrueType> _info;                         // null for the built-in font
    std::shared_ptr<const std::vector<unsigned char>> _data; // shared by every size of a file
    float _pixelSize = 0, _scale = 1;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    std::unordered_map<uint32_t, Glyph> _glyphs;   // rasterised and placed
    std::unordered_map<uint32_t, Glyph> _measured; // laid out, not yet drawn
    Texture2D* _texture = nullptr;                 // retained
    int _shelfX = 0, _shelfY = 0, _shelfH = 0;
    bool _full = false;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

} // namespace tw
