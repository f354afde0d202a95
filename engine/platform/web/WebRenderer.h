#pragma once

#include "engine/platform/BatchRenderer.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tw {

// The Renderer on WebGL through the GLES2 API: one shader, and one glDrawElements for each run
// of draws (collected by BatchRenderer, as on the desktop). Clips are scissor rectangles. Textures
// are uploaded from the pixels of Texture2D on first use and again when their version moves; they
// are freed when the Texture2D dies. Needs a current WebGL context when created and for every call.
class WebRenderer : public BatchRenderer {
  public:
    static WebRenderer* create();
    ~WebRenderer() override;

    // The drawing buffer in pixels.
    void setOutputSize(int w, int h) {
        _outW = w;
        _outH = h;
    }

    // The browser may take the GL context away (a phone reclaiming the GPU) and give a fresh
    // one back. Meanwhile nothing is drawn; afterwards the shader and buffers are made again
    // and every texture is uploaded anew on its next use (a sheet from its file again).
    void contextLost();
    bool contextRestored();
    bool isContextLost() const { return _lost; }

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

  protected:
    bool submitRun(Texture2D* texture, BlendMode blend, const std::vector<PixelVertex>& vertices,
                   const std::vector<uint16_t>& indices) override;
    void applyClip(const PixelRect* clip) override;

  private:
    struct Uploaded {
        unsigned id;
        unsigned version;
        int w, h;
    };

    WebRenderer() = default;
    bool initGL();
    unsigned textureFor(Texture2D* texture);
    void forget(Texture2D* texture);

    int _outW = 1, _outH = 1;
    unsigned _program = 0, _vbo = 0, _ibo = 0, _white = 0;
    int _frameLoc = -1;

    std::unordered_map<Texture2D*, Uploaded> _textures;
    std::unordered_set<const Texture2D*> _refused; // too large: said once
    int _maxTextureSide = 2048;
    bool _lost = false;
};

} // namespace tw
