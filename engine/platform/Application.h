#pragma once

namespace tw {

// The game's application object. The platform calls these on the main thread, except where
// a comment says otherwise.
class Application {
  public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    // Once, after a successful launch, where the platform can overlap it with starting its
    // renderer (the desktop window): on a worker thread, with nothing else touching the
    // engine until it returns. It may build scenes and read files; it draws nothing. Where it
    // is not called, the game does the same work in its first frames.
    virtual void prepareFirstScreen() {}
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace tw
