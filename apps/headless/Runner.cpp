#include "apps/headless/Runner.h"

#include "apps/headless/NodePath.h"
#include "apps/headless/script/LineReader.h"
#include "engine/base/Clock.h"
#include "engine/jni/HostCallRegistry.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

#include <rapidjson/pointer.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace headless {
namespace {

tw::Node* runningScene() {
    return tw::Director::getInstance()->getRunningScene();
}

bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// A finger or a mouse button can only go down on the window; a script that starts a touch off
// it would reach screens a player cannot (the hidden ones wait beside the window).
bool onWindow(tw::Vec2 p) {
    const tw::Director* d = tw::Director::getInstance();
    const tw::Vec2 o = d->getVisibleOrigin();
    const tw::Size s = d->getVisibleSize();
    return p.x >= o.x && p.x <= o.x + s.width && p.y >= o.y && p.y <= o.y + s.height;
}

std::string pointText(tw::Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", double(p.x), double(p.y));
    return buf;
}

bool parseStoreInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 11) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

} // namespace

Runner::Runner(tw::HeadlessHost& host, std::ostream& out, double wallClockStart)
    : _host(host), _out(out), _clockBase(wallClockStart) {
    tw::Clock::pin(wallClockStart);
    _clock.wallSeconds = wallClockStart;
}

Runner::~Runner() {
    tw::Clock::restoreSystemClock();
}

// Frames run without a renderer unless every frame is to be drawn: nothing in a frame but the
// picture depends on drawing, and a screenshot draws the scene as it stands.
void Runner::frames(int count) {
    tw::Director* director = tw::Director::getInstance();
    for (int i = 0; i < count; ++i) {
        tw::Renderer* renderer = director->getRenderer();
        if (!_drawEveryFrame) director->setRenderer(nullptr);
        _host.step(1);
        director->setRenderer(renderer);
        ++_clock.frames;
        // Pinned from the frame count, so 60 frames are exactly one second of wall clock.
        _clock.wallSeconds = _clockBase + (_clock.frames - _clockFrame) / 60.0;
        tw::Clock::pin(_clock.wallSeconds);
    }
}

void Runner::state(rapidjson::Document& doc) const {
    buildState(doc, runningScene(), _clock);
}

bool Runner::touch(script::Op op, double x, double y, std::string& error) {
    const tw::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    _lastTouch = p;
    switch (op) {
    case script::Op::Down:
        if (_touchDown) return fail(error, "a touch is already down (send up first)");
        if (!onWindow(p))
            return fail(error, pointText(p) + " is off the window: a touch can only begin on it");
        _host.touchDown(p);
        _touchDown = true;
        break;
    case script::Op::Move:
        if (!_touchDown) return fail(error, "no touch is down (send down first)");
        _host.touchMove(p);
        break;
    case script::Op::Up:
        if (!_touchDown) return fail(error, "no touch is down (send down first)");
        _host.touchUp(p);
        _touchDown = false;
        break;
    default:
        return fail(error, "not a touch");
    }
    frames(1);
    return true;
}

bool Runner::drag(double x1, double y1, double x2, double y2, int steps, std::string& error) {
    if (!touch(script::Op::Down, x1, y1, error)) return false;
    for (int i = 1; i <= steps; ++i) {
        double t = double(i) / steps;
        touch(script::Op::Move, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, error);
    }
    return touch(script::Op::Up, x2, y2, error);
}

// As the desktop and browser loops do: a touch in flight is cancelled (the point under the
// finger moved with the picture) and the design area is refitted to the new shape.
void Runner::resize(int widthPx, int heightPx) {
    if (_touchDown) {
        _host.touchCancel(_lastTouch);
        _touchDown = false;
    }
    _host.resize(widthPx, heightPx, tw::Size(720, 1280));
}

bool Runner::writeText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!(f << text << '\n')) return fail(error, "cannot write " + path);
    return true;
}

bool Runner::store(const script::Command& c, std::string& error) {
    tw::UserDefault* store = tw::UserDefault::getInstance();
    switch (c.op) {
    case script::Op::StoreGet: {
        static const std::string kMissing = "\x01(not set)";
        std::string v = store->getStringForKey(c.path.c_str(), kMissing);
        _out << c.path << (v == kMissing ? " is not set" : "=" + v) << std::endl;
        return true;
    }
    case script::Op::StoreSet: {
        int n = 0;
        if (c.value == "true" || c.value == "false")
            store->setBoolForKey(c.path.c_str(), c.value == "true");
        else if (parseStoreInt(c.value, n))
            store->setIntegerForKey(c.path.c_str(), n);
        else
            store->setStringForKey(c.path.c_str(), c.value);
        return true;
    }
    case script::Op::StoreClear:
        store->clear();
        return true;
    default:
        return fail(error, "not a store command");
    }
}

bool jsonMatches(const rapidjson::Value& a, const rapidjson::Value& e) {
    if (a.IsNumber() && e.IsNumber()) {
        double x = a.GetDouble(), y = e.GetDouble();
        return std::fabs(x - y) <= 1e-3 + 1e-6 * std::fabs(y);
    }
    if (a.GetType() != e.GetType()) return false;
    if (a.IsArray()) {
        if (a.Size() != e.Size()) return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (!jsonMatches(a[i], e[i])) return false;
        return true;
    }
    if (a.IsObject()) {
        if (a.MemberCount() != e.MemberCount()) return false;
        for (auto it = e.MemberBegin(); it != e.MemberEnd(); ++it) {
            auto found = a.FindMember(it->name);
            if (found == a.MemberEnd() || !jsonMatches(found->value, it->value)) return false;
        }
        return true;
    }
    return a == e;
}

bool Runner::expect(const script::Command& c, std::string& error) {
    rapidjson::Document doc;
    state(doc);
    const rapidjson::Value* actual = rapidjson::Pointer(c.path.c_str(), c.path.size()).Get(doc);
    if (!actual) return fail(error, "nothing at " + c.path);
    rapidjson::Document expected;
    expected.Parse(c.value.c_str(), c.value.size());
    if (expected.HasParseError())
        expected.SetString(c.value.c_str(), rapidjson::SizeType(c.value.size()),
                           expected.GetAllocator());
    if (jsonMatches(*actual, expected)) return true;
    error = "expected " + c.path + " to be " + toJson(expected, false) + ", found " +
            toJson(*actual, false);
    return false;
}

bool Runner::run(const script::Command& c, std::string& error) {
    using script::Op;
    switch (c.op) {
    case Op::Down:
    case Op::Move:
    case Op::Up:
        return touch(c.op, c.x1, c.y1, error);
    case Op::Tap:
        return touch(Op::Down, c.x1, c.y1, error) && touch(Op::Up, c.x1, c.y1, error);
    case Op::Drag:
        return drag(c.x1, c.y1, c.x2, c.y2, c.steps, error);
    case Op::TapNode:
    case Op::DragNode: {
        tw::Node* n = findNodeByPath(runningScene(), c.path);
        if (!n) return fail(error, "no node matches " + c.path);
        tw::Vec2 p = nodeCentre(n);
        if (!onWindow(p))
            return fail(error, c.path + " is off the window at " + pointText(p) +
                                   " (its screen is hidden): it cannot be touched");
        if (c.op == Op::TapNode)
            return touch(Op::Down, p.x, p.y, error) && touch(Op::Up, p.x, p.y, error);
        return drag(p.x, p.y, p.x + c.x2, p.y + c.y2, c.steps, error);
    }
    case Op::Advance:
        frames(int(std::ceil(c.seconds * 60.0 - 1e-6)));
        return true;
    case Op::Screenshot:
        if (_clock.frames == 0) frames(1); // the first frame puts the first scene in place
        tw::Director::getInstance()->drawScene();
        if (!_host.screenshot(c.path)) return fail(error, "cannot take a screenshot to " + c.path);
        return true;
    case Op::State: {
        rapidjson::Document doc;
        state(doc);
        std::string text = toJson(doc, true);
        if (c.path.empty()) {
            _out << text << std::endl;
            return true;
        }
        return writeText(c.path, text, error);
    }
    case Op::Host:
        switch (tw::HostCallRegistry::deliver(c.path, c.value)) {
        case tw::HostCallRegistry::Result::Delivered:
            return true;
        case tw::HostCallRegistry::Result::Unknown: {
            std::string known;
            for (const std::string& n : tw::HostCallRegistry::names())
                known += (known.empty() ? "" : ", ") + n;
            return fail(error, "unknown host call " + c.path + " (known: " + known + ")");
        }
        case tw::HostCallRegistry::Result::Rejected:
            return fail(error, "host call " + c.path + " refused the argument '" + c.value + "'");
        }
        return false;
    case Op::Clock:
        _clockBase = c.seconds;
        _clockFrame = _clock.frames;
        _clock.wallSeconds = c.seconds;
        tw::Clock::pin(c.seconds);
        return true;
    case Op::StoreGet:
    case Op::StoreSet:
    case Op::StoreClear:
        return store(c, error);
    case Op::Expect:
        return expect(c, error);
    case Op::Resize:
        resize(c.width, c.height);
        return true;
    case Op::Puzzle: {
        if (!_openPuzzle) return fail(error, "puzzle: this scene plays no boards");
        std::string why;
        if (!_openPuzzle(c.value, why)) return fail(error, "puzzle refused: " + why);
        frames(1);
        return true;
    }
    case Op::Daily: {
        if (!_openDaily) return fail(error, "daily: this scene plays no boards");
        std::string why;
        if (!_openDaily(c.value, why)) return fail(error, "daily refused: " + why);
        frames(1);
        return true;
    }
    case Op::Key: {
        tw::KeyPress press;
        if (!tw::parseKeyName(c.value, press)) return fail(error, "unknown key " + c.value);
        tw::Director::getInstance()->getEventDispatcher()->keyPressed(press);
        return true;
    }
    }
    return fail(error, "unknown command");
}

int Runner::runStream(std::istream& in, const std::string& name, std::ostream& err) {
    bool end = false;
    for (int number = 1;; ++number) {
        const script::LineResult r = script::readScriptLine(in, number, end);
        if (end) return 0;
        std::string error;
        if (r.kind == script::LineResult::Kind::Empty) continue;
        if (r.kind == script::LineResult::Kind::Error)
            error = r.error;
        else if (run(r.command, error))
            continue;
        err << name << ":" << number << ": " << error << std::endl;
        return 1;
    }
}

} // namespace headless
