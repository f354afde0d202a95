#include "engine/platform/web/WebRenderer.h"

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

namespace tw {

namespace {

// Positions arrive in frame pixels (origin top-left), so the clip-space mapping needs only the
// frame size; colours are straight alpha, as on the desktop.
const char* const kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_frame;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_frame.x * 2.0 - 1.0, 1.0 - a_pos.y / u_frame.y * 2.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

enum Attribute : GLuint { kPos = 0, kUv = 1, kColor = 2 };

using PixelVertex = BatchRenderer::PixelVertex;
using PixelRect = BatchRenderer::PixelRect;
// Frames are compared byte for byte: no padding may hide between the fields.
static_assert(sizeof(PixelVertex) == 5 * 4, "PixelVertex has padding");

bool sameRect(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

long area(const PixelRect& r) {
    return long(r.w) * long(r.h);
}

PixelRect bounds(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return PixelRect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0,
                     std::max(a.y + a.h, b.y + b.h) - y0};
}

template <typename T> bool sameBytes(const T* a, const T* b, size_t n) {
    return n == 0 || std::memcmp(a, b, n * sizeof(T)) == 0;
}

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        log("Renderer: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

WebRenderer* WebRenderer::create() {
    auto* self = new (std::nothrow) WebRenderer();
    if (!self) return nullptr;
    if (!self->initGL()) {
        delete self;
        return nullptr;
    }
    Texture2D::setDestroyHook([self](Texture2D* t) { self->forget(t); });
    return self;
}

bool WebRenderer::initGL() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glBindAttribLocation(_program, kPos, "a_pos");
    glBindAttribLocation(_program, kUv, "a_uv");
    glBindAttribLocation(_program, kColor, "a_color");
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("Renderer: the shader program does not link");
        return false;
    }
    glUseProgram(_program);
    _frameLoc = glGetUniformLocation(_program, "u_frame");
    glUniform1i(glGetUniformLocation(_program, "u_tex"), 0);

    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const auto stride = GLsizei(sizeof(PixelVertex));
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PixelVertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PixelVertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PixelVertex, r)));

    // Solid-colour triangles sample this one white texel, so one shader serves both.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    _maxTextureSide = side > 0 ? side : 2048; // a side every phone of the last decade takes
    return glGetError() == GL_NO_ERROR;
}

void WebRenderer::contextLost() {
    _lost = true;
    // The old names mean nothing in the new context: drop them without deleting.
    for (auto& [tex, up] : _textures)
        tex->setHandle(nullptr);
    _textures.clear();
    _program = _vbo = _ibo = _white = 0;
    _doomed.clear();
    _shownValid = false;
    setSuspended(true);
}

bool WebRenderer::contextRestored() {
    _lost = !initGL();
    setSuspended(_lost);
    return !_lost;
}

WebRenderer::~WebRenderer() {
    for (auto& [tex, up] : _textures) {
        glDeleteTextures(1, &up.id);
        tex->setHandle(nullptr);
    }
    Texture2D::setDestroyHook(nullptr);
    deleteDoomed();
    if (_white) glDeleteTextures(1, &_white);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_program) glDeleteProgram(_program);
}

void WebRenderer::beginFrame(const Color4B& clearColor) {
    if (_lost) return;
    deleteDoomed();
    startFrame(_outW, _outH);
    _building.reset();
    _building.w = _outW;
    _building.h = _outH;
    _building.clear = clearColor;
    _building.design = viewportPixels();
}

void WebRenderer::Box::add(const PixelVertex& v) {
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
}

void WebRenderer::Box::add(const Box& b) {
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
}

PixelRect WebRenderer::Box::pixels(int w, int h) const {
    if (isEmpty()) return PixelRect{};
    // A triangle lights only pixels whose centres it covers, all inside its vertices' box.
    const int px0 = std::max(0, int(std::floor(x0)) - 1),
              py0 = std::max(0, int(std::floor(y0)) - 1);
    const int px1 = std::min(w, int(std::ceil(x1)) + 1), py1 = std::min(h, int(std::ceil(y1)) + 1);
    return PixelRect{px0, py0, std::max(0, px1 - px0), std::max(0, py1 - py0)};
}

bool WebRenderer::Step::sameShape(const Step& o) const {
    return isRun == o.isRun && hasClip == o.hasClip && sameRect(clip, o.clip) &&
           texture == o.texture && blend == o.blend && vertexCount == o.vertexCount &&
           indexCount == o.indexCount;
}

void WebRenderer::Frame::reset() {
    steps.clear();
    vertices.clear();
    indices.clear();
}

void WebRenderer::Damage::add(const PixelRect& r) {
    if (r.isEmpty()) return;
    PixelRect grown = r;
    // Overlapping rectangles, and those whose bounds cost no more than the two, become one.
    for (size_t k = 0; k < rects.size();) {
        const PixelRect both = bounds(rects[k], grown);
        if (!intersect(rects[k], grown).isEmpty() || area(both) <= area(rects[k]) + area(grown)) {
            grown = both;
            rects.erase(rects.begin() + long(k));
            k = 0;
        } else {
            ++k;
        }
    }
    rects.push_back(grown);
    if (rects.size() <= kMaxRects) return;
    // Too many: the two whose bounds add the fewest pixels become one.
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const long extra = area(bounds(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
            if (best < 0 || extra < best) best = extra, bi = i, bj = j;
        }
    const PixelRect both = bounds(rects[bi], rects[bj]);
    rects.erase(rects.begin() + long(bj));
    rects[bi] = both;
}

bool WebRenderer::Frame::damage(const Frame& before, Damage& out) const {
    out.rects.clear();
    if (w != before.w || h != before.h || !(clear == before.clear) ||
        !sameRect(design, before.design))
        return false;
    // Steps that keep their shape at the start and at the end are compared triangle by
    // triangle; whatever came, went or changed shape between them counts whole, both times.
    const std::vector<Step>&a = steps, &b = before.steps;
    const size_t common = std::min(a.size(), b.size());
    size_t head = 0, tail = 0;
    while (head < common && a[head].sameShape(b[head]))
        ++head;
    while (tail < common - head && a[a.size() - 1 - tail].sameShape(b[b.size() - 1 - tail]))
        ++tail;
    // The steps after the changed ones must start under the same clip in both frames.
    if (head + tail < a.size() || head + tail < b.size()) {
        const Step* clipNow = lastClip(a.size() - tail);
        const Step* clipThen = before.lastClip(b.size() - tail);
        const bool bothNone = (!clipNow || !clipNow->hasClip) && (!clipThen || !clipThen->hasClip);
        if (!bothNone && !(clipNow && clipThen && clipNow->sameShape(*clipThen))) return false;
    }
    for (size_t k = 0; k < head; ++k)
        if (a[k].isRun) out.add(runDamage(before, a[k], b[k]).pixels(w, h));
    for (size_t k = 0; k < tail; ++k) {
        const Step &now = a[a.size() - 1 - k], &then = b[b.size() - 1 - k];
        if (now.isRun) out.add(runDamage(before, now, then).pixels(w, h));
    }
    for (size_t k = head; k + tail < a.size(); ++k)
        if (a[k].isRun) out.add(a[k].box.pixels(w, h));
    for (size_t k = head; k + tail < b.size(); ++k)
        if (b[k].isRun) out.add(b[k].box.pixels(w, h));
    return true;
}

const WebRenderer::Step* WebRenderer::Frame::lastClip(size_t end) const {
    for (size_t k = end; k-- > 0;)
        if (!steps[k].isRun) return &steps[k];
    return nullptr;
}

// A run of the same shape: the triangles with a vertex that moved or changed, where they were
// and where they are; with other indices, the whole run both times.
WebRenderer::Box WebRenderer::Frame::runDamage(const Frame& before, const Step& now,
                                               const Step& then) const {
    Box box;
    const PixelVertex* vNow = vertices.data() + now.firstVertex;
    const PixelVertex* vThen = before.vertices.data() + then.firstVertex;
    const uint16_t* iNow = indices.data() + now.firstIndex;
    const uint16_t* iThen = before.indices.data() + then.firstIndex;
    if (!sameBytes(iNow, iThen, now.indexCount)) {
        box.add(now.box);
        box.add(then.box);
        return box;
    }
    if (sameBytes(vNow, vThen, now.vertexCount)) return box;
    for (uint32_t t = 0; t + 2 < now.indexCount; t += 3) {
        const uint16_t* tri = iNow + t;
        if (sameBytes(vNow + tri[0], vThen + tri[0], 1) &&
            sameBytes(vNow + tri[1], vThen + tri[1], 1) &&
            sameBytes(vNow + tri[2], vThen + tri[2], 1))
            continue;
        for (int c = 0; c < 3; ++c) {
            box.add(vNow[tri[c]]);
            box.add(vThen[tri[c]]);
        }
    }
    return box;
}

void WebRenderer::draw(const Frame& frame, const PixelRect* limit) {
    glViewport(0, 0, frame.w, frame.h);
    glUseProgram(_program);
    glUniform2f(_frameLoc, float(frame.w), float(frame.h));
    // Bars outside the design area stay black; the design area gets the clear colour.
    scissor(nullptr, limit, frame.h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    scissor(&frame.design, limit, frame.h);
    glClearColor(frame.clear.r / 255.0f, frame.clear.g / 255.0f, frame.clear.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    scissor(nullptr, limit, frame.h);
    for (const Step& step : frame.steps) {
        if (!step.isRun) {
            scissor(step.hasClip ? &step.clip : nullptr, limit, frame.h);
            continue;
        }
        // A run wholly outside the pixels being drawn again would change none of them.
        if (limit && intersect(step.box.pixels(frame.w, frame.h), *limit).isEmpty()) continue;
        drawRun(frame, step);
    }
    glDisable(GL_SCISSOR_TEST);
}

void WebRenderer::drawRun(const Frame& frame, const Step& run) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    if (run.blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Indices are the run's own (from 0), so each run sends its own vertices.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(run.vertexCount * sizeof(PixelVertex)),
                 frame.vertices.data() + run.firstVertex, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(run.indexCount * sizeof(uint16_t)),
                 frame.indices.data() + run.firstIndex, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_SHORT, nullptr);
}

unsigned WebRenderer::textureFor(Texture2D* texture) {
    auto it = _textures.find(texture);
    if (it != _textures.end() && it->second.version == texture->getVersion()) return it->second.id;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0 || texture->getPixels().size() < size_t(w) * size_t(h) * 4) return 0;
    // Checked here rather than by asking GL for its error afterwards: in a browser that
    // question waits for the GPU process to finish the upload, every texture, every time.
    if (w > _maxTextureSide || h > _maxTextureSide) {
        if (!_refused.count(texture))
            log("Renderer: a %dx%d texture is larger than this GPU takes (%d)", w, h,
                _maxTextureSide);
        _refused.insert(texture);
        return 0;
    }
    GLuint id = 0;
    if (it != _textures.end()) {
        id = it->second.id;
        glBindTexture(GL_TEXTURE_2D, id);
        if (it->second.w == w && it->second.h == h)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                            texture->getPixels().data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texture->getPixels().data());
    } else {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // WebGL 1 samples sheets of any size only without mipmaps and with edge clamping.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->getPixels().data());
    }
    _textures[texture] = Uploaded{id, texture->getVersion(), w, h};
    _shownValid = false; // new pixels under a name the last picture may have used
    texture->setHandle(reinterpret_cast<void*>(uintptr_t(id)));
    // The GPU has the sheet now; a sheet read from a file lets its pixels go (tens of
    // megabytes of the page's heap) and reads the file again if a lost context needs them.
    texture->uploaded();
    return id;
}

void WebRenderer::forget(Texture2D* texture) {
    textureGone(texture);
    _refused.erase(texture);
    auto it = _textures.find(texture);
    if (it == _textures.end()) return;
    // The frame being built may still draw with it: deleted once that frame is out.
    _doomed.push_back(it->second.id);
    _textures.erase(it);
    _shownValid = false; // GL may give the name to another texture
}

void WebRenderer::deleteDoomed() {
    if (!_doomed.empty()) glDeleteTextures(GLsizei(_doomed.size()), _doomed.data());
    _doomed.clear();
}

bool WebRenderer::submitRun(Texture2D* texture, BlendMode blend,
                            const std::vector<PixelVertex>& vertices,
                            const std::vector<uint16_t>& indices) {
    const GLuint tex = texture ? textureFor(texture) : _white;
    if (!tex) return false;
    Step run;
    run.isRun = true;
    run.texture = tex;
    run.blend = blend;
    run.firstVertex = uint32_t(_building.vertices.size());
    run.vertexCount = uint32_t(vertices.size());
    run.firstIndex = uint32_t(_building.indices.size());
    run.indexCount = uint32_t(indices.size());
    for (const PixelVertex& v : vertices)
        run.box.add(v);
    _building.steps.push_back(run);
    _building.vertices.insert(_building.vertices.end(), vertices.begin(), vertices.end());
    _building.indices.insert(_building.indices.end(), indices.begin(), indices.end());
    return true;
}

void WebRenderer::applyClip(const PixelRect* clip) {
    Step step;
    step.hasClip = clip != nullptr;
    if (clip) step.clip = *clip;
    _building.steps.push_back(step);
}

void WebRenderer::scissor(const PixelRect* clip, const PixelRect* limit, int frameH) {
    if (!clip && !limit) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelRect r = clip && limit ? intersect(*clip, *limit) : clip ? *clip : *limit;
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom of the drawing buffer.
    glScissor(r.x, frameH - (r.y + r.h), r.w, r.h);
}

void WebRenderer::endFrame() {
    if (_lost) return;
    finishFrame();
    const bool partial = _shownValid && _building.damage(_shown, _damage);
    if (!partial || !_damage.rects.empty()) {
        if (!partial)
            draw(_building, nullptr);
        else
            for (const PixelRect& part : _damage.rects)
                draw(_building, &part);
        std::swap(_building, _shown);
        _shownValid = true;
        ++_framesDrawn;
    }
    deleteDoomed();
    // The browser presents the drawing buffer when the frame callback returns; a frame that
    // drew nothing leaves the last picture up.
}

// One hash per row, read a strip at a time: the test asks for this on a phone-sized heap.
std::vector<uint64_t> WebRenderer::rowHashes() const {
    constexpr int kStrip = 16;
    std::vector<uint64_t> rows(size_t(_outH), 0);
    std::vector<uint8_t> strip(size_t(_outW) * 4 * kStrip);
    for (int y = 0; y < _outH; y += kStrip) {
        const int n = std::min(kStrip, _outH - y);
        glReadPixels(0, y, _outW, n, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
        for (int r = 0; r < n; ++r) {
            uint64_t h = 1469598103934665603ull; // FNV-1a
            const uint8_t* p = strip.data() + size_t(r) * size_t(_outW) * 4;
            for (size_t k = 0; k < size_t(_outW) * 4; ++k)
                h = (h ^ p[k]) * 1099511628211ull;
            rows[size_t(y + r)] = h;
        }
    }
    return rows;
}

long WebRenderer::wholeRedrawDifference() {
    if (_lost || !_shownValid || _shown.w != _outW || _shown.h != _outH) return -1;
    const std::vector<uint64_t> left = rowHashes();
    draw(_shown, nullptr);
    const std::vector<uint64_t> whole = rowHashes();
    long differ = 0;
    for (size_t y = 0; y < left.size(); ++y)
        differ += left[y] != whole[y];
    return differ;
}

bool WebRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = _outW;
    height = _outH;
    if (_lost || width <= 0 || height <= 0) return false;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        log("Renderer: cannot read pixels");
        return false;
    }
    // GL's rows run bottom-up; callers want the top row first.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + size_t(y) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return true;
}

} // namespace tw
