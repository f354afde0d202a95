#include "engine/platform/web/WebPlatform.h"

#include "engine/assets/Texture2D.h"
#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebGLView.h"
#include "engine/platform/web/WebRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>

// clang-format off
// Tells the page that the first screen is drawn (it drops its loading indicator, notes the
// time and installs the offline cache).
EM_JS(void, tw_web_first_frame, (), {
    if (typeof Module["onFirstFrame"] === "function") Module["onFirstFrame"]();
});

// Tells the page that the game cannot start (it shows the reason instead of loading forever).
EM_JS(void, tw_web_start_failed, (const char* reason), {
    var text = UTF8ToString(reason);
    if (typeof Module["onStartFailed"] === "function") Module["onStartFailed"](text);
    else console.warn(text);
});
// The canvas changes size with the window, a rotation or a zoom (all end in a window resize)
// and with the page's own layout, which only an observer of the canvas sees: that one is
// passed on as a window resize, so one handler reads the new size.
EM_JS(void, tw_web_watch_canvas_size, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas || typeof ResizeObserver !== "function") return;
    var first = true;
    new ResizeObserver(function () {
        if (first) { first = false; return; } // the observer reports the size it starts at
        window.dispatchEvent(new Event("resize"));
    }).observe(canvas);
});

// The system's reduced-motion setting, read each frame (it can change while the game runs).
EM_JS(int, tw_web_prefers_reduced_motion, (), {
    if (!Module.twReducedMotion)
        Module.twReducedMotion = window.matchMedia ?
            window.matchMedia("(prefers-reduced-motion: reduce)") : {matches: false};
    return Module.twReducedMotion.matches ? 1 : 0;
});
// clang-format on

namespace tw {

namespace {

// A frame whose work took less than this has room for one picture's decode (about 10-25 ms
// in WebAssembly for a sheet) before the next animation frame is missed by much.
constexpr double kSpareFrameMs = 4.0;
// ... and none is decoded in the first second of home, while it arrives and animates in.
constexpr double kSettleMs = 1000.0;
// While the loop sleeps, the pictures still waiting are decoded this far apart.
constexpr double kIdleDecodeMs = 50.0;

void backFromHidden();

// The page's input and lifecycle turned into the engine's calls. The mouse and the first
// finger each act as the one touch; further fingers are ignored while it is down.
class WebEvents {
  public:
    WebEvents(Application& app, const WebOptions& options, WebGLView* view)
        : _app(app), _options(options), _view(view) {}

    void install() {
        const char* canvas = _view->getCanvas().c_str();
        emscripten_set_touchstart_callback(canvas, this, true, &WebEvents::onTouch);
        emscripten_set_touchmove_callback(canvas, this, true, &WebEvents::onTouch);
        emscripten_set_touchend_callback(canvas, this, true, &WebEvents::onTouch);
        emscripten_set_touchcancel_callback(canvas, this, true, &WebEvents::onTouch);
        emscripten_set_mousedown_callback(canvas, this, true, &WebEvents::onMouse);
        emscripten_set_mousemove_callback(canvas, this, true, &WebEvents::onMouse);
        emscripten_set_mouseup_callback(canvas, this, true, &WebEvents::onMouse);
        emscripten_set_mouseleave_callback(canvas, this, true, &WebEvents::onMouse);
        emscripten_set_visibilitychange_callback(this, true, &WebEvents::onVisibility);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                       &WebEvents::onResize);
        emscripten_set_orientationchange_callback(this, true, &WebEvents::onOrientation);
        tw_web_watch_canvas_size(canvas);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                        &WebEvents::onKey);
    }

    // Reading the canvas size makes the browser lay the page out, so it is read only after an
    // event that can change it (and once at start).
    void refitIfResized() {
        if (!_resized) return;
        _resized = false;
        if (!_view->syncFrameSize()) return;
        cancelTouch(); // the point under the finger moved
        if (!_options.refitDesignOnResize) return;
        Size design = fitDesignToFrame(_view->getFrameSize(), _options.designBase);
        _view->setDesignResolutionSize(design.width, design.height, _view->getResolutionPolicy());
    }

    bool inBackground() const { return _background; }

  private:
    enum class Source { None, Mouse, Finger };

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
        static_cast<WebEvents*>(self)->resized();
        return EM_FALSE;
    }

    static EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void* self) {
        static_cast<WebEvents*>(self)->resized();
        return EM_FALSE;
    }

    void resized() {
        _resized = true;
        Director::getInstance()->requestFrame();
    }

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    Vec2 toDesign(double cssX, double cssY) {
        float px, py;
        _view->cssToFrame(cssX, cssY, px, py);
        _last = _view->frameToDesign(px, py);
        return _last;
    }

    void begin(Source source, const Vec2& p) {
        if (_source != Source::None || _background) return;
        _source = source;
        dispatcher()->touchBegan(p);
    }

    void end(const Vec2& p) {
        if (_source == Source::None) return;
        _source = Source::None;
        dispatcher()->touchEnded(p);
    }

    void cancelTouch() {
        if (_source == Source::None) return;
        _source = Source::None;
        dispatcher()->touchCancelled(_last);
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        return static_cast<WebEvents*>(self)->touch(type, *e);
    }

    EM_BOOL touch(int type, const EmscriptenTouchEvent& e) {
        for (int i = 0; i < e.numTouches; ++i) {
            const EmscriptenTouchPoint& t = e.touches[i];
            if (!t.isChanged) continue;
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (_source != Source::None) continue; // a second finger
                _finger = t.identifier;
                begin(Source::Finger, toDesign(t.targetX, t.targetY));
                continue;
            }
            if (_source != Source::Finger || t.identifier != _finger) continue;
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
                dispatcher()->touchMoved(toDesign(t.targetX, t.targetY));
            else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                end(toDesign(t.targetX, t.targetY));
            else
                cancelTouch();
        }
        // Taken: no page scrolling or pinch zoom, and no mouse events made up from touches.
        return EM_TRUE;
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        return static_cast<WebEvents*>(self)->mouse(type, *e);
    }

    EM_BOOL mouse(int type, const EmscriptenMouseEvent& e) {
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e.button == 0) begin(Source::Mouse, toDesign(e.targetX, e.targetY));
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (_source == Source::Mouse) dispatcher()->touchMoved(toDesign(e.targetX, e.targetY));
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e.button == 0 && _source == Source::Mouse) end(toDesign(e.targetX, e.targetY));
            break;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            if (_source == Source::Mouse) cancelTouch(); // released where we cannot see
            break;
        default:
            return EM_FALSE;
        }
        return EM_TRUE;
    }

    // Keys the game takes are kept from the page (arrows and Space would scroll it, Tab walk
    // its focus); every other key stays the browser's.
    static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
        KeyPress press;
        press.code = keyCodeFromDom(e->key);
        press.ctrl = e->ctrlKey || e->metaKey;
        press.shift = e->shiftKey;
        if (!gameTakes(press)) return EM_FALSE;
        if (!e->repeat || keyRepeats(press.code)) dispatcher()->keyPressed(press);
        return EM_TRUE;
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        static_cast<WebEvents*>(self)->setBackground(e->hidden != 0);
        return EM_FALSE;
    }

    void setBackground(bool background) {
        if (background == _background) return;
        _background = background;
        if (background) {
            cancelTouch(); // a touch cannot outlive the page being shown
            _app.applicationDidEnterBackground();
        } else {
            _app.applicationWillEnterForeground();
            _resized = true; // the window may have changed while hidden
            backFromHidden();
        }
    }

    Application& _app;
    const WebOptions& _options;
    WebGLView* _view;
    Source _source = Source::None;
    int _finger = 0;
    Vec2 _last;
    bool _background = false;
    bool _resized = true;
};

// The last frames' work times, for the page's figures.
struct FrameWork {
    std::array<double, 240> ms{};
    size_t next = 0, count = 0;
    void add(double v) {
        ms[next] = v;
        next = (next + 1) % ms.size();
        count = std::min(count + 1, ms.size());
    }
};
FrameWork g_work;

// The loop asks the browser for an animation frame only while something moves. When nothing
// is due it sleeps: until the next timer (a page timer, not animation frames) or until input,
// a resize or the page coming back asks for a frame again (Director::requestFrame, through the
// wake hook). The browser does not composite a canvas nobody draws to, so a still screen
// costs what a static page does.
struct WebRun {
    WebOptions options;
    WebGLView* view = nullptr;
    WebEvents* events = nullptr;
    FramePacer* pacer = nullptr;
    double lastFrame = 0; // seconds, emscripten_get_now; 0: the next frame runs at once
    bool frameAsked = false;
    long timer = 0; // the page timer of a sleep, 0: none
    bool decodeLeft = true;
    bool firstFrameShown = false;
    double firstFrameAt = 0; // ms, emscripten_get_now
};
WebRun g_run; // the loop outlives main()

double nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void frame(WebRun& run);

EM_BOOL onAnimationFrame(double, void* arg) {
    auto& run = *static_cast<WebRun*>(arg);
    run.frameAsked = false;
    frame(run);
    return EM_FALSE; // each frame is asked for anew
}

void askFrame(WebRun& run) {
    if (run.frameAsked) return;
    run.frameAsked = true;
    emscripten_request_animation_frame(&onAnimationFrame, &run);
}

void cancelTimer(WebRun& run) {
    if (run.timer) emscripten_clear_timeout(run.timer);
    run.timer = 0;
}

void onTimer(void* arg) {
    auto& run = *static_cast<WebRun*>(arg);
    run.timer = 0;
    askFrame(run);
}

// Input, a resize or a host callback: the sleep ends now, before it is handled.
void wake(WebRun& run) {
    if (run.pacer->asleep()) {
        run.pacer->wake(nowSeconds());
        run.lastFrame = 0;
    }
    cancelTimer(run);
    askFrame(run);
}

void backFromHidden() {
    g_run.pacer->restart(nowSeconds()); // the hidden time does not count
    g_run.lastFrame = 0;
    askFrame(g_run);
}

// Once home has been up a while, pictures still waiting are decoded one at a time: in a frame
// with time to spare, or while the loop sleeps; so the other screens do not decode theirs
// when first opened.
bool mayDecode(const WebRun& run, double nowMs) {
    return run.decodeLeft && run.firstFrameShown && nowMs - run.firstFrameAt > kSettleMs;
}

void onIdleDecode(void* arg) {
    auto& run = *static_cast<WebRun*>(arg);
    run.timer = 0;
    if (mayDecode(run, emscripten_get_now()))
        run.decodeLeft = TextureCache::getInstance()->decodeOneWaiting();
    if (!run.pacer->asleep()) return;
    // Back to sleep for what is left of it.
    const double left = run.pacer->plannedSleep() - (nowSeconds() - run.lastFrame);
    if (run.decodeLeft)
        run.timer = emscripten_set_timeout(&onIdleDecode, kIdleDecodeMs, &run);
    else if (left < kNeverDue)
        run.timer = emscripten_set_timeout(&onTimer, std::max(0.0, left * 1000.0), &run);
}

void sleep(WebRun& run) {
    cancelTimer(run);           // one page timer at a time
    if (!run.firstFrameShown) { // the page waits for the first screen
        askFrame(run);
        return;
    }
    const float seconds = run.pacer->sleepAfterFrame();
    if (seconds == 0) {
        askFrame(run);
        return;
    }
    if (run.decodeLeft && run.firstFrameShown) {
        const double settle = kSettleMs - (emscripten_get_now() - run.firstFrameAt);
        const double ms = std::max(kIdleDecodeMs, settle);
        if (ms < double(seconds) * 1000.0) {
            run.timer = emscripten_set_timeout(&onIdleDecode, ms, &run);
            return;
        }
    }
    if (seconds < kNeverDue) run.timer = emscripten_set_timeout(&onTimer, seconds * 1000.0, &run);
}

void noteFirstScreen(WebRun& run, unsigned frames) {
    if (frames == 0) return;
    const bool ready = !run.options.firstScreenShown || run.options.firstScreenShown();
    if (!ready && frames < kFirstScreenPatienceFrames) return;
    if (!ready)
        log("Web: the first screen did not come within %u frames; showing the game as it is",
            kFirstScreenPatienceFrames);
    run.firstFrameShown = true;
    run.firstFrameAt = emscripten_get_now();
    tw_web_first_frame();
}

void frame(WebRun& run) {
    Director* director = Director::getInstance();
    if (run.events->inBackground()) return; // the page's return asks for the next frame
    run.events->refitIfResized();
    const double now = nowSeconds();
    const double interval = std::max(0.001f, director->getAnimationInterval());
    // Animation frames come at the display's rate; on 90 and 120 Hz screens some are skipped
    // so the game keeps its frame interval.
    if (run.lastFrame > 0 && now - run.lastFrame < interval * 0.8) {
        askFrame(run);
        return;
    }
    run.lastFrame = now;
    director->setReducedMotion(tw_web_prefers_reduced_motion() != 0);
    const double start = emscripten_get_now();
    director->mainLoop(run.pacer->step(now));
    const double end = emscripten_get_now();
    if (mayDecode(run, end) && end - start < kSpareFrameMs)
        run.decodeLeft = TextureCache::getInstance()->decodeOneWaiting();
    g_work.add(emscripten_get_now() - start);
    if (!run.firstFrameShown) noteFirstScreen(run, director->getTotalFrames());
    sleep(run);
}

} // namespace

std::vector<double> webRecentFrameWork() {
    std::vector<double> out;
    out.reserve(g_work.count);
    for (size_t k = 0; k < g_work.count; ++k)
        out.push_back(
            g_work.ms[(g_work.next + g_work.ms.size() - g_work.count + k) % g_work.ms.size()]);
    return out;
}

int runWeb(Application& app, const WebOptions& options) {
    WebRun& run = g_run;
    run.options = options;
    app.initGLContextAttrs();
    const std::string& title = options.title.empty() ? appIdentity().name : options.title;
    run.view = WebGLView::create(title, options.canvas, options.maxPixelRatio);
    if (!run.view) {
        tw_web_start_failed("This browser cannot draw the game (WebGL is off or missing).");
        return 1;
    }
    run.view->retain();
    Director* director = Director::getInstance();
    director->setOpenGLView(run.view);
    director->setRenderer(run.view->getRenderer());
    director->setContentScaleFactor(2); // the art is drawn at twice the design size

    if (!app.applicationDidFinishLaunching()) {
        log("Web: the application did not launch");
        const std::string message =
            appIdentity().name + " could not start. Reload the page to try again.";
        tw_web_start_failed(message.c_str());
        return 1;
    }
    // The first animation frame shows the first screen: the page shows its own loading
    // indicator until then, so the loading scene's empty frames would only be waited through.
    // Pictures are decoded when first drawn (a spare moment of a later frame decodes the
    // others): there is no worker to decode them ahead, and home needs only a few.
    TextureCache::getInstance()->setDecodeWhenDrawn(true);
    app.prepareFirstScreen();
    run.events = new WebEvents(app, run.options, run.view);
    run.events->install();
    run.pacer = new FramePacer(*director);
    // As if a frame had just gone by, so that the first animation frame steps one interval.
    run.pacer->restart(nowSeconds() - director->getAnimationInterval());
    director->setWakeHook([] { wake(g_run); });
    askFrame(run);
    // main() ends here; the page's events and animation frames drive the game from now on.
    emscripten_exit_with_live_runtime();
    return 0;
}

} // namespace tw
