#include "apps/headless/StateDump.h"

#include "apps/headless/HostMethods.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/StateProviders.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <map>

namespace headless {
namespace {

using rapidjson::Value;
using Alloc = rapidjson::Document::AllocatorType;

// Three decimals keep dumps identical across machines where float maths differs slightly.
double rounded(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

Value pair(double a, double b, Alloc& al) {
    Value v(rapidjson::kArrayType);
    v.PushBack(rounded(a), al).PushBack(rounded(b), al);
    return v;
}

Value str(const std::string& s, Alloc& al) {
    return Value(s.c_str(), rapidjson::SizeType(s.size()), al);
}

Value record(tw::Node* n, Alloc& al) {
    Value v(rapidjson::kObjectType);
    v.AddMember("name", str(n->getName(), al), al);
    v.AddMember("type", Value(n->getTypeName(), al), al);
    tw::Vec2 world = n->convertToWorldSpace(n->getAnchorPointInPoints());
    v.AddMember("position", pair(world.x, world.y, al), al);
    v.AddMember("visible", n->isVisible(), al);
    v.AddMember("shown", n->isVisibleInTree(), al);
    v.AddMember("scale", pair(n->getScaleX(), n->getScaleY(), al), al);
    v.AddMember("size", pair(n->getContentSize().width, n->getContentSize().height, al), al);
    v.AddMember("tag", n->getTag(), al);
    if (auto* t = dynamic_cast<tw::ui::Text*>(n)) v.AddMember("text", str(t->getString(), al), al);
    if (auto* t = dynamic_cast<tw::ui::TextAtlas*>(n))
        v.AddMember("text", str(t->getString(), al), al);
    if (auto* s = dynamic_cast<tw::Sprite*>(n))
        v.AddMember("frame", str(s->getSpriteFrameName(), al), al);
    if (auto* w = dynamic_cast<tw::ui::Widget*>(n)) {
        v.AddMember("touchEnabled", w->isTouchEnabled(), al);
        if (auto* b = dynamic_cast<tw::ui::Button*>(n)) {
            v.AddMember("bright", b->isBright(), al);
            v.AddMember("swallow", b->isSwallowTouches(), al);
            v.AddMember("highlighted", b->isHighlighted(), al);
            v.AddMember("title", str(b->getTitleText(), al), al);
        }
    }
    if (auto* s = dynamic_cast<tw::ui::ScrollView*>(n)) {
        tw::Vec2 p = s->getInnerContainerPosition();
        v.AddMember("innerPosition", pair(p.x, p.y, al), al);
        const tw::Size& in = s->getInnerContainerSize();
        v.AddMember("innerSize", pair(in.width, in.height, al), al);
    }
    return v;
}

struct Walker {
    Alloc& al;
    Value& nodes;
    std::map<std::string, int> seen;

    Value walk(tw::Node* n, const std::string& parentPath) {
        Value v = record(n, al);
        std::string path = parentPath;
        if (!n->getName().empty()) {
            path = parentPath.empty() ? n->getName() : parentPath + "/" + n->getName();
            int count = ++seen[path];
            std::string key = count == 1 ? path : path + "#" + std::to_string(count);
            nodes.AddMember(str(key, al), record(n, al), al);
        }
        Value children(rapidjson::kArrayType);
        n->sortAllChildren();
        for (tw::Node* c : n->getChildren())
            children.PushBack(walk(c, path), al);
        v.AddMember("children", children, al);
        return v;
    }
};

Value audio(Alloc& al) {
    tw::AudioPlayer* a = tw::AudioPlayer::getInstance();
    Value v(rapidjson::kObjectType);
    Value played(rapidjson::kArrayType);
    for (const std::string& p : a->played())
        played.PushBack(str(p, al), al);
    v.AddMember("played", played, al);
    v.AddMember("musicPlaying", a->isBackgroundMusicPlaying(), al);
    v.AddMember("musicVolume", rounded(a->getBackgroundMusicVolume()), al);
    v.AddMember("effectsVolume", rounded(a->getEffectsVolume()), al);
    return v;
}

// The surface in pixels and the design area the picture is laid out in.
Value window(Alloc& al) {
    Value v(rapidjson::kObjectType);
    const tw::GLView* view = tw::Director::getInstance()->getOpenGLView();
    const tw::Size frame = view ? view->getFrameSize() : tw::Size();
    const tw::Size design = tw::Director::getInstance()->getWinSize();
    v.AddMember("frame", pair(frame.width, frame.height, al), al);
    v.AddMember("design", pair(design.width, design.height, al), al);
    return v;
}

Value host(Alloc& al) {
    Value v(rapidjson::kObjectType);
    Value calls(rapidjson::kObjectType);
    for (const auto& [name, count] : HostMethods::calls())
        calls.AddMember(str(name, al), Value(count), al);
    v.AddMember("calls", calls, al);
    v.AddMember("videoReady", HostMethods::videoReady(), al);
    return v;
}

Value app(Alloc& al) {
    Value v(rapidjson::kObjectType);
    for (const auto& [name, provider] : tw::stateProviders()) {
        std::string text = provider();
        rapidjson::Document part(&al);
        part.Parse(text.c_str(), text.size());
        if (part.HasParseError() || !part.IsObject()) {
            tw::log("state: provider %s gave no JSON object", name.c_str());
            v.AddMember(str(name, al), Value(), al);
            continue;
        }
        v.AddMember(str(name, al), Value(part, al), al);
    }
    return v;
}

// When the scene next changes by itself, as a window's loop sees it: "due" is 0 while anything
// moves, the seconds to the next timer, or null when only input can change it (the loop
// sleeps).
Value loop(Alloc& al) {
    Value v(rapidjson::kObjectType);
    const float due = tw::Director::getInstance()->secondsUntilDue();
    if (due == tw::kNeverDue)
        v.AddMember("due", Value(), al);
    else
        v.AddMember("due", rounded(due), al);
    return v;
}

} // namespace

void buildState(rapidjson::Document& doc, tw::Node* scene, const RunClock& clock) {
    doc.SetObject();
    Alloc& al = doc.GetAllocator();
    doc.AddMember("frames", clock.frames, al);
    doc.AddMember("time", rounded(clock.frames / 60.0), al);
    doc.AddMember("clock", rounded(clock.wallSeconds), al);
    doc.AddMember("window", window(al), al);
    doc.AddMember("loop", loop(al), al);
    Value nodes(rapidjson::kObjectType);
    if (scene) {
        Walker w{al, nodes, {}};
        Value tree = w.walk(scene, "");
        doc.AddMember("scene", tree, al);
    } else {
        doc.AddMember("scene", Value(), al);
    }
    doc.AddMember("nodes", nodes, al);
    doc.AddMember("audio", audio(al), al);
    doc.AddMember("host", host(al), al);
    doc.AddMember("app", app(al), al);
}

std::string toJson(const rapidjson::Value& value, bool pretty) {
    rapidjson::StringBuffer buf;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
        w.SetIndent(' ', 2);
        w.SetMaxDecimalPlaces(3);
        value.Accept(w);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> w(buf);
        w.SetMaxDecimalPlaces(3);
        value.Accept(w);
    }
    return std::string(buf.GetString(), buf.GetSize());
}

} // namespace headless
