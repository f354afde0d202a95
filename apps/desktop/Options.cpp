#include "Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool positiveCount(const char* text, unsigned& out) {
    if (!text || !*text || *text == '-') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (errno || *end || v == 0 || v > 0xFFFFFFFFul) return false;
    out = unsigned(v);
    return true;
}

} // namespace

bool parseCommandLine(int argc, char** argv, DesktopCommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            out.help = true;
        } else if (!std::strcmp(arg, "--frames")) {
            if (i + 1 >= argc || !positiveCount(argv[i + 1], out.desktop.maxFrames)) {
                error = "--frames needs a whole number of frames above 0";
                return false;
            }
            ++i;
        } else if (!std::strcmp(arg, "--puzzle")) {
            if (i + 1 >= argc || !*argv[i + 1]) {
                error = "--puzzle needs a share code";
                return false;
            }
            out.puzzle = argv[++i]; // read and certified before the window opens
        } else if (!std::strcmp(arg, "--first-frame-stamp")) {
            out.stampFirstFrame = true;
        } else if (!std::strcmp(arg, "--no-ads")) {
            // The host glue reads this one itself.
        } else {
            error = std::string("unknown option: ") + arg;
            return false;
        }
    }
    return true;
}

std::string commandLineUsage(const char* program) {
    return std::string("Usage: ") + program +
           " [options]\n"
           "Plays Tilewend in a window.\n"
           "\n"
           "  --frames N            quit after N frames (smoke runs)\n"
           "  --first-frame-stamp   print \"first-frame NANOSECONDS\" when the home screen is\n"
           "                        first drawn (start-up benchmark)\n"
           "  --no-ads              show no advertisement cards\n"
           "  --puzzle CODE         open a share code's board on the game screen; a code\n"
           "                        refused (malformed, bad check character, unsolvable...)\n"
           "                        is an error naming its fault\n"
           "  -h, --help            print this and quit\n"
           "\n"
           "Needs a display. Set SDL_VIDEODRIVER=offscreen to run without one on purpose.\n";
}
