#include "engine/assets/Texture2D.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/base/Log.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <system_error>

namespace tw {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::getPlaceholder() {
    if (_placeholder) return _placeholder;
    constexpr int kSize = 32;
    const PixelBuffer px = Texture2D::checkerPixels(kSize, kSize);
    _placeholder = Texture2D::createWithRGBA(px.data(), kSize, kSize);
    _placeholder->retain();
    _placeholder->_placeholder = true;
    return _placeholder;
}

void TextureCache::prefetch(const std::vector<std::string>& filenames) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)filenames;
#else
    std::vector<std::string> paths;
    std::vector<std::promise<std::shared_ptr<DecodedImage>>> promises;
    for (const std::string& name : filenames) {
        // Paths are resolved here: the search folders may change while the worker runs.
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        if (path.empty() || _textures.count(path) || _pending.count(path)) continue;
        promises.emplace_back();
        _pending[path] = promises.back().get_future().share();
        paths.push_back(std::move(path));
    }
    if (paths.empty()) return;
    auto decodeInOrder = [paths, promises = std::move(promises)]() mutable {
        for (size_t i = 0; i < paths.size(); ++i)
            promises[i].set_value(readImageFile(paths[i]));
    };
    try {
        _prefetchers.push_back(std::async(std::launch::async, std::move(decodeInOrder)));
    } catch (const std::system_error&) {
        decodeInOrder(); // no thread to be had: decoded now, as addImage would
    }
#endif
}

void TextureCache::prefetchLater(const std::vector<std::string>& filenames) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)filenames;
#else
    for (const std::string& name : filenames) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        if (path.empty() || _textures.count(path) || _pending.count(path)) continue;
        // Deferred: run by whoever waits first, the first draw or the worker (once only).
        DecodedImageFuture decode = std::async(std::launch::deferred, readImageFile, path).share();
        _pending[path] = decode;
        _later.push_back(std::move(decode));
    }
#endif
}

void TextureCache::decodeLaterInBackground() {
    if (_later.empty()) return;
    auto decodeInOrder = [later = std::move(_later)] {
        for (const DecodedImageFuture& decode : later)
            decode.wait();
    };
    _later.clear();
    try {
        _prefetchers.push_back(std::async(std::launch::async, std::move(decodeInOrder)));
    } catch (const std::system_error&) {
        // No thread to be had: each is decoded when first drawn.
    }
}

namespace {
bool ready(const DecodedImageFuture& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Width and height from a PNG's header, for a picture no larger than a sheet; false for
// anything else (the caller then waits for the decode, which says what is wrong).
bool sheetSize(const std::string& path, int& width, int& height) {
    uint8_t head[24];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    constexpr int kLargestSheet = 2048;
    return image::pngSize(head, got, width, height) && width <= kLargestSheet &&
           height <= kLargestSheet;
}
} // namespace

Texture2D* TextureCache::fromDecoded(const std::string& path, DecodedImage& decoded) {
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
    return addImage(filename, 0, 0);
}

Texture2D* TextureCache::addImage(const std::string& filename, int width, int height) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    const std::string& key = path.empty() ? filename : path;
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;

    Texture2D* texture = nullptr;
    if (FileUtils::isArriving(path)) {
        // Decoded once it is in and first drawn (or in a spare moment after that).
        texture = Texture2D::createComing(
            key, width, height, std::async(std::launch::deferred, readImageFile, path).share());
        if (texture)
            _waiting.push_back(key);
        else
            log("TextureCache: %s is still arriving and its size is not known", path.c_str());
    } else if (auto it = _pending.find(key); it != _pending.end()) {
        int w = 0, h = 0;
        if (!ready(it->second) && sheetSize(key, w, h))
            texture = Texture2D::createComing(key, w, h, it->second);
        else
            texture = fromDecoded(key, *it->second.get());
        _pending.erase(it);
    } else if (path.empty() || !FileUtils::getInstance()->isFileExist(path)) {
        log("TextureCache: image not found: %s", filename.c_str());
    } else if (int w = 0, h = 0; _decodeWhenDrawn && sheetSize(path, w, h)) {
        texture = Texture2D::createComing(
            key, w, h, std::async(std::launch::deferred, readImageFile, path).share());
        if (texture) _waiting.push_back(key);
    } else {
        texture = fromDecoded(key, *readImageFile(path));
    }
    // A failed name keeps the placeholder, so it is reported once and not retried per frame.
    if (!texture) texture = getPlaceholder();
    texture->retain();
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImageData(const std::string& key, const std::vector<uint8_t>& bytes) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    PixelBuffer rgba;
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

bool TextureCache::decodeOneWaiting() {
    // Each key is looked at once at most: those still arriving go back to the front.
    for (size_t left = _waiting.size(); left > 0 && !_waiting.empty(); --left) {
        const std::string key = _waiting.back();
        _waiting.pop_back();
        auto it = _textures.find(key);
        if (it == _textures.end() || !it->second->isComing()) continue; // gone, or drawn
        if (FileUtils::isArriving(key)) {
            _waiting.insert(_waiting.begin(), key);
            continue;
        }
        it->second->getPixels();
        return true;
    }
    return false;
}

void TextureCache::noteAwaited(const std::string& path) {
    if (!_awaited.insert(path).second || _awaited.size() != 1) return;
    log("TextureCache: waiting for %s to arrive", path.c_str());
    if (_awaitHook) _awaitHook(true);
}

void TextureCache::noteArrived(const std::string& path) {
    if (!_awaited.erase(path) || !_awaited.empty()) return;
    if (_awaitHook) _awaitHook(false);
}

void TextureCache::removeAllTextures() {
    _waiting.clear();
    if (!_awaited.empty() && _awaitHook) _awaitHook(false);
    _awaited.clear();
    for (std::future<void>& worker : _prefetchers)
        worker.wait();
    _prefetchers.clear();
    _later.clear();
    _pending.clear();
    auto old = std::move(_textures);
    _textures.clear();
    for (auto& [key, texture] : old)
        texture->release();
}

} // namespace tw
