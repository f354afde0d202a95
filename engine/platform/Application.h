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
    // Once, after a successful launch, before the first frame, where the platform has a use
    // for it: the desktop window runs it on a worker while its renderer starts (nothing else
    // touches the engine until it returns), the browser at once so that its first frame
    // shows the first screen. It may build scenes and read files; it draws nothing. Where it
    // is not called (the headless runner), the game does the same work in its first frames.
    virtual void prepareFirstScreen() {}
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace tw
