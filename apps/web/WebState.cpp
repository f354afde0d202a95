// What the page (and the browser test) can read of the running game: tw_web_state() returns
// one JSON text with the named nodes (by name path, as the headless runner names them) and
// where they sit on the canvas in CSS pixels (a repeated name gets "#2", "#3", ...), the board's
// sixteen cell centres, the view and the last frames' work times.
#include "engine/base/StateProviders.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/web/WebGLView.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/board/TileMatrix.h"

#include <emscripten.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

double rounded(double v) {
    return std::round(v * 100.0) / 100.0;
}

void writeCss(Writer& w, const tw::WebGLView* view, const tw::Vec2& design) {
    double cx = design.x, cy = design.y;
    if (view) view->designToCss(design, cx, cy);
    w.StartArray();
    w.Double(rounded(cx));
    w.Double(rounded(cy));
    w.EndArray();
}

struct Walker {
    Writer& w;
    const tw::WebGLView* view;
    std::map<std::string, int> seen;
    const TileMatrix* board = nullptr;

    void node(const tw::Node* n, const std::string& parentPath) {
        if (!board) board = dynamic_cast<const TileMatrix*>(n);
        std::string path = parentPath;
        if (!n->getName().empty()) {
            path = parentPath.empty() ? n->getName() : parentPath + "/" + n->getName();
            const int count = ++seen[path];
            // A repeated path gets "#2", "#3", ... and its children carry it on, so every
            // copy of a repeated item (a level button) has paths of its own.
            if (count > 1) path += "#" + std::to_string(count);
            w.Key(path.c_str());
            record(n);
        }
        for (const tw::Node* c : n->getChildren())
            node(c, path);
    }

    void record(const tw::Node* n) {
        w.StartObject();
        w.Key("type");
        w.String(n->getTypeName());
        w.Key("css");
        writeCss(w, view, n->convertToWorldSpace(n->getAnchorPointInPoints()));
        w.Key("shown");
        w.Bool(n->isVisibleInTree());
        w.Key("tag");
        w.Int(n->getTag());
        if (auto* s = dynamic_cast<const tw::Sprite*>(n)) {
            w.Key("frame");
            w.String(s->getSpriteFrameName().c_str());
        }
        if (auto* t = dynamic_cast<const tw::ui::Text*>(n)) {
            w.Key("text");
            w.String(t->getString().c_str());
        }
        if (auto* t = dynamic_cast<const tw::ui::TextAtlas*>(n)) {
            w.Key("text");
            w.String(t->getString().c_str());
        }
        w.EndObject();
    }
};

void writeBoard(Writer& w, const TileMatrix* board, const tw::WebGLView* view) {
    if (!board) {
        w.Null();
        return;
    }
    w.StartObject();
    w.Key("shown");
    w.Bool(board->isVisibleInTree());
    // In cell-number order, each centre as the board itself places its tiles.
    w.Key("cells");
    w.StartArray();
    for (int cell = 0; cell < tw::core::kCellCount; ++cell) {
        const tw::Vec2 centre =
            board->getPosByIndex(tw::core::cellColumn(cell), tw::core::cellRow(cell));
        writeCss(w, view, board->convertToWorldSpace(centre));
    }
    w.EndArray();
    w.EndObject();
}

tw::WebRenderer* webRenderer() {
    return dynamic_cast<tw::WebRenderer*>(tw::Director::getInstance()->getRenderer());
}

unsigned framesDrawn() {
    tw::WebRenderer* renderer = webRenderer();
    return renderer ? renderer->framesDrawn() : 0;
}

} // namespace

// The frames sent to GL so far (a frame showing the same picture as the last is not), cheap
// enough to ask every animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned tw_web_frames_drawn() {
    return framesDrawn();
}

// Rows of pixels that differ between the canvas as the partial redraws left it and the same
// frame drawn whole (-1: nothing to compare yet), for the browser test.
extern "C" EMSCRIPTEN_KEEPALIVE long tw_web_redraw_difference() {
    tw::WebRenderer* renderer = webRenderer();
    return renderer ? renderer->wholeRedrawDifference() : -1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tw_web_state() {
    static std::string text;
    tw::Director* director = tw::Director::getInstance();
    auto* view = dynamic_cast<tw::WebGLView*>(director->getOpenGLView());
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("frames");
    w.Uint(director->getTotalFrames());
    w.Key("framesDrawn");
    w.Uint(framesDrawn());
    if (tw::Renderer* renderer = director->getRenderer()) {
        w.Key("drawCalls");
        w.Int(renderer->drawCallsLastFrame());
    }
    if (view) {
        w.Key("view");
        w.StartObject();
        w.Key("frame");
        w.StartArray();
        w.Double(view->getFrameSize().width);
        w.Double(view->getFrameSize().height);
        w.EndArray();
        const tw::Rect vp = view->getViewportRect();
        w.Key("viewport");
        w.StartArray();
        w.Double(rounded(vp.origin.x));
        w.Double(rounded(vp.origin.y));
        w.Double(rounded(vp.size.width));
        w.Double(rounded(vp.size.height));
        w.EndArray();
        w.Key("design");
        w.StartArray();
        w.Double(rounded(view->getDesignResolutionSize().width));
        w.Double(rounded(view->getDesignResolutionSize().height));
        w.EndArray();
        w.EndObject();
    }
    w.Key("nodes");
    w.StartObject();
    Walker walker{w, view, {}, nullptr};
    if (tw::Scene* scene = director->getRunningScene()) walker.node(scene, "");
    w.EndObject();
    w.Key("board");
    writeBoard(w, walker.board, view);
    w.Key("frameWorkMs");
    w.StartArray();
    for (double ms : tw::webRecentFrameWork())
        w.Double(rounded(ms));
    w.EndArray();
    w.Key("app");
    w.StartObject();
    for (const auto& [name, provider] : tw::stateProviders()) {
        const std::string part = provider();
        w.Key(name.c_str());
        rapidjson::Document check;
        check.Parse(part.c_str(), part.size());
        if (check.HasParseError() || !check.IsObject())
            w.Null(); // a provider's bad text must not spoil the whole answer
        else
            w.RawValue(part.c_str(), part.size(), rapidjson::kObjectType);
    }
    w.EndObject();
    w.EndObject();
    text = buffer.GetString();
    return text.c_str();
}
