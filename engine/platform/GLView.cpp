#include "engine/platform/GLView.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace tw {

namespace {
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
} // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

void GLView::setFrameSize(float width, float height) {
    const Size before = _designSize;
    _frameSize = Size(width, height);
    if (_designSize.width <= 0 || _designSize.height <= 0) _designSize = _frameSize;
    updateDesignResolution(); // the fixed-width and fixed-height policies follow the frame
    notifyIfDesignChanged(before);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    const Size before = _designSize;
    _designSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
    notifyIfDesignChanged(before);
}

void GLView::notifyIfDesignChanged(const Size& before) {
    if (_designSize.width == before.width && _designSize.height == before.height) return;
    Director* director = Director::getInstance();
    if (director->getOpenGLView() != this) return;
    director->getEventDispatcher()->dispatchCustomEvent(kEventDesignSizeChanged);
}

void GLView::updateDesignResolution() {
    const float fw = _frameSize.width, fh = _frameSize.height;
    if (fw <= 0 || fh <= 0 || _designSize.width <= 0 || _designSize.height <= 0) {
        _scaleX = _scaleY = 1;
        _viewport = Rect(0, 0, fw, fh);
        return;
    }
    _scaleX = fw / _designSize.width;
    _scaleY = fh / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        _designSize.width = fw / _scaleX;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designSize.height = fh / _scaleY;
        break;
    case ResolutionPolicy::EXACT_FIT:
        break;
    }
    const float vw = _designSize.width * _scaleX, vh = _designSize.height * _scaleY;
    _viewport = Rect((fw - vw) * 0.5f, (fh - vh) * 0.5f, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((_designSize.width - visible.width) * 0.5f,
                    (_designSize.height - visible.height) * 0.5f);
    }
    return Vec2::ZERO;
}

Vec2 GLView::frameToDesign(float px, float py) const {
    const float sx = _scaleX > 0 ? _scaleX : 1, sy = _scaleY > 0 ? _scaleY : 1;
    return Vec2((px - _viewport.getMinX()) / sx, (_viewport.getMaxY() - py) / sy);
}

} // namespace tw
