#pragma once

#include "engine/base/AppIdentity.h"
#include "engine/base/Types.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/Application.h"

// The application object: surface attributes, frame rate, design resolution, loading scene.
class GameApp : public tw::Application {
  public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The loading scene's initialisation, done before the first frame.
    void prepareFirstScreen() override;

    // The design size for a frame of the given pixels: the window's own aspect ratio, scaled
    // so that 720 x 1280 fits inside.
    static tw::Size designSizeForFrame(const tw::Size& frame);

    // Starts decoding the sprite sheets on worker threads. Decoding them is most of the time
    // to the first frame, so the start hook begins it before the window is even made.
    static void prefetchArt();

    // The store folder (vantor/tilewend), the browser's storage prefix and the name shown in
    // windows and messages; the start hook hands it to the engine.
    static tw::AppIdentity identity();
};

// The native start hook. The platform glue calls it once at process start, before anything
// else of the game runs; it hands the game's identity to the engine, logs under the tag
// "main" and creates the one GameApp, which the
// engine then reaches through tw::Application::getInstance(). Later calls do nothing.
extern "C" void tilewend_main(JNIEnv* env, jobject activity);
