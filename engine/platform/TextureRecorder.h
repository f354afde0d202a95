#pragma once

#include "engine/platform/Renderer.h"

#include <algorithm>
#include <vector>

namespace tw {

// A renderer that draws nothing and notes the textures a frame is drawn with, each once, in
// the order of their first use: start-up walks the first frame with it to know what to make
// ready for its upload.
class TextureRecorder : public Renderer {
  public:
    const std::vector<Texture2D*>& textures() const { return _textures; }

    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture2D* texture, const Vertex*, int, const uint16_t*, int) override {
        if (texture && std::find(_textures.begin(), _textures.end(), texture) == _textures.end())
            _textures.push_back(texture);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    int drawCallsLastFrame() const override { return 0; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

  private:
    std::vector<Texture2D*> _textures;
};

} // namespace tw
