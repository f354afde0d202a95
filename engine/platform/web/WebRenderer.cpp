#include "engine/platform/web/WebRenderer.h"

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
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
    if (_white) glDeleteTextures(1, &_white);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_program) glDeleteProgram(_program);
}

void WebRenderer::beginFrame(const Color4B& clearColor) {
    if (_lost) return;
    startFrame(_outW, _outH);
    glViewport(0, 0, _outW, _outH);
    glUseProgram(_program);
    glUniform2f(_frameLoc, float(_outW), float(_outH));
    // Bars outside the design area stay black; the design area gets the clear colour.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const PixelRect vp = viewportPixels();
    applyClip(&vp);
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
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
    glDeleteTextures(1, &it->second.id);
    _textures.erase(it);
}

bool WebRenderer::submitRun(Texture2D* texture, BlendMode blend,
                            const std::vector<PixelVertex>& vertices,
                            const std::vector<uint16_t>& indices) {
    const GLuint tex = texture ? textureFor(texture) : _white;
    if (!tex) return false;
    glBindTexture(GL_TEXTURE_2D, tex);
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PixelVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    return true;
}

void WebRenderer::applyClip(const PixelRect* clip) {
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom of the drawing buffer.
    glScissor(clip->x, _outH - (clip->y + clip->h), clip->w, clip->h);
}

void WebRenderer::endFrame() {
    if (_lost) return;
    finishFrame();
    glDisable(GL_SCISSOR_TEST);
    // The browser presents the drawing buffer when the frame callback returns.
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
