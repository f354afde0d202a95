// The desktop program: the platform glue that starts the game in an SDL window.
#include "DesktopHost.h"
#include "FirstFrameStamp.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "game/app/GameApp.h"

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    tw::DesktopOptions options;
    bool stampFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        // --frames N: quit after N frames (smoke runs in CI).
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            options.maxFrames = unsigned(std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--first-frame-stamp")) stampFirstFrame = true;
    }
    tw::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TW_ASSETS_DIR) + "/");
    DesktopHost::install(argc, argv); // the host methods the game calls
    tilewend_main(nullptr, nullptr);
    tw::Application* app = tw::Application::getInstance();
    if (!app) return 1;
    if (stampFirstFrame) firstframe::install("HomeLayer");
    return tw::runDesktop(*app, options);
}
