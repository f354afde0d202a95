// The desktop program: the platform glue that starts the game in an SDL window.
#include "DesktopHost.h"
#include "Display.h"
#include "FirstFrameStamp.h"
#include "Options.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "game/app/GameApp.h"
#include "game/app/PuzzleOpener.h"
#include "game/core/share/SharedPuzzle.h"
#include "game/services/PuzzleShare.h"

#include <SDL.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    DesktopCommandLine cli;
    std::string error;
    if (!parseCommandLine(argc, argv, cli, error)) {
        std::fprintf(stderr, "tilewend: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (cli.help) {
        std::fputs(commandLineUsage(argv[0]).c_str(), stdout);
        return 0;
    }
    // A code is refused before any window opens, so the message is the program's answer.
    if (!cli.puzzle.empty()) {
        const tw::core::share::SharedPuzzle puzzle = tw::core::share::openCode(cli.puzzle);
        if (!puzzle.ok) {
            std::fprintf(stderr, "tilewend: --puzzle refused: %s\n", puzzle.message.c_str());
            return 2;
        }
        PuzzleOpener::openWhenReady(cli.puzzle);
    }
    if (!displayAvailable(error)) {
        std::fprintf(stderr, "tilewend: %s; the game needs a window to play in\n", error.c_str());
        return 1;
    }
    tw::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TW_ASSETS_DIR) + "/");
    DesktopHost::install(argc, argv); // the host methods the game calls
    // A shared code goes to the clipboard where the system has one, and to the terminal.
    PuzzleShare::setHandler([](const std::string& code) {
        const bool copied = SDL_SetClipboardText(code.c_str()) == 0;
        std::printf("share: %s%s\n", code.c_str(), copied ? " (copied to the clipboard)" : "");
        std::fflush(stdout);
    });
    tilewend_main(nullptr, nullptr);
    tw::Application* app = tw::Application::getInstance();
    if (!app) return 1;
    if (cli.stampFirstFrame) firstframe::install("HomeLayer");
    return tw::runDesktop(*app, cli.desktop);
}
