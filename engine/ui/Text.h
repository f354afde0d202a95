#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace tw {
class SpriteFrame;
}

namespace tw::ui {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A text label drawn with a TTF/OTF font (glyph atlas per font and size). Without an area
// size its content size follows the text; with one, the text is aligned inside it.
// A missing font falls back to the built-in font with one log line.
class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);
    ~Text() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return _fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setTextAreaSize(const Size& size); // Size::ZERO: follow the text
    void setTextHorizontalAlignment(TextHAlignment a);
    void setTextVerticalAlignment(TextVAlignment a);
    void enableOutline(const Color4B& color, int size);
    void enableShadow(const Color4B& color, const Vec2& offset);

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    const char* getTypeName() const override { return "Text"; }

  protected:
    Text();
    void layoutText();
    std::string _text;
    std::string _fontFile;
    float _fontSize = 24;
    Color4B _textColor;
    Size _areaSize;
    TextHAlignment _hAlign = TextHAlignment::CENTER;
    TextVAlignment _vAlign = TextVAlignment::CENTER;
    Color4B _outlineColor;
    int _outlineSize = 0;
    Color4B _shadowColor;
    Vec2 _shadowOffset;
    bool _shadow = false;
    struct Layout;
    Layout* _layout = nullptr;
};

// Digits drawn from a character-map frame: cell k of the map (left to right) shows the
// character startChar + k; cells are itemWidth x itemHeight design units.
class TextAtlas : public Widget {
  public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFrame,
                             int itemWidth, int itemHeight, const std::string& startChar);
    bool init() override;
    bool init(const std::string& text, const std::string& charMapFrame, int itemWidth,
              int itemHeight, const std::string& startChar);
    ~TextAtlas() override;

    void setProperty(const std::string& text, const std::string& charMapFrame, int itemWidth,
                     int itemHeight, const std::string& startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    const char* getTypeName() const override { return "TextAtlas"; }

  protected:
    TextAtlas();
    std::string _text;
    std::string _charMap;
    int _itemWidth = 0, _itemHeight = 0;
    char _startChar = '0';
    tw::SpriteFrame* _frame = nullptr; // retained
};

} // namespace tw::ui
