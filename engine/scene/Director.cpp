#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace tw {

namespace {
// The game's base design size, used until the platform gives the Director a view.
constexpr Size kDefaultWinSize{720, 1280};
} // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static teardown still reach the scheduler.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()) {}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    _runningScene = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    if (scene == _runningScene) {
        // Back to the scene already showing: an earlier switch this frame is called off.
        if (_nextScene) _nextScene->release();
        _nextScene = nullptr;
        return;
    }
    scene->retain();
    if (_nextScene) _nextScene->release(); // a second replace in one frame wins
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;
    if (_runningScene) {
        Scene* old = _runningScene;
        _runningScene = nullptr;
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old->release();
    }
    _runningScene = next;
    if (next && !next->isRunning()) next->onEnter();
}

void Director::setAnimationInterval(float seconds) {
    if (seconds > 0) _animationInterval = seconds;
}

Size Director::getWinSize() const {
    if (_view) {
        Size design = _view->getDesignResolutionSize();
        if (design.width > 0 && design.height > 0) return design;
        Size frame = _view->getFrameSize();
        if (frame.width > 0 && frame.height > 0) return frame;
    }
    return kDefaultWinSize;
}

Size Director::getVisibleSize() const {
    if (_view && _view->getDesignResolutionSize().width > 0) return _view->getVisibleSize();
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    if (_view && _view->getDesignResolutionSize().width > 0) return _view->getVisibleOrigin();
    return Vec2::ZERO;
}

void Director::mainLoop(float dt) {
    if (!_animating) return;
    _frameRequested = false;
    if (_nextScene) setNextScene();
    _scheduler->update(dt);
    _actionManager->update(dt);
    if (_renderer) drawScene();
    ++_totalFrames;
    AutoreleasePool::getInstance()->clear();
}

float Director::secondsUntilDue() const {
    if (!_animating) return kNeverDue;
    if (_nextScene || _frameRequested || _actionManager->hasSteppingActions()) return 0;
    return _scheduler->secondsUntilDue();
}

void Director::requestFrame() {
    _frameRequested = true;
    if (_wakeHook) _wakeHook();
}

void Director::passSleptTime(float seconds) {
    if (!_animating || !(seconds > 0)) return;
    _scheduler->update(seconds);
}

void Director::drawScene() {
    if (!_renderer) return;
    _renderer->beginFrame(Color4B::BLACK);
    if (_runningScene)
        _runningScene->visit(_renderer, AffineTransform::IDENTITY, 255, Color3B::WHITE);
    _renderer->endFrame();
}

void Director::reset() {
    if (_nextScene) {
        Scene* next = _nextScene;
        _nextScene = nullptr;
        next->release();
    }
    if (_runningScene) {
        Scene* old = _runningScene;
        _runningScene = nullptr;
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old->release();
    }
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    AutoreleasePool::getInstance()->clear();
    _animating = true;
    _endRequested = false;
    _totalFrames = 0;
    _frameRequested = false;
    _reducedMotion = false;
}

} // namespace tw
