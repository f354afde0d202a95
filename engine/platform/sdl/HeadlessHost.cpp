#include "engine/platform/Platform.h"

#include "engine/assets/Image.h"
#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace tw {

struct HeadlessHost::Impl {
    SdlGLView* view = nullptr; // retained

    // The view the Director draws with now: the game may have put its own in place.
    SdlGLView* current() const {
        auto* v = dynamic_cast<SdlGLView*>(Director::getInstance()->getOpenGLView());
        return v ? v : view;
    }
};

HeadlessHost::HeadlessHost(int widthPx, int heightPx) : _impl(std::make_unique<Impl>()) {
    SdlGLView::setHeadlessMode(true);
    _impl->view = SdlGLView::createOffscreen(appIdentity().name, widthPx, heightPx);
    if (!_impl->view) return;
    _impl->view->retain();
    Director* director = Director::getInstance();
    director->setOpenGLView(_impl->view);
    director->setRenderer(_impl->view->getRenderer());
    // The art is drawn at twice the design size.
    director->setContentScaleFactor(2);
}

HeadlessHost::~HeadlessHost() {
    Director* director = Director::getInstance();
    director->reset();
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
    AutoreleasePool::getInstance()->clear();
    if (_impl->view) _impl->view->release();
    SdlGLView::setHeadlessMode(false);
}

bool HeadlessHost::ok() const {
    return _impl->view != nullptr;
}

bool HeadlessHost::launch(Application& app) {
    app.initGLContextAttrs();
    bool launched = app.applicationDidFinishLaunching();
    if (SdlGLView* v = _impl->current()) Director::getInstance()->setRenderer(v->getRenderer());
    return launched;
}

void HeadlessHost::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        ++_frames;
    }
}

void HeadlessHost::touchDown(const Vec2& p) {
    Director::getInstance()->getEventDispatcher()->touchBegan(p);
}
void HeadlessHost::touchMove(const Vec2& p) {
    Director::getInstance()->getEventDispatcher()->touchMoved(p);
}
void HeadlessHost::touchUp(const Vec2& p) {
    Director::getInstance()->getEventDispatcher()->touchEnded(p);
}
void HeadlessHost::touchCancel(const Vec2& p) {
    Director::getInstance()->getEventDispatcher()->touchCancelled(p);
}

void HeadlessHost::resize(int widthPx, int heightPx, const Size& designBase) {
    SdlGLView* v = _impl->current();
    if (!v || !v->resizeOffscreen(widthPx, heightPx)) return;
    Size design = fitDesignToFrame(v->getFrameSize(), designBase);
    v->setDesignResolutionSize(design.width, design.height, v->getResolutionPolicy());
}

bool HeadlessHost::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    SdlGLView* v = _impl->current();
    return v && v->getRenderer()->readPixels(rgba, width, height);
}

bool HeadlessHost::screenshot(const std::string& pngPath) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) return false;
    if (!image::writePng(pngPath, rgba.data(), w, h)) {
        log("HeadlessHost: cannot write %s", pngPath.c_str());
        return false;
    }
    return true;
}

int HeadlessHost::lastFrameDrawCalls() const {
    SdlGLView* v = _impl->current();
    return v ? v->getRenderer()->drawCallsLastFrame() : 0;
}

void HeadlessHost::setBatching(bool on) {
    if (SdlGLView* v = _impl->current()) v->getRenderer()->setBatching(on);
}

GLView* HeadlessHost::getView() const {
    return _impl->current();
}

Renderer* HeadlessHost::getRenderer() const {
    SdlGLView* v = _impl->current();
    return v ? v->getRenderer() : nullptr;
}

} // namespace tw
