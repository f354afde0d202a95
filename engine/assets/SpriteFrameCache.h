#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <map>
#include <set>
#include <string>

namespace tw {

class Texture2D;

// A region of a texture. rect is in texture pixels; offset and originalSize in pixels as
// the sheet gives them (trimmed frames keep their untrimmed size).
// A rotated frame is stored turned 90 degrees clockwise in the texture: rect keeps the
// picture's upright width and height, and the texture area it covers is height x width.
// offset is the trimmed rectangle's centre minus the untrimmed centre, y up.
class SpriteFrame : public Ref {
  public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    Texture2D* getTexture() const { return _texture; }
    const Rect& getRectInPixels() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffsetInPixels() const { return _offset; }
    const Size& getOriginalSizeInPixels() const { return _originalSize; }
    // Untrimmed size in design units.
    Size getOriginalSize() const;
    ~SpriteFrame() override;

    // Texture coordinates of the corners of a part of the upright trimmed picture, given in
    // pixels from its top-left corner (y down). uv receives bottom-left, bottom-right,
    // top-left, top-right. Coordinates are clamped to the texture.
    void getPartUVs(const Rect& partInPixels, float uv[8]) const;
    // The trimmed picture's rectangle inside the untrimmed one, in pixels, origin lower-left.
    Rect getTrimmedRectInOriginal() const;

  private:
    SpriteFrame() = default;
    Texture2D* _texture = nullptr; // retained
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

// Named frames from property-list sprite sheets (texture-atlas formats 2 and 3).
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    // Loads a sheet; its texture is the metadata's textureFileName beside the plist.
    // A missing or malformed sheet logs one line and adds nothing. Returns success.
    bool addSpriteFramesWithFile(const std::string& plist);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    // Null when unknown (logged once per name).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const;
    // Adds (or replaces) one frame by name; the cache retains it.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  private:
    SpriteFrameCache() = default;
    bool addFrames(const class PlistValue& frames, int format, Texture2D* texture,
                   const std::string& sheetPath);
    // False (nothing added) for a null frame or an empty name.
    bool putFrame(SpriteFrame* frame, const std::string& name, const std::string& sheet);
    struct Entry {
        SpriteFrame* frame; // retained
        std::string sheet;  // full path of the plist it came from ("" when added by hand)
    };
    std::map<std::string, Entry> _frames;
    std::set<std::string> _sheets; // full paths of the loaded plists
    std::set<std::string> _reportedMissing;
};

} // namespace tw
