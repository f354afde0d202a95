#include "engine/ui/Text.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Font.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tw::ui {

namespace {

float contentScale() {
    float s = Director::getInstance()->getContentScaleFactor();
    return s > 0 ? s : 1;
}

uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}

template <class T, class Init> T* make(T* obj, Init&& init) {
    if (obj && init(obj)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

void pushQuad(std::vector<Vertex>& verts, std::vector<uint16_t>& idx, const AffineTransform& m,
              float x0, float y0, float x1, float y1, const float uv[8], const Color4B& c) {
    const uint16_t base = uint16_t(verts.size());
    const Vec2 pts[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.apply(pts[i]);
        verts.push_back(Vertex{p.x, p.y, uv[i * 2], uv[i * 2 + 1], c});
    }
    for (uint16_t k : {0, 1, 2, 2, 1, 3})
        idx.push_back(uint16_t(base + k));
}

// Renderer index buffers are 16-bit: long texts go out in pieces.
void submit(Renderer* r, Texture2D* tex, std::vector<Vertex>& verts, std::vector<uint16_t>& idx) {
    if (!idx.empty())
        r->drawTriangles(tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
    verts.clear();
    idx.clear();
}

// One line of a label: its code points and its width in pixels.
struct Line {
    std::vector<uint32_t> codepoints;
    float width = 0;
};

float advanceOf(Font* font, uint32_t prev, uint32_t cp) {
    return font->measure(cp).advance + (prev ? font->kerning(prev, cp) : 0);
}

float widthOf(Font* font, const std::vector<uint32_t>& cps) {
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i)
        w += advanceOf(font, i ? cps[i - 1] : 0, cps[i]);
    return w;
}

// Lines end at newlines and, when maxWidth (pixels) is set, before the word that would
// cross it; a word longer than the width is broken where it crosses.
std::vector<Line> breakLines(Font* font, const std::vector<uint32_t>& cps, float maxWidth) {
    std::vector<Line> lines(1);
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        Line* line = &lines.back();
        float add = advanceOf(font, line->codepoints.empty() ? 0 : line->codepoints.back(), cp);
        if (maxWidth > 0 && !line->codepoints.empty() && line->width + add > maxWidth &&
            cp != ' ') {
            auto& cur = line->codepoints;
            auto space = std::find(cur.rbegin(), cur.rend(), uint32_t(' '));
            Line next;
            if (space != cur.rend()) {
                next.codepoints.assign(space.base(), cur.end());
                cur.erase(space.base() - 1, cur.end());
            }
            line->width = widthOf(font, cur);
            next.width = widthOf(font, next.codepoints);
            lines.push_back(std::move(next));
            line = &lines.back();
            add = advanceOf(font, line->codepoints.empty() ? 0 : line->codepoints.back(), cp);
        }
        line->codepoints.push_back(cp);
        line->width += add;
    }
    return lines;
}

} // namespace

// One glyph quad in node space (design units) with its atlas rectangle (pixels). The glyphs
// are rasterised when the label is first drawn, not when it is laid out: a screen builds
// many labels it does not show yet.
struct Text::Layout {
    struct Quad {
        float x0, y0, x1, y1;
        uint32_t codepoint;
        // Its atlas rectangle once placed; 0 by 0 for a glyph the atlas had no room for.
        int ax = 0, ay = 0, aw = 0, ah = 0;
    };
    Font* font = nullptr;
    std::vector<Quad> quads;
    bool placed = false;
};

Text::Text() = default;
Text::~Text() {
    delete _layout;
}

Text* Text::create() {
    return make(new (std::nothrow) Text(), [](Text* t) { return t->init(); });
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return make(new (std::nothrow) Text(),
                [&](Text* t) { return t->init(text, fontFile, fontSize); });
}

bool Text::init() {
    return init("", "", _fontSize);
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    if (!_layout) _layout = new (std::nothrow) Layout();
    if (!_layout) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _text = text;
    _fontFile = fontFile;
    _fontSize = fontSize > 0 ? fontSize : 24;
    layoutText();
    return true;
}

void Text::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layoutText();
}
void Text::setFontName(const std::string& fontFile) {
    _fontFile = fontFile;
    layoutText();
}
void Text::setFontSize(float size) {
    if (size > 0) _fontSize = size;
    layoutText();
}
void Text::setTextColor(const Color4B& color) {
    _textColor = color;
}
void Text::setTextAreaSize(const Size& size) {
    _areaSize = size;
    layoutText();
}
void Text::setTextHorizontalAlignment(TextHAlignment a) {
    _hAlign = a;
    layoutText();
}
void Text::setTextVerticalAlignment(TextVAlignment a) {
    _vAlign = a;
    layoutText();
}
void Text::enableOutline(const Color4B& color, int size) {
    _outlineColor = color;
    _outlineSize = std::max(0, size);
}
void Text::enableShadow(const Color4B& color, const Vec2& offset) {
    _shadowColor = color;
    _shadowOffset = offset;
    _shadow = true;
}

void Text::layoutText() {
    if (!_layout) return;
    const float csf = contentScale();
    Font* font = Font::get(_fontFile, _fontSize * csf);
    _layout->font = font;
    _layout->quads.clear();
    _layout->placed = false;

    const std::vector<Line> lines =
        breakLines(font, decodeUtf8(_text), _areaSize.width > 0 ? _areaSize.width * csf : 0);

    const float lineH = font->lineHeight() / csf;
    const float blockH = lineH * float(lines.size());
    float textW = 0;
    for (const Line& line : lines)
        textW = std::max(textW, line.width / csf);
    const bool area = _areaSize.width > 0 && _areaSize.height > 0;
    const Size box = area ? _areaSize : Size(std::ceil(textW), std::ceil(blockH));
    float top = box.height;
    if (area && _vAlign == TextVAlignment::CENTER)
        top = (box.height + blockH) * 0.5f;
    else if (area && _vAlign == TextVAlignment::BOTTOM)
        top = blockH;

    for (size_t li = 0; li < lines.size(); ++li) {
        const float lineW = lines[li].width / csf;
        float x = 0;
        if (_hAlign == TextHAlignment::CENTER)
            x = (box.width - lineW) * 0.5f;
        else if (_hAlign == TextHAlignment::RIGHT)
            x = box.width - lineW;
        const float baseline = top - font->ascent() / csf - lineH * float(li);
        uint32_t prev = 0;
        float pen = x * csf; // pixels
        for (uint32_t cp : lines[li].codepoints) {
            if (prev) pen += font->kerning(prev, cp);
            const Glyph g = font->measure(cp);
            if (g.width > 0 && g.height > 0) {
                const float gx0 = (pen + g.offsetX) / csf;
                const float gy1 = baseline - g.offsetY / csf;
                _layout->quads.push_back({gx0, gy1 - g.height / csf, gx0 + g.width / csf, gy1, cp});
            }
            pen += g.advance;
            prev = cp;
        }
    }
    setContentSize(box);
}

void Text::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !_layout || !_layout->font || _layout->quads.empty()) return;
    if (!_layout->placed) {
        // Placed glyphs never move in the atlas (it only grows), so this is done once.
        for (auto& q : _layout->quads) {
            const Glyph* g = _layout->font->glyph(q.codepoint);
            q.ax = g->atlasX;
            q.ay = g->atlasY;
            q.aw = g->width;
            q.ah = g->height;
        }
        _layout->placed = true;
    }
    Texture2D* tex = _layout->font->texture();
    if (!tex) return;
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    auto tint = [&](const Color4B& c) {
        return Color4B{mul(c.r, _displayedColor.r), mul(c.g, _displayedColor.g),
                       mul(c.b, _displayedColor.b), mul(c.a, _displayedOpacity)};
    };
    std::vector<Vertex> verts;
    std::vector<uint16_t> idx;
    auto pass = [&](float dx, float dy, const Color4B& color) {
        for (const auto& q : _layout->quads) {
            if (q.aw == 0 || q.ah == 0) continue;
            if (verts.size() + 4 > 65535) submit(renderer, tex, verts, idx);
            const float u0 = q.ax / tw, u1 = (q.ax + q.aw) / tw;
            const float v0 = q.ay / th, v1 = (q.ay + q.ah) / th;
            const float uv[8] = {u0, v1, u1, v1, u0, v0, u1, v0};
            pushQuad(verts, idx, nodeToWorld, q.x0 + dx, q.y0 + dy, q.x1 + dx, q.y1 + dy, uv,
                     color);
        }
    };
    if (_shadow) pass(_shadowOffset.x, _shadowOffset.y, tint(_shadowColor));
    if (_outlineSize > 0) {
        // Eight shifted copies under the text: a cheap outline that needs no second atlas.
        const float s = float(_outlineSize);
        const Color4B oc = tint(_outlineColor);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) pass(dx * s, dy * s, oc);
    }
    pass(0, 0, tint(_textColor));
    submit(renderer, tex, verts, idx);
}

// --- TextAtlas -----------------------------------------------------------------------------

TextAtlas::TextAtlas() = default;
TextAtlas::~TextAtlas() {
    if (_frame) _frame->release();
}

TextAtlas* TextAtlas::create() {
    return make(new (std::nothrow) TextAtlas(), [](TextAtlas* t) { return t->init(); });
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFrame,
                             int itemWidth, int itemHeight, const std::string& startChar) {
    return make(new (std::nothrow) TextAtlas(), [&](TextAtlas* t) {
        return t->init(text, charMapFrame, itemWidth, itemHeight, startChar);
    });
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool TextAtlas::init(const std::string& text, const std::string& charMapFrame, int itemWidth,
                     int itemHeight, const std::string& startChar) {
    if (!init()) return false;
    setProperty(text, charMapFrame, itemWidth, itemHeight, startChar);
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFrame, int itemWidth,
                            int itemHeight, const std::string& startChar) {
    _charMap = charMapFrame;
    _itemWidth = std::max(0, itemWidth);
    _itemHeight = std::max(0, itemHeight);
    _startChar = startChar.empty() ? '0' : startChar[0];
    auto* frames = SpriteFrameCache::getInstance();
    SpriteFrame* frame = nullptr;
    if (frames->hasSpriteFrame(charMapFrame)) {
        frame = frames->getSpriteFrameByName(charMapFrame);
    } else {
        // A plain image file works as a character map too. Anything else is a missing frame
        // (logged once by the cache) and shows the checker placeholder.
        Texture2D* tex = TextureCache::getInstance()->getPlaceholder();
        if (FileUtils::getInstance()->isFileExist(charMapFrame))
            tex = TextureCache::getInstance()->addImage(charMapFrame);
        else
            frames->getSpriteFrameByName(charMapFrame);
        const float w = float(tex->getPixelsWide()), h = float(tex->getPixelsHigh());
        frame = SpriteFrame::create(tex, Rect(0, 0, w, h), false, Vec2(), Size(w, h));
    }
    frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    _text.clear();
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    setContentSize(Size(float(_itemWidth) * float(_text.size()), float(_itemHeight)));
}

void TextAtlas::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !_frame || _itemWidth <= 0 || _itemHeight <= 0 || _text.empty()) return;
    const float csf = contentScale();
    const float cellW = _itemWidth * csf, cellH = _itemHeight * csf; // pixels
    const Size& original = _frame->getOriginalSizeInPixels();
    const int perRow = std::max(1, int(original.width / cellW + 0.001f));
    const int rows = std::max(1, int(original.height / cellH + 0.001f));
    // Cells are laid out on the untrimmed picture; the trimmed part is what the texture has.
    const Rect trim = _frame->getTrimmedRectInOriginal();
    const float trimLeft = trim.getMinX(), trimTop = original.height - trim.getMaxY();
    const Color4B color{_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    const bool placeholder = _frame->getTexture()->isPlaceholder();

    std::vector<Vertex> verts;
    std::vector<uint16_t> idx;
    for (size_t i = 0; i < _text.size(); ++i) {
        const int k = int(uint8_t(_text[i])) - int(uint8_t(_startChar));
        if (k < 0 || k >= perRow * rows) continue; // no cell for it: leave a gap
        const float cx = float(k % perRow) * cellW - trimLeft,
                    cy = float(k / perRow) * cellH - trimTop;
        Rect part(cx, cy, cellW, cellH);
        if (placeholder) part = Rect(0, 0, trim.size.width, trim.size.height);
        // Clip the cell to the trimmed picture.
        const float px0 = std::max(part.getMinX(), 0.f), py0 = std::max(part.getMinY(), 0.f);
        const float px1 = std::min(part.getMaxX(), trim.size.width);
        const float py1 = std::min(part.getMaxY(), trim.size.height);
        if (px1 <= px0 || py1 <= py0) continue;
        float uv[8];
        _frame->getPartUVs(Rect(px0, py0, px1 - px0, py1 - py0), uv);
        const float x0 = float(i) * _itemWidth + (placeholder ? 0 : (px0 - part.getMinX()) / csf);
        const float x1 = placeholder ? x0 + _itemWidth : x0 + (px1 - px0) / csf;
        const float y1 = _itemHeight - (placeholder ? 0 : (py0 - part.getMinY()) / csf);
        const float y0 = placeholder ? 0 : y1 - (py1 - py0) / csf;
        const Vec2 pts[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        Vertex corners[4];
        for (int c = 0; c < 4; ++c) {
            Vec2 p = nodeToWorld.apply(pts[c]);
            corners[c] = Vertex{p.x, p.y, uv[c * 2], uv[c * 2 + 1], color};
        }
        appendQuad(verts, idx, corners, _frame->isRotated());
        if (verts.size() + 5 > 65535) submit(renderer, _frame->getTexture(), verts, idx);
    }
    submit(renderer, _frame->getTexture(), verts, idx);
}

} // namespace tw::ui
