#include "engine/assets/SpriteFrameCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tw {

// --- SpriteFrame ---------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    if (!texture) return nullptr;
    auto* f = new (std::nothrow) SpriteFrame();
    if (!f) return nullptr;
    f->_texture = texture;
    texture->retain();
    f->_rect = rectInPixels;
    f->_rotated = rotated;
    f->_offset = offsetInPixels;
    f->_originalSize = originalSizeInPixels;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

Size SpriteFrame::getOriginalSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0) scale = 1;
    return Size(_originalSize.width / scale, _originalSize.height / scale);
}

Rect SpriteFrame::getTrimmedRectInOriginal() const {
    const float w = _rect.size.width, h = _rect.size.height;
    return Rect((_originalSize.width - w) * 0.5f + _offset.x,
                (_originalSize.height - h) * 0.5f + _offset.y, w, h);
}

void SpriteFrame::getPartUVs(const Rect& part, float uv[8]) const {
    const float tw = float(std::max(1, _texture->getPixelsWide()));
    const float th = float(std::max(1, _texture->getPixelsHigh()));
    const float w = _rect.size.width, h = _rect.size.height;
    // Corners of the part, upright picture pixels, y down: BL, BR, TL, TR.
    const float px[4] = {part.getMinX(), part.getMaxX(), part.getMinX(), part.getMaxX()};
    const float py[4] = {part.getMaxY(), part.getMaxY(), part.getMinY(), part.getMinY()};
    for (int i = 0; i < 4; ++i) {
        float u, v;
        if (_texture->isPlaceholder()) {
            // A sheet whose image failed: show the whole checker over the picture.
            u = w > 0 ? px[i] / w : 0;
            v = h > 0 ? py[i] / h : 0;
        } else if (_rotated) {
            // Turned clockwise in the texture: upright (x, y) sits at (h - y, x) of the area.
            u = (_rect.origin.x + (h - py[i])) / tw;
            v = (_rect.origin.y + px[i]) / th;
        } else {
            u = (_rect.origin.x + px[i]) / tw;
            v = (_rect.origin.y + py[i]) / th;
        }
        uv[i * 2] = std::clamp(u, 0.0f, 1.0f);
        uv[i * 2 + 1] = std::clamp(v, 0.0f, 1.0f);
    }
}

// --- SpriteFrameCache ------------------------------------------------------------------------

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

namespace {

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string textureFileFor(const PlistValue& root, const std::string& plistPath) {
    const PlistValue& meta = root["metadata"];
    std::string name = meta["textureFileName"].asString();
    if (name.empty()) name = meta["realTextureFileName"].asString();
    if (name.empty()) {
        std::string base = plistPath;
        size_t dot = base.find_last_of('.');
        if (dot != std::string::npos && dot > base.find_last_of('/') + 1) base.resize(dot);
        return base + ".png";
    }
    std::string beside = directoryOf(plistPath) + name;
    return FileUtils::getInstance()->isFileExist(beside) ? beside : name;
}

bool finite(float v) {
    return std::isfinite(v);
}

struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

bool rectFrom(const PlistValue& v, Rect& r) {
    float n[4];
    if (!parsePlistNumbers(v.asString(), n, 4)) return false;
    r = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool pairFrom(const PlistValue& v, float& a, float& b) {
    float n[2];
    if (!parsePlistNumbers(v.asString(), n, 2)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// One frame of a sheet in any of the three layouts; false when a required key is missing.
bool readFrame(const PlistValue& d, int format, FrameData& f) {
    if (format == 0) {
        f.rect = Rect(float(d["x"].asReal()), float(d["y"].asReal()), float(d["width"].asReal()),
                      float(d["height"].asReal()));
        f.offset = Vec2(float(d["offsetX"].asReal()), float(d["offsetY"].asReal()));
        f.original = Size(float(d["originalWidth"].asReal(f.rect.size.width)),
                          float(d["originalHeight"].asReal(f.rect.size.height)));
        if (!d.has("x") || !d.has("width")) return false;
    } else if (format == 1 || format == 2) {
        if (!rectFrom(d["frame"], f.rect)) return false;
        f.rotated = d["rotated"].asBool(false);
        if (!pairFrom(d["offset"], f.offset.x, f.offset.y)) f.offset = Vec2();
        if (!pairFrom(d["sourceSize"], f.original.width, f.original.height))
            f.original = f.rect.size;
    } else {
        float w = 0, h = 0;
        Rect tr;
        if (!rectFrom(d["textureRect"], tr)) return false;
        f.rect = tr;
        if (pairFrom(d["spriteSize"], w, h)) f.rect.size = Size(w, h);
        f.rotated = d["textureRotated"].asBool(false);
        if (!pairFrom(d["spriteOffset"], f.offset.x, f.offset.y)) f.offset = Vec2();
        if (!pairFrom(d["spriteSourceSize"], f.original.width, f.original.height))
            f.original = f.rect.size;
    }
    // Negative zero-size original sizes happen in hand-edited sheets; fall back to the rect.
    if (f.original.width <= 0 || f.original.height <= 0) f.original = f.rect.size;
    return finite(f.rect.origin.x) && finite(f.rect.origin.y) && finite(f.offset.x) &&
           finite(f.offset.y) && f.rect.size.width > 0 && f.rect.size.height > 0 &&
           f.rect.size.width < 1e6f && f.rect.size.height < 1e6f && f.original.width < 1e6f &&
           f.original.height < 1e6f;
}

} // namespace

bool SpriteFrameCache::addFrames(const PlistValue& frames, int format, Texture2D* texture,
                                 const std::string& sheetPath) {
    int bad = 0;
    for (const auto& [name, d] : frames.dict()) {
        FrameData f;
        if (name.empty() || !d.isDict() || !readFrame(d, format, f)) {
            ++bad;
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original);
        if (!putFrame(frame, name, sheetPath)) ++bad;
        if (format == 3)
            for (const PlistValue& alias : d["aliases"].array())
                if (!putFrame(frame, alias.asString(), sheetPath)) ++bad;
    }
    if (bad) log("SpriteFrameCache: %s: skipped %d malformed frames", sheetPath.c_str(), bad);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (!path.empty() && _sheets.count(path)) return true;
    PlistValue root;
    if (!loadPlistFile(plist, "SpriteFrameCache", root)) return false;
    const PlistValue& frames = root["frames"];
    int format = int(root["metadata"]["format"].asInt(0));
    if (!frames.isDict() || format < 0 || format > 3) {
        log("SpriteFrameCache: %s: no frames dict or unknown format %d", path.c_str(), format);
        return false;
    }
    // The sheet's own size lets a picture file still arriving be drawn once it is in.
    float w = 0, h = 0;
    if (!pairFrom(root["metadata"]["size"], w, h) ||
        !(w >= 1 && h >= 1 && w <= 16384 && h <= 16384))
        w = h = 0;
    Texture2D* texture =
        TextureCache::getInstance()->addImage(textureFileFor(root, path), int(w), int(h));
    _sheets.insert(path);
    return addFrames(frames, format, texture, path);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    putFrame(frame, name, "");
}

// Every entry holds a frame: the unloading and lookups rely on it.
bool SpriteFrameCache::putFrame(SpriteFrame* frame, const std::string& name,
                                const std::string& sheet) {
    if (!frame || name.empty()) return false;
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second.frame->release();
        it->second = Entry{frame, sheet};
    } else {
        _frames.emplace(name, Entry{frame, sheet});
    }
    _reportedMissing.erase(name);
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) path = plist;
    if (!_sheets.erase(path)) return;
    for (auto it = _frames.begin(); it != _frames.end();) {
        if (it->second.sheet == path) {
            it->second.frame->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    auto old = std::move(_frames);
    _frames.clear();
    _sheets.clear();
    for (auto& [name, entry] : old)
        entry.frame->release();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it != _frames.end()) return it->second.frame;
    if (_reportedMissing.insert(name).second)
        log("SpriteFrameCache: frame not found: %s", name.c_str());
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return _frames.count(name) != 0;
}

} // namespace tw
