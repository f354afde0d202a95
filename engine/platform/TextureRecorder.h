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
    // seen: the window in design units. Hidden screens are parked outside it and still
    // visited; the renderers drop what they draw there, and so does this.
    explicit TextureRecorder(const Rect& seen) : _seen(seen) {}
    const std::vector<Texture2D*>& textures() const { return _textures; }

    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const uint16_t*,
                       int) override {
        if (!texture || vertexCount <= 0 || !vertices ||
            std::find(_textures.begin(), _textures.end(), texture) != _textures.end())
            return;
        float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
        for (int i = 1; i < vertexCount; ++i) {
            minX = std::min(minX, vertices[i].x), maxX = std::max(maxX, vertices[i].x);
            minY = std::min(minY, vertices[i].y), maxY = std::max(maxY, vertices[i].y);
        }
        if (maxX < _seen.getMinX() || minX > _seen.getMaxX() || maxY < _seen.getMinY() ||
            minY > _seen.getMaxY())
            return;
        _textures.push_back(texture);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    int drawCallsLastFrame() const override { return 0; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

  private:
    Rect _seen;
    std::vector<Texture2D*> _textures;
};

} // namespace tw
