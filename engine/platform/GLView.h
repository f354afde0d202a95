#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>

namespace tw {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

enum class ResolutionPolicy {
    EXACT_FIT = 0,
    NO_BORDER = 1,
    SHOW_ALL = 2,
    FIXED_HEIGHT = 3,
    FIXED_WIDTH = 4
};

// The window (or canvas, or offscreen surface) and the mapping between its pixels and the
// design resolution. The maths lives here; platforms subclass it for the real surface.
class GLView : public Ref {
  public:
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    // Made by the platform when the engine has no view yet (the fallback path).
    static GLView* create(const std::string& title);

    // Frame size: the surface in device pixels.
    virtual void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The design area inside the frame, in pixels (origin top-left of the frame).
    Rect getViewportRect() const { return _viewport; }
    // Frame pixels (origin top-left, y down) -> design units (origin lower-left, y up).
    Vec2 frameToDesign(float px, float py) const;

    virtual const std::string& getTitle() const { return _title; }
    virtual bool isOpen() const { return true; }

  protected:
    void updateDesignResolution();
    // Tells the running game when the design size moved (kEventDesignSizeChanged), but only
    // for the Director's own view: other views (tests, tools) change nothing on screen.
    void notifyIfDesignChanged(const Size& before);
    std::string _title;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport;
};

} // namespace tw
