#pragma once

#include "engine/platform/Renderer.h"

#include <cstdint>
#include <vector>

namespace tw {

class GLView;

// The part of drawing that every platform shares: design units are mapped to frame pixels
// through the view's viewport and scale, clip rectangles become intersected pixel
// rectangles, draws wholly outside the frame are dropped, and consecutive draws that share
// texture, clip and blend mode are collected into one run. A platform only sends a finished
// run to its GPU API (submitRun) and sets its clip (applyClip); it brackets each frame with
// startFrame and finishFrame.
class BatchRenderer : public Renderer {
  public:
    // Frame pixels, origin top-left, y down.
    struct PixelVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool isEmpty() const { return w <= 0 || h <= 0; }
    };
    // A run is indexed with 16 bits, so it holds at most this many vertices.
    static constexpr size_t kMaxRunVertices = 65535;

    void setView(const GLView* view) { _view = view; }
    // Off: every drawTriangles is its own draw call (the baseline the batching is measured by).
    void setBatching(bool on) { _batching = on; }
    bool isBatching() const { return _batching; }

    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount) override;
    void setBlendMode(BlendMode mode) override { _blend = mode; }
    void pushClip(const Rect& rect) override;
    void popClip() override;
    int drawCallsLastFrame() const override { return _drawCallsLastFrame; }

    // Design units to frame pixels; without a view design units are pixels, y up.
    void designToPixels(float x, float y, float& px, float& py) const;
    PixelRect clipToPixels(const Rect& rect) const;

  protected:
    // Draws one run; returns whether a draw call went out (a texture that cannot be uploaded
    // skips its run).
    virtual bool submitRun(Texture2D* texture, BlendMode blend,
                           const std::vector<PixelVertex>& vertices,
                           const std::vector<uint16_t>& indices) = 0;
    // The clip to draw with from now on; null: none. An empty one comes with nothing to draw.
    virtual void applyClip(const PixelRect* clip) = 0;

    // Forgets the last frame's leftovers; the frame is widthPx x heightPx pixels.
    void startFrame(int widthPx, int heightPx);
    // Sends the pending run, drops the clips and counts the frame's draw calls.
    void finishFrame();
    void flush();
    // The design area in frame pixels (the whole frame without a view), to clear.
    PixelRect viewportPixels() const;
    // Frame pixels per design unit, the larger of the two directions.
    float pixelsPerUnit() const;
    // A texture about to die: the pending run must not outlive it.
    void textureGone(Texture2D* texture);
    // While suspended (no GPU context) draws and clips are dropped.
    void setSuspended(bool on);

  private:
    struct Mapping {
        float x0, y0, sx, sy;
    };
    Mapping mapping() const;

    const GLView* _view = nullptr;
    bool _batching = true;
    bool _suspended = false;
    int _frameW = 0, _frameH = 0;

    std::vector<PixelVertex> _vertices; // the pending run
    std::vector<PixelVertex> _scratch;  // one draw, before it joins the run
    std::vector<uint16_t> _indices;
    Texture2D* _batchTexture = nullptr;
    BlendMode _blend = BlendMode::Alpha;
    BlendMode _batchBlend = BlendMode::Alpha;

    std::vector<PixelRect> _clips; // already intersected
    int _drawCalls = 0;
    int _drawCallsLastFrame = 0;
};

} // namespace tw
