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
//
// A frame's runs and clips are kept until its end and compared with the last drawn frame's:
// only the pixels under what moved are drawn again (every run, held to that rectangle), and a
// frame that would draw the same picture is not sent to GL at all. The drawing buffer is kept
// between frames for it. On a phone's GPU, and more so in software GL, the fill of a
// full-screen game is most of a frame's cost, and an idle screen with one small animation would
// otherwise pay for every pixel sixty times a second.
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
    // Frames sent to GL, beside the frames begun (the rest showed the same picture again).
    unsigned framesDrawn() const { return _framesDrawn; }
    // For the browser test: draws the last frame again whole and returns in how many rows of
    // pixels the picture the redraws of changed parts had left differs from it (-1: nothing
    // drawn yet).
    long wholeRedrawDifference();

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
    // Frame pixels covered by some vertices.
    struct Box {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        void add(const PixelVertex& v);
        void add(const Box& b);
        bool isEmpty() const { return x1 < x0; }
        // The whole pixels it touches, with a pixel to spare, inside a w x h frame.
        PixelRect pixels(int w, int h) const;
    };
    // The parts of a frame to draw again: a few rectangles, those that lie close merged, so
    // that a ball at one end of the screen and a counter at the other do not take in all
    // between them.
    struct Damage {
        static constexpr size_t kMaxRects = 4;
        std::vector<PixelRect> rects;
        void add(const PixelRect& r);
    };
    // One step of a frame: a clip (hasClip false: none) or a run of the frame's vertices and
    // indices from the given offsets.
    struct Step {
        bool isRun = false;
        bool hasClip = false;
        PixelRect clip;
        unsigned texture = 0;
        BlendMode blend = BlendMode::Alpha;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Box box; // a run's vertices
        bool sameShape(const Step& o) const;
    };
    // Everything a frame sends to GL.
    struct Frame {
        int w = 0, h = 0;
        Color4B clear;
        PixelRect design;
        std::vector<Step> steps;
        std::vector<PixelVertex> vertices;
        std::vector<uint16_t> indices;
        void reset();
        // Where this frame's picture may differ from `before`'s (no rectangle: nowhere); false
        // when only a whole new picture will do (another size or background, or what follows
        // the changed steps drawn under another clip).
        bool damage(const Frame& before, Damage& out) const;
        Box runDamage(const Frame& before, const Step& now, const Step& then) const;
        // The clip step in force before steps[end] (null: none yet).
        const Step* lastClip(size_t end) const;
    };

    WebRenderer() = default;
    bool initGL();
    // limit: draws only these pixels (null: all of them).
    void draw(const Frame& frame, const PixelRect* limit);
    void drawRun(const Frame& frame, const Step& run);
    static void scissor(const PixelRect* clip, const PixelRect* limit, int frameH);
    void deleteDoomed();
    std::vector<uint64_t> rowHashes() const;
    unsigned textureFor(Texture2D* texture);
    void forget(Texture2D* texture);

    int _outW = 1, _outH = 1;
    unsigned _program = 0, _vbo = 0, _ibo = 0, _white = 0;
    int _frameLoc = -1;

    std::unordered_map<Texture2D*, Uploaded> _textures;
    std::unordered_set<const Texture2D*> _refused; // too large: said once
    int _maxTextureSide = 2048;
    bool _lost = false;

    Frame _building, _shown;
    Damage _damage;
    // False when the canvas may not hold _shown's picture: nothing drawn yet, a new context, a
    // texture uploaded or deleted since (the same name may then stand for other pixels).
    bool _shownValid = false;
    unsigned _framesDrawn = 0;
    std::vector<unsigned> _doomed; // textures gone, their GL names deleted after the frame
};

} // namespace tw
