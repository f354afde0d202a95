// The desktop loop on SDL's offscreen video driver: the window exists before the launch,
// mouse and first-finger input arrive as one touch in design units, focus loss and minimising send
// the app to the background, and a resize keeps the design area.
#include "draw_support.h"

#include "engine/base/AppIdentity.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <SDL.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace tw;

namespace {

class ProbeApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        auto* view = dynamic_cast<SdlGLView*>(d->getOpenGLView());
        hadView = view != nullptr;
        if (!view) return false;
        title = view->getTitle();
        scale = d->getContentScaleFactor();
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
        int w = 0, h = 0;
        SDL_GetWindowSize(view->getWindow(), &w, &h);
        Scene* scene = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            began.push_back(t->getLocation());
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) { moved.push_back(t->getLocation()); };
        listener->onTouchEnded = [this](Touch* t, Event*) { ended.push_back(t->getLocation()); };
        listener->onTouchCancelled = [this](Touch*, Event*) { ++cancelled; };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        d->runWithScene(scene);
        firstFrame = view->getFrameSize();
        d->getScheduler()->schedule(
            [this, view, w, h](float) {
                // Resized once the queued input has been handled: input positions are
                // relative to the window size of their moment.
                if (++frames == 5) SDL_SetWindowSize(view->getWindow(), w * 2, h);
                lastFrame = view->getFrameSize();
                lastDesign = view->getDesignResolutionSize();
            },
            this, 0, -1, 0, "probe");

        // What a player would do, queued before the loop starts.
        mouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
        mouse(SDL_MOUSEMOTION, w / 4, h / 2);
        mouse(SDL_MOUSEBUTTONUP, w / 4, h / 4);
        mouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
        window(SDL_WINDOWEVENT_FOCUS_LOST); // cancels the touch, goes to the background
        window(SDL_WINDOWEVENT_FOCUS_GAINED);
        window(SDL_WINDOWEVENT_MINIMIZED);
        window(SDL_WINDOWEVENT_RESTORED);
        finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
        finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f); // a second finger is ignored
        finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
        finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
        finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    bool hadView = false;
    std::string title;
    float scale = 0;
    std::vector<Vec2> began, moved, ended;
    int cancelled = 0, backgrounds = 0, foregrounds = 0;
    Size firstFrame, lastFrame, lastDesign;
    int frames = 0;
};

// Runs without a display: SDL's offscreen driver has windows too.
struct OffscreenVideo {
    OffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
} const offscreenVideo;

// The offscreen driver loads the GL drivers for its windows and unloads them at SDL_Quit;
// what they keep at exit is reported without names, so no suppression can match it.
int runWithoutLeakChecks(Application& app, const DesktopOptions& options) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler noLeakChecks;
#endif
    return runDesktop(app, options);
}

bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 3 && std::abs(a.y - b.y) < 3;
}

} // namespace

TEST(Desktop, WindowInputAndLifecycle) {
    ProbeApp app;
    DesktopOptions options;
    options.maxFrames = 20;
    // The window is named after the app that runs (no title given).
    const AppIdentity before = appIdentity();
    AppIdentity probe;
    probe.name = "Probe App";
    setAppIdentity(probe);
    ASSERT_EQ(runWithoutLeakChecks(app, options), 0);
    setAppIdentity(before);
    EXPECT_TRUE(app.hadView) << "the window exists before the launch";
    EXPECT_EQ(app.title, "Probe App");
    EXPECT_EQ(app.scale, 2);
    ASSERT_EQ(app.began.size(), 3u);
    EXPECT_TRUE(near(app.began[2], Vec2(360, 640))); // the first finger
    EXPECT_TRUE(near(app.began[0], Vec2(360, 640)));
    ASSERT_EQ(app.moved.size(), 1u);
    EXPECT_TRUE(near(app.moved[0], Vec2(180, 640)));
    ASSERT_EQ(app.ended.size(), 2u);
    EXPECT_TRUE(near(app.ended[0], Vec2(180, 960))); // a quarter down: y up from the bottom
    EXPECT_TRUE(near(app.ended[1], Vec2(360, 960)));
    EXPECT_EQ(app.cancelled, 1);
    // Focus loss and minimising each count; a window manager may add a hide and show.
    EXPECT_GE(app.backgrounds, 2);
    EXPECT_EQ(app.foregrounds, app.backgrounds);
}

TEST(Desktop, ResizeKeepsTheDesignAreaUnlessAskedToRefit) {
    for (bool refit : {false, true}) {
        ProbeApp app;
        DesktopOptions options;
        options.maxFrames = 20;
        options.refitDesignOnResize = refit;
        ASSERT_EQ(runWithoutLeakChecks(app, options), 0);
        ASSERT_GT(app.firstFrame.width, 0);
        // The queued resize doubled the window's width.
        EXPECT_EQ(app.lastFrame.width, app.firstFrame.width * 2) << refit;
        if (!refit) {
            EXPECT_EQ(app.lastDesign, Size(720, 1280));
        } else {
            EXPECT_EQ(app.lastDesign.height, 1280); // wider than 9:16: 1280 high
            EXPECT_NEAR(app.lastDesign.width, 1280 * app.lastFrame.width / app.lastFrame.height,
                        0.5f);
        }
    }
}
