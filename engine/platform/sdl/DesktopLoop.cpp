#include "engine/platform/Platform.h"

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/TextureRecorder.h"
#include "engine/platform/sdl/MixerLibrary.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <system_error>

namespace tw {

namespace {

constexpr unsigned kUnpacedFrames = 3;

KeyCode keyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_u:
        return KeyCode::U;
    case SDLK_z:
        return KeyCode::Z;
    case SDLK_y:
        return KeyCode::Y;
    case SDLK_h:
        return KeyCode::H;
    default:
        return KeyCode::Other;
    }
}

// Turns SDL's window and input events into the engine's calls. The mouse and the first
// finger each act as the one touch; a second finger is ignored while the first is down.
class DesktopEvents {
  public:
    DesktopEvents(Application& app, const DesktopOptions& options) : _app(app), _options(options) {}

    // False when the program should end.
    bool handle(const SDL_Event& e, SdlGLView* view) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            return window(e.window, view);
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                begin(Source::Mouse, pointFromWindow(view, float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && _source == Source::Mouse)
                dispatcher()->touchMoved(
                    pointFromWindow(view, float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                _source == Source::Mouse)
                end(pointFromWindow(view, float(e.button.x), float(e.button.y)), false);
            break;
        case SDL_FINGERDOWN:
            if (_source == Source::None) {
                _finger = e.tfinger.fingerId;
                begin(Source::Finger, pointFromFinger(view, e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (_source == Source::Finger && e.tfinger.fingerId == _finger)
                dispatcher()->touchMoved(pointFromFinger(view, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (_source == Source::Finger && e.tfinger.fingerId == _finger)
                end(pointFromFinger(view, e.tfinger.x, e.tfinger.y), false);
            break;
        case SDL_KEYDOWN:
            key(e.key);
            break;
        default:
            break;
        }
        return true;
    }

    bool inBackground() const { return _background; }

  private:
    void key(const SDL_KeyboardEvent& k) {
        KeyPress press;
        press.code = keyCode(k.keysym.sym);
        press.ctrl = (k.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        press.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
        if (!gameTakes(press) || (k.repeat && !keyRepeats(press.code))) return;
        dispatcher()->keyPressed(press);
    }

    enum class Source { None, Mouse, Finger };

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    void begin(Source source, const Vec2& p) {
        if (_source != Source::None || _background) return;
        _source = source;
        _last = p;
        dispatcher()->touchBegan(p);
    }

    void end(const Vec2& p, bool cancelled) {
        if (_source == Source::None) return;
        _source = Source::None;
        if (cancelled)
            dispatcher()->touchCancelled(p);
        else
            dispatcher()->touchEnded(p);
    }

    Vec2 pointFromWindow(SdlGLView* view, float wx, float wy) {
        float px, py;
        view->windowToFrame(wx, wy, px, py);
        _last = view->frameToDesign(px, py);
        return _last;
    }

    Vec2 pointFromFinger(SdlGLView* view, float nx, float ny) {
        Size f = view->getFrameSize();
        _last = view->frameToDesign(nx * f.width, ny * f.height);
        return _last;
    }

    bool window(const SDL_WindowEvent& w, SdlGLView* view) {
        switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!view->syncFrameSize()) break;
            end(_last, true); // the point under the finger moved with the picture
            if (_options.refitDesignOnResize) {
                Size design = fitDesignToFrame(view->getFrameSize(), _options.designBase);
                view->setDesignResolutionSize(design.width, design.height,
                                              view->getResolutionPolicy());
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            end(_last, true); // the button's release would go to another window
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setBackground(false);
            break;
        default:
            break;
        }
        return true;
    }

    void setBackground(bool background) {
        if (background == _background) return;
        _background = background;
        if (background) {
            end(_last, true); // a touch cannot outlive the focus
            _app.applicationDidEnterBackground();
        } else {
            _app.applicationWillEnterForeground();
        }
    }

    Application& _app;
    const DesktopOptions& _options;
    Source _source = Source::None;
    SDL_FingerID _finger = 0;
    Vec2 _last;
    bool _background = false;
};

void fitWindowToDisplay(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
    const float limit = usable.h * 0.9f;
    if (h > limit) {
        w = int(w * limit / h);
        h = int(limit);
    }
}

// Enters the first screen and walks its first frame without drawing it, to halve ahead the
// textures that frame uploads at half size (a software GL spends the time it draws in).
void prepareFirstFrame(const SdlGLView& view) {
    Director* director = Director::getInstance();
    director->enterNextScene();
    // The whole frame in design units (bars included), as the renderer maps it.
    const Rect viewport = view.getViewportRect();
    const Size frame = view.getFrameSize();
    const float sx = view.getScaleX(), sy = view.getScaleY();
    TextureRecorder recorder(Rect(-viewport.getMinX() / sx,
                                  (viewport.getMaxY() - frame.height) / sy, frame.width / sx,
                                  frame.height / sy));
    director->setRenderer(&recorder);
    director->drawScene();
    director->setRenderer(nullptr);
    SdlRenderer::prepareUploads(view, recorder.textures());
}

// Starting the GL driver is most of what an empty window costs before its first frame, and it
// needs only SDL. So the game prepares its first screen on a worker meanwhile; this thread
// touches nothing of the engine until the worker is done.
bool startDrawing(Application& app, SdlGLView& view, bool launched) {
    std::future<void> prepared;
    if (launched) {
        try {
            prepared = std::async(std::launch::async, [&app, &view] {
                app.prepareFirstScreen();
                prepareFirstFrame(view);
            });
        } catch (const std::system_error& e) {
            log("Desktop: no worker for the first screen (%s); it is prepared after the window",
                e.what());
        }
    }
    SDL_Renderer* renderer = view.openRenderer();
    if (prepared.valid())
        prepared.get();
    else if (launched)
        app.prepareFirstScreen(); // the first frame halves what it uploads
    return view.attachRenderer(renderer);
}

double seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// Waits up to `limit` seconds (kNeverDue: as long as it takes) for one event; false when the
// time ran out. Rounded up, so the loop wakes when the timer is due, not just before.
bool waitForEvent(SDL_Event& e, float limit) {
    if (limit == kNeverDue) return SDL_WaitEvent(&e) == 1;
    const int ms = int(std::min(std::ceil(double(limit) * 1000.0), 3600.0 * 1000.0));
    return SDL_WaitEventTimeout(&e, std::max(1, ms)) == 1;
}

SdlGLView* currentView(SdlGLView* fallback) {
    auto* v = dynamic_cast<SdlGLView*>(Director::getInstance()->getOpenGLView());
    return v ? v : fallback;
}

} // namespace

int runDesktop(Application& app, const DesktopOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("Desktop: cannot start SDL: %s", SDL_GetError());
        return 1;
    }
    app.initGLContextAttrs();
    int w = options.width, h = options.height;
    fitWindowToDisplay(w, h);
    const std::string& title = options.title.empty() ? appIdentity().name : options.title;
    SdlGLView* view = SdlGLView::openWindow(title, w, h);
    if (!view) {
        SDL_Quit();
        return 1;
    }
    view->retain();
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setContentScaleFactor(2); // the art is drawn at twice the design size
    // A desktop has no one setting for it: TILEWEND_REDUCED_MOTION=1 asks for less motion.
    if (const char* reduced = SDL_getenv("TILEWEND_REDUCED_MOTION"))
        director->setReducedMotion(reduced[0] != '\0' && reduced[0] != '0');

    int code = 0;
    if (!app.applicationDidFinishLaunching()) {
        log("Desktop: the application did not launch");
        code = 1;
    }
    if (!startDrawing(app, *view, code == 0)) code = 1;
    director->setRenderer(view->getRenderer());
    DesktopEvents events(app, options);
    // Another thread's work for the main thread (a host callback) ends a sleep; on this
    // thread the loop is awake already (it is handling input) or about to check.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    const SDL_threadID mainThread = SDL_ThreadID();
    if (wakeEvent != Uint32(-1))
        director->setWakeHook([wakeEvent, mainThread] {
            if (SDL_ThreadID() == mainThread) return;
            SDL_Event e{};
            e.type = wakeEvent;
            SDL_PushEvent(&e);
        });
    FramePacer pacer(*director);
    pacer.restart(seconds());
    unsigned frames = 0, drawn = 0;
    bool running = code == 0;
    while (running && !director->isEndRequested()) {
        SdlGLView* v = currentView(view);
        director->setRenderer(v->getRenderer());
        SDL_Event e;
        // Nothing moves: wait for input or the next timer.
        if (pacer.asleep() && waitForEvent(e, pacer.plannedSleep())) {
            pacer.wake(seconds()); // before the input, which may start something
            running = events.handle(e, v);
        }
        while (running && SDL_PollEvent(&e))
            running = events.handle(e, v);
        if (!running) break;

        const double now = seconds();
        const float dt = pacer.step(now);
        if (!events.inBackground()) director->mainLoop(dt);
        // The mixer library loads once the first frame is presented: loading it holds the
        // dynamic loader's lock for tens of milliseconds, and software GL's shader compiler
        // looks symbols up through that lock while it draws the first frame.
        // The pictures the first screen does not draw are decoded then too, on a worker.
        if (director->getTotalFrames() == 1) {
            startLoadingMixer();
            TextureCache::getInstance()->decodeLaterInBackground();
        }
        if (options.maxFrames && ++frames >= options.maxFrames) break;
        if (events.inBackground()) {
            // No frames and no timers there; its time does not count when the game is back.
            if (waitForEvent(e, kNeverDue)) running = events.handle(e, v);
            pacer.restart(seconds());
            continue;
        }
        if (pacer.sleepAfterFrame() > 0) continue;

        // The first frames run back to back: a loading scene that builds the game on its
        // second frame would otherwise sit out a frame's pause before the player sees it.
        const double interval = std::max(0.001f, director->getAnimationInterval());
        const double spent = seconds() - now;
        if (++drawn > kUnpacedFrames && spent < interval)
            SDL_Delay(Uint32((interval - spent) * 1000.0));
    }
    director->setWakeHook(nullptr);

    director->reset();
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
    AutoreleasePool::getInstance()->clear();
    view->release();
    SDL_Quit();
    return code;
}

} // namespace tw
