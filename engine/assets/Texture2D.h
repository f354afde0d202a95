#pragma once

#include "engine/assets/PixelBuffer.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tw {

// What reading and decoding one picture file gave.
struct DecodedImage {
    bool found = false; // the file could be read
    PixelBuffer rgba;   // empty when it could not be decoded
    int width = 0, height = 0;
    std::string error;
};
using DecodedImageFuture = std::shared_future<std::shared_ptr<DecodedImage>>;
std::shared_ptr<DecodedImage> readImageFile(const std::string& path);

// An RGBA image in pixels, uploaded to the platform renderer on first use. A texture read from
// a file lets its pixels go once the renderer holds them (a sheet is megabytes of memory the
// game would otherwise keep twice) and reads the file again if they are ever asked for.
class Texture2D : public Ref {
  public:
    static Texture2D* createWithRGBA(const uint8_t* rgba, int width, int height);
    // Takes the pixels over without a copy (a big sheet is tens of megabytes). Null when the
    // sizes do not match the buffer.
    static Texture2D* createWithPixels(PixelBuffer&& rgba, int width, int height);
    // A texture of the picture file at path whose pixels a worker is still decoding: its size
    // is the file header's, so the screens can be built before the pixels exist, and the first
    // getPixels waits for them. A file that turns out damaged shows the magenta checker at that
    // size (logged once).
    static Texture2D* createComing(const std::string& path, int width, int height,
                                   DecodedImageFuture decoding);
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // Size in design units (pixels / content scale factor).
    Size getContentSize() const;
    // The pixels; a file texture whose copy was let go decodes its file again here. Empty when
    // that file can no longer be read (logged).
    const PixelBuffer& getPixels() const;
    // Whether the pixels are in memory now (for the renderers' and the tests' benefit).
    bool hasPixelsInMemory() const { return !_pixels.empty(); }
    // Made by createComing and its pixels not taken yet.
    bool isComing() const { return _coming.valid(); }
    // Read from a picture file (art drawn at the content scale), not made in memory.
    bool isFromFile() const { return !_sourceFile.empty(); }
    // Platform handle, owned by the renderer's texture registry.
    void* getHandle() const { return _handle; }
    void setHandle(void* h) { _handle = h; }
    ~Texture2D() override;

    // Replaces the pixels (same or new size); the renderer re-uploads when the version moves.
    void updateRGBA(const uint8_t* rgba, int width, int height);
    // Adds transparent rows at the bottom, keeping every pixel where it is (a glyph atlas
    // growing downwards). Smaller heights are ignored.
    void extendRows(int height);
    // Changes one rectangle of the pixels in place (a glyph atlas gaining glyphs).
    void updateRegion(int x, int y, int w, int h, const uint8_t* rgba);
    unsigned getVersion() const { return _version; }
    // The pixels at half the size each way (each 2 x 2 block averaged by alpha), made ahead of
    // the upload for a renderer that takes this texture at that size: start-up makes them on a
    // worker instead of in the first frame (waiting for pixels still coming). False when there
    // is nothing to halve (odd sizes, no pixels). They go with the pixels on upload, or when the
    // pixels change.
    bool prepareHalfSize();
    // What prepareHalfSize made for the current pixels, or null.
    const PixelBuffer* preparedHalfSize() const;
    // The renderer has its own copy of the current version: a file texture drops its pixels.
    // Textures that change after upload (glyph atlases) keep theirs.
    void uploaded();
    // The file to read again after uploaded() let the pixels go; set by the texture cache.
    void setSourceFile(const std::string& path) { _sourceFile = path; }
    bool isPlaceholder() const { return _placeholder; }

    // The renderer's texture registry hears about every texture that dies, so it can free
    // the platform copy. One registry at a time; nullptr to detach.
    using DestroyHook = std::function<void(Texture2D*)>;
    static void setDestroyHook(DestroyHook hook);

  private:
    friend class TextureCache;
    Texture2D() = default;
    // Magenta and black squares of 8 pixels: impossible to mistake for real art.
    static PixelBuffer checkerPixels(int width, int height);
    const PixelBuffer& takeComingPixels() const;
    mutable PixelBuffer _pixels;
    mutable DecodedImageFuture _coming; // see createComing
    PixelBuffer _half;                  // see prepareHalfSize
    unsigned _halfVersion = 0;          // the version _half was made from
    mutable std::string _sourceFile;    // empty: the pixels are the only copy
    int _width = 0, _height = 0;
    void* _handle = nullptr;
    unsigned _version = 0;
    bool _placeholder = false;
};

// Textures by file name, loaded once. A missing or broken image gives a visible magenta
// checker placeholder and one log line.
class TextureCache {
  public:
    static TextureCache* getInstance();
    Texture2D* addImage(const std::string& filename);
    // The same, for a picture whose size its sheet's description gives: a file still arriving
    // (FileUtils::isArriving) then gets a texture of that size whose pixels are decoded once
    // the file is in, instead of the placeholder.
    Texture2D* addImage(const std::string& filename, int width, int height);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    Texture2D* getPlaceholder();
    // Decodes an in-memory image and stores it under key (embedded particle textures).
    // Null and one log line when the bytes are not an image.
    Texture2D* addImageData(const std::string& key, const std::vector<uint8_t>& bytes);
    // Starts reading and decoding these images on a worker, one after another in this order
    // (the first screen's first), so that they do not all compete with the rest of start-up.
    // addImage of a name that is decoded gives it at once; of one still decoding, a PNG no
    // larger than a sheet, a texture whose pixels come when the worker has them (createComing);
    // anything else waits for its decode. Start-up calls it before opening the window. Where
    // there are no threads (the browser) it does nothing.
    void prefetch(const std::vector<std::string>& filenames);
    // Images the first screen does not draw: addImage gives them as textures of their header's
    // size whose pixels are decoded when first drawn, or on a worker once
    // decodeLaterInBackground is called (after the first frame), whichever comes first. Start-up
    // then spends nothing on them. Where there are no threads it does nothing (the browser
    // decodes pictures when first drawn anyway).
    void prefetchLater(const std::vector<std::string>& filenames);
    void decodeLaterInBackground();
    // Where there is no worker to decode ahead (the browser): addImage of a PNG no larger than
    // a sheet gives a texture of its header's size whose pixels are decoded when first needed
    // (its first draw), so the first screen waits only for its own pictures.
    void setDecodeWhenDrawn(bool on) { _decodeWhenDrawn = on; }
    // Decodes one picture that is still waiting for its first draw; false when none is left.
    // Files still arriving are left for later.
    bool decodeOneWaiting();
    // A draw that needs a picture whose file is still arriving draws without it. The hook
    // hears true at the first such draw and false once every picture so asked for has its
    // pixels, so the platform can cover the game meanwhile (the browser's progress mark)
    // instead of showing a screen with holes. Main thread only.
    using AwaitHook = void (*)(bool waiting);
    void setAwaitHook(AwaitHook hook) { _awaitHook = hook; }
    bool isAwaiting() const { return !_awaited.empty(); }
    // Told by the textures themselves.
    void noteAwaited(const std::string& path);
    void noteArrived(const std::string& path);

  private:
    TextureCache() = default;
    Texture2D* fromDecoded(const std::string& path, DecodedImage& decoded);
    std::unordered_map<std::string, Texture2D*> _textures; // retained, by full path
    std::unordered_map<std::string, DecodedImageFuture> _pending;
    std::vector<std::future<void>> _prefetchers; // each decodes one prefetch list in order
    std::vector<DecodedImageFuture> _later;      // see prefetchLater
    bool _decodeWhenDrawn = false;
    std::vector<std::string> _waiting; // keys of textures whose pixels are still to come
    Texture2D* _placeholder = nullptr;
    std::unordered_set<std::string> _awaited; // files drawn for while still arriving
    AwaitHook _awaitHook = nullptr;
};

} // namespace tw
