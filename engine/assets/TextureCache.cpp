#include "engine/assets/Texture2D.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/base/Log.h"

namespace tw {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::getPlaceholder() {
    if (_placeholder) return _placeholder;
    // Magenta and black squares: impossible to mistake for real art.
    constexpr int kSize = 32, kCheck = 8;
    std::vector<uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = &px[(y * kSize + x) * 4];
            bool magenta = ((x / kCheck) + (y / kCheck)) % 2 == 0;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    _placeholder = Texture2D::createWithRGBA(px.data(), kSize, kSize);
    _placeholder->retain();
    _placeholder->_placeholder = true;
    return _placeholder;
}

// What a worker (or addImage itself) made of one image file.
struct TextureCache::Decoded {
    bool found = false;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::string error;
};

std::shared_ptr<TextureCache::Decoded> TextureCache::readAndDecode(const std::string& path) {
    auto out = std::make_shared<Decoded>();
    std::vector<uint8_t> bytes;
    out->found = FileUtils::readFile(path, bytes); // an unreadable file counts as missing
    if (!out->found) return out;
    if (!image::decode(bytes.data(), bytes.size(), out->rgba, out->width, out->height, out->error))
        out->rgba.clear();
    return out;
}

void TextureCache::prefetch(const std::vector<std::string>& filenames) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)filenames;
#else
    for (const std::string& name : filenames) {
        // Paths are resolved here: the search folders may change while the workers run.
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        if (path.empty() || _textures.count(path) || _pending.count(path)) continue;
        _pending[path] = std::async(std::launch::async, &TextureCache::readAndDecode, path).share();
    }
#endif
}

Texture2D* TextureCache::fromDecoded(const std::string& path, Decoded& decoded) {
    if (!decoded.found) {
        log("TextureCache: image not found: %s", path.c_str());
        return nullptr;
    }
    if (decoded.rgba.empty()) {
        log("TextureCache: cannot decode image %s: %s", path.c_str(), decoded.error.c_str());
        return nullptr;
    }
    Texture2D* texture =
        Texture2D::createWithPixels(std::move(decoded.rgba), decoded.width, decoded.height);
    if (texture) texture->setSourceFile(path);
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    const std::string& key = path.empty() ? filename : path;
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;

    Texture2D* texture = nullptr;
    if (auto it = _pending.find(key); it != _pending.end()) {
        std::shared_ptr<Decoded> decoded = it->second.get();
        _pending.erase(it);
        texture = fromDecoded(key, *decoded);
    } else if (path.empty() || !FileUtils::getInstance()->isFileExist(path)) {
        log("TextureCache: image not found: %s", filename.c_str());
    } else {
        texture = fromDecoded(key, *readAndDecode(path));
    }
    // A failed name keeps the placeholder, so it is reported once and not retried per frame.
    if (!texture) texture = getPlaceholder();
    texture->retain();
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImageData(const std::string& key, const std::vector<uint8_t>& bytes) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!image::decode(bytes.data(), bytes.size(), rgba, w, h, error)) {
        log("TextureCache: cannot decode image data %s: %s", key.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithRGBA(rgba.data(), w, h);
    texture->retain();
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(key);
    if (auto it = _textures.find(path); !path.empty() && it != _textures.end()) return it->second;
    return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end())
        it = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    if (it == _textures.end()) return;
    Texture2D* texture = it->second;
    _textures.erase(it);
    texture->release();
}

void TextureCache::removeAllTextures() {
    for (auto& [path, work] : _pending)
        work.wait();
    _pending.clear();
    auto old = std::move(_textures);
    _textures.clear();
    for (auto& [key, texture] : old)
        texture->release();
}

} // namespace tw
