#include "engine/assets/Texture2D.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <cstring>
#include <new>

namespace tw {

namespace {
// Never destroyed: textures held by other statics die at exit, after any ordinary static.
Texture2D::DestroyHook& destroyHook() {
    static auto* hook = new Texture2D::DestroyHook();
    return *hook;
}
} // namespace

void Texture2D::setDestroyHook(DestroyHook hook) {
    destroyHook() = std::move(hook);
}

Texture2D* Texture2D::createWithRGBA(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* t = new (std::nothrow) Texture2D();
    if (!t) return nullptr;
    t->updateRGBA(rgba, width, height);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithPixels(PixelBuffer&& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return nullptr;
    auto* t = new (std::nothrow) Texture2D();
    if (!t) return nullptr;
    t->_width = width;
    t->_height = height;
    t->_pixels = std::move(rgba);
    ++t->_version;
    t->autorelease();
    return t;
}

std::shared_ptr<DecodedImage> readImageFile(const std::string& path) {
    auto out = std::make_shared<DecodedImage>();
    std::vector<uint8_t> bytes;
    out->found = FileUtils::readFile(path, bytes); // an unreadable file counts as missing
    if (!out->found) return out;
    if (!image::decode(bytes.data(), bytes.size(), out->rgba, out->width, out->height, out->error))
        out->rgba.clear();
    return out;
}

Texture2D* Texture2D::createComing(const std::string& path, int width, int height,
                                   DecodedImageFuture decoding) {
    if (width <= 0 || height <= 0 || path.empty() || !decoding.valid()) return nullptr;
    auto* t = new (std::nothrow) Texture2D();
    if (!t) return nullptr;
    t->_width = width;
    t->_height = height;
    t->_sourceFile = path;
    t->_coming = std::move(decoding);
    ++t->_version;
    t->autorelease();
    return t;
}

// The decode the texture was made waiting for; a damaged file gives the magenta checker of
// the placeholder at the header's size, so it is as visible as a placeholder would have been.
const PixelBuffer& Texture2D::takeComingPixels() const {
    const std::shared_ptr<DecodedImage> decoded = _coming.get();
    _coming = {};
    if (decoded && decoded->width == _width && decoded->height == _height &&
        !decoded->rgba.empty()) {
        _pixels = std::move(decoded->rgba);
        return _pixels;
    }
    log("TextureCache: cannot decode image %s: %s", _sourceFile.c_str(),
        !decoded || !decoded->found ? "the file can no longer be read"
        : decoded->error.empty()    ? "its size is not the header's"
                                    : decoded->error.c_str());
    _sourceFile.clear(); // the checker is the only copy from now on
    _pixels = checkerPixels(_width, _height);
    return _pixels;
}

PixelBuffer Texture2D::checkerPixels(int width, int height) {
    PixelBuffer px(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = p[2] = magenta ? 255 : 0;
            p[1] = 0;
            p[3] = 255;
        }
    return px;
}

const PixelBuffer& Texture2D::getPixels() const {
    if (!_pixels.empty() || _sourceFile.empty()) return _pixels;
    if (_coming.valid()) {
        const std::string path = _sourceFile;
        if (FileUtils::isArriving(path)) {
            TextureCache::getInstance()->noteAwaited(path);
            return _pixels; // none yet: drawn once the file is in
        }
        takeComingPixels();
        TextureCache::getInstance()->noteArrived(path);
        return _pixels;
    }
    std::vector<uint8_t> bytes;
    PixelBuffer rgba;
    int w = 0, h = 0;
    std::string error;
    if (!FileUtils::readFile(_sourceFile, bytes) ||
        !image::decode(bytes.data(), bytes.size(), rgba, w, h, error) || w != _width ||
        h != _height) {
        log("Texture2D: cannot read %s again: %s", _sourceFile.c_str(),
            error.empty() ? "unreadable or changed size" : error.c_str());
        _sourceFile.clear(); // said once; the texture stays blank from now on
        return _pixels;
    }
    _pixels = std::move(rgba);
    return _pixels;
}

void Texture2D::uploaded() {
    PixelBuffer().swap(_half);
    if (_sourceFile.empty()) return;
    PixelBuffer().swap(_pixels);
}

bool Texture2D::prepareHalfSize() {
    const PixelBuffer& pixels = getPixels(); // waits for pixels still coming
    if (pixels.empty() || !image::halve(pixels.data(), _width, _height, _half)) return false;
    _halfVersion = _version;
    return true;
}

const PixelBuffer* Texture2D::preparedHalfSize() const {
    return !_half.empty() && _halfVersion == _version ? &_half : nullptr;
}

void Texture2D::updateRGBA(const uint8_t* rgba, int width, int height) {
    _sourceFile.clear();
    _width = width;
    _height = height;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (rgba)
        _pixels.assign(rgba, rgba + bytes);
    else
        _pixels.assign(bytes, 0);
    ++_version;
}

void Texture2D::extendRows(int height) {
    if (height <= _height) return;
    getPixels();
    _sourceFile.clear();
    _pixels.resize(size_t(_width) * size_t(height) * 4, 0);
    _height = height;
    ++_version;
}

void Texture2D::updateRegion(int x, int y, int w, int h, const uint8_t* rgba) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > _width || y + h > _height) return;
    getPixels();
    _sourceFile.clear();
    if (_pixels.size() < size_t(_width) * size_t(_height) * 4) return;
    for (int row = 0; row < h; ++row)
        std::memcpy(&_pixels[(size_t(y + row) * _width + x) * 4], rgba + size_t(row) * w * 4,
                    size_t(w) * 4);
    ++_version;
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0) scale = 1;
    return Size(_width / scale, _height / scale);
}

Texture2D::~Texture2D() {
    if (destroyHook()) destroyHook()(this);
}

} // namespace tw
