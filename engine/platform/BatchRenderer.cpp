#include "engine/platform/BatchRenderer.h"

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>

namespace tw {

BatchRenderer::Mapping BatchRenderer::mapping() const {
    if (!_view) return Mapping{0, float(_frameH), 1, 1};
    const Rect vp = _view->getViewportRect();
    return Mapping{vp.getMinX(), vp.getMaxY(), _view->getScaleX(), _view->getScaleY()};
}

void BatchRenderer::designToPixels(float x, float y, float& px, float& py) const {
    const Mapping m = mapping();
    px = m.x0 + x * m.sx;
    py = m.y0 - y * m.sy;
}

BatchRenderer::PixelRect BatchRenderer::clipToPixels(const Rect& rect) const {
    float x0, y0, x1, y1;
    designToPixels(rect.getMinX(), rect.getMaxY(), x0, y0);
    designToPixels(rect.getMaxX(), rect.getMinY(), x1, y1);
    PixelRect r;
    r.x = int(std::lround(std::min(x0, x1)));
    r.y = int(std::lround(std::min(y0, y1)));
    r.w = std::max(0, int(std::lround(std::max(x0, x1))) - r.x);
    r.h = std::max(0, int(std::lround(std::max(y0, y1))) - r.y);
    return r;
}

float BatchRenderer::pixelsPerUnit() const {
    const Mapping m = mapping();
    return std::max(m.sx, m.sy);
}

BatchRenderer::PixelRect BatchRenderer::viewportPixels() const {
    if (!_view) return PixelRect{0, 0, _frameW, _frameH};
    const Rect vp = _view->getViewportRect();
    return PixelRect{int(std::lround(vp.getMinX())), int(std::lround(vp.getMinY())),
                     int(std::lround(vp.size.width)), int(std::lround(vp.size.height))};
}

void BatchRenderer::startFrame(int widthPx, int heightPx) {
    _frameW = widthPx;
    _frameH = heightPx;
    _clips.clear();
    _vertices.clear();
    _indices.clear();
    _batchTexture = nullptr;
    _blend = _batchBlend = BlendMode::Alpha;
    _drawCalls = 0;
}

void BatchRenderer::finishFrame() {
    flush();
    _clips.clear();
    _blend = _batchBlend = BlendMode::Alpha;
    _batchTexture = nullptr;
    _drawCallsLastFrame = _drawCalls;
}

void BatchRenderer::setSuspended(bool on) {
    _suspended = on;
    _vertices.clear();
    _indices.clear();
    _batchTexture = nullptr;
    _clips.clear();
}

void BatchRenderer::textureGone(Texture2D* texture) {
    if (texture != _batchTexture) return;
    flush();
    _batchTexture = nullptr;
}

void BatchRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                                  const uint16_t* indices, int indexCount) {
    if (_suspended || !vertices || vertexCount <= 0 || !indices || indexCount <= 0) return;
    if (size_t(vertexCount) > kMaxRunVertices) {
        log("Renderer: a draw of %d vertices is too large, dropped", vertexCount);
        return;
    }
    if (!_clips.empty() && _clips.back().isEmpty()) return;
    const Mapping m = mapping();
    _scratch.clear();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        PixelVertex out;
        out.x = m.x0 + v.x * m.sx;
        out.y = m.y0 - v.y * m.sy;
        // Rasterisers work in fixed point: absurd coordinates (a runaway particle, a scale
        // of 1e30) would overflow them, so such a draw is dropped whole.
        if (!(std::fabs(out.x) < 1e6f && std::fabs(out.y) < 1e6f)) return;
        minX = std::min(minX, out.x), maxX = std::max(maxX, out.x);
        minY = std::min(minY, out.y), maxY = std::max(maxY, out.y);
        out.r = v.color.r;
        out.g = v.color.g;
        out.b = v.color.b;
        out.a = v.color.a;
        out.u = v.u;
        out.v = v.v;
        _scratch.push_back(out);
    }
    // Hidden screens are parked outside the window but still drawn: dropping what cannot be
    // seen keeps it from costing fill time and from splitting the runs of what can.
    if (maxX < 0 || maxY < 0 || minX > float(_frameW) || minY > float(_frameH)) return;
    if (texture != _batchTexture || _blend != _batchBlend ||
        _vertices.size() + _scratch.size() > kMaxRunVertices)
        flush();
    _batchTexture = texture;
    _batchBlend = _blend;
    const size_t base = _vertices.size();
    _vertices.insert(_vertices.end(), _scratch.begin(), _scratch.end());
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) continue; // a bad index would read past the run
        _indices.push_back(uint16_t(base + indices[i]));
    }
    if (!_batching) flush();
}

void BatchRenderer::flush() {
    if (!_suspended && !_indices.empty() &&
        submitRun(_batchTexture, _batchBlend, _vertices, _indices))
        ++_drawCalls;
    _vertices.clear();
    _indices.clear();
}

void BatchRenderer::pushClip(const Rect& rect) {
    if (_suspended) return;
    flush();
    PixelRect c = clipToPixels(rect);
    if (!_clips.empty()) {
        const PixelRect& o = _clips.back();
        const int x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        const int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
        c = x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
    }
    _clips.push_back(c);
    applyClip(&_clips.back());
}

void BatchRenderer::popClip() {
    if (_suspended || _clips.empty()) return;
    flush();
    _clips.pop_back();
    applyClip(_clips.empty() ? nullptr : &_clips.back());
}

} // namespace tw
