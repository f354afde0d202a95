#pragma once

#include "engine/platform/BatchRenderer.h"

#include <SDL.h>

#include <unordered_map>
#include <vector>

namespace tw {

// The Renderer on SDL_Renderer: each run of draws (collected by BatchRenderer) goes out with
// one SDL_RenderGeometryRaw call. Textures are uploaded on first use from the pixels of
// Texture2D and freed when the Texture2D dies or the renderer goes.
class SdlRenderer : public BatchRenderer {
  public:
    // Draws into a window, in two steps. openForWindow makes only SDL calls (it starts the GL
    // driver, the slow part), so the engine may be busy on another thread meanwhile; adopt
    // then takes the renderer over on the engine's thread. Null when SDL has none (logged).
    static SDL_Renderer* openForWindow(SDL_Window* window);
    static SdlRenderer* adopt(SDL_Renderer* renderer);
    // Makes ahead, side by side, the half-size pixels of those textures a window on this view
    // will take at half size, so the frame that draws them only uploads. Call it where nothing
    // else touches the engine (start-up's worker).
    static void prepareUploads(const GLView& view, const std::vector<Texture2D*>& textures);
    // Draws into memory with SDL's software renderer (headless mode).
    static SdlRenderer* createOffscreen(int widthPx, int heightPx);
    ~SdlRenderer() override;

    SDL_Renderer* sdlRenderer() const { return _renderer; }
    // Output size in pixels (HiDPI windows have more pixels than window points).
    void getOutputSize(int& w, int& h) const;
    // Offscreen only: a new surface of the given size (the old picture is dropped).
    bool resizeOffscreen(int widthPx, int heightPx);

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

  protected:
    bool submitRun(Texture2D* texture, BlendMode blend, const std::vector<PixelVertex>& vertices,
                   const std::vector<uint16_t>& indices) override;
    void applyClip(const PixelRect* clip) override;

  private:
    SdlRenderer() = default;
    static bool takesAtHalfSize(const Texture2D* texture, float pixelsPerUnit);
    SDL_Texture* textureFor(Texture2D* texture);
    void forget(Texture2D* texture);
    bool splitMirrored(const std::vector<PixelVertex>& vertices,
                       const std::vector<uint16_t>& indices);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr; // offscreen target, owned
    bool _software = false;          // SDL's own rasteriser (offscreen, or a window without GL)
    std::vector<PixelVertex> _split; // a run with its mirrored triangles split
    std::vector<int> _splitIndices;

    struct Uploaded {
        SDL_Texture* texture;
        unsigned version;
        int w, h; // of the SDL texture
        bool half;
    };
    std::unordered_map<Texture2D*, Uploaded> _textures;
};

} // namespace tw
