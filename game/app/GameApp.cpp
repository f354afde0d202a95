#include "game/app/GameApp.h"

#include "engine/assets/Texture2D.h"
#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "game/app/HelloWorld.h"
#include "game/host/HostCallbacks.h"

#include <new>

namespace {
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;
} // namespace

void GameApp::prefetchArt() {
    // The images of the sheets the main scene loads, by their folders: the search folders are
    // only set up later, by the loading scene. Home draws the first two; the others wait for
    // the first frame (in the order the screens after home need them).
    tw::TextureCache* cache = tw::TextureCache::getInstance();
    cache->prefetch({"ui/all_image.png", "ui/backdrop.png"});
    cache->prefetchLater({"ui/all_image_2.png", "guide/GuidePlist.png", "tile/TilePlist.png"});
}

void GameApp::initGLContextAttrs() {
    tw::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    tw::GLView::setGLContextAttrs(attrs);
}

tw::Size GameApp::designSizeForFrame(const tw::Size& frame) {
    return tw::fitDesignToFrame(frame, {kDesignWidth, kDesignHeight});
}

bool GameApp::applicationDidFinishLaunching() {
    tw::Director* director = tw::Director::getInstance();
    tw::GLView* view = director->getOpenGLView();
    if (!view) {
        view = tw::GLView::create("My Game");
        if (!view) {
            tw::log("GameApp: no view could be made\n");
            return false;
        }
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);

    tw::Size frame = view->getFrameSize();
    if (frame.width <= 0 || frame.height <= 0)
        tw::log("GameApp: empty frame %.0f x %.0f, using the base design size\n", frame.width,
                frame.height);
    tw::Size design = designSizeForFrame(frame);
    view->setDesignResolutionSize(design.width, design.height, tw::ResolutionPolicy::SHOW_ALL);

    // Host callbacks queued from other threads are delivered by this thread's frame loop.
    HostCallbacks::bindMainThread();

    tw::Scene* scene = HelloWorld::createScene();
    if (!scene) {
        tw::log("GameApp: the loading scene could not be made\n");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void GameApp::prepareFirstScreen() {
    tw::Scene* loading = tw::Director::getInstance()->getRunningScene();
    if (!loading) return;
    for (tw::Node* child : loading->getChildren())
        if (auto* layer = dynamic_cast<HelloWorld*>(child)) layer->startGame();
}

void GameApp::applicationDidEnterBackground() {
    tw::Director::getInstance()->stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
    tw::Director::getInstance()->startAnimation();
}

tw::AppIdentity GameApp::identity() {
    tw::AppIdentity id;
    id.org = "vantor";
    id.app = "tilewend";
    id.storagePrefix = "tilewend/";
    id.name = "Tilewend";
    return id;
}

extern "C" void tilewend_main(JNIEnv*, jobject) {
    static GameApp* app = nullptr;
    if (app) return;
    // Before anything of the engine names the store's folder, the window or the page.
    tw::setAppIdentity(GameApp::identity());
    tw::logTagged("main", "tilewend_main");
    app = new (std::nothrow) GameApp();
    GameApp::prefetchArt();
}
