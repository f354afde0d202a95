// tilewend-headless: runs the game (or, without it, a small test scene) offscreen with a
// virtual clock, driven by an automation script. See README.md, "Automation script".
#include "apps/headless/HeadlessClock.h"
#include "apps/headless/HostMethods.h"
#include "apps/headless/Runner.h"
#include "apps/headless/TestScene.h"
#include "apps/headless/script/LineReader.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/jni/HostCallRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#if __has_include("game/app/GameApp.h")
#include "game/app/GameApp.h"
#include "game/app/PuzzleOpener.h"
#include "game/host/HostCallbacks.h"
#include "game/services/Haptics.h"
#define TW_HEADLESS_HAS_GAME 1
#else
#define TW_HEADLESS_HAS_GAME 0
#endif

namespace {

struct Options {
    std::string script; // "" none, "-" standard input
    bool testScene = !TW_HEADLESS_HAS_GAME;
    int width = 720, height = 1280;
    std::string assets = TW_ASSETS_DIR;
    std::string store;         // "" a fresh temporary folder
    double clock = 1767225600; // 2026-01-01 00:00:00 UTC, so runs repeat exactly
    long frames = 0;           // run before the script (--frames N, --seconds S)
    bool drawEveryFrame = false;
    bool pinSeeds = false; // --seed N: the same boards (star places) on every run
    bool vibrate = false;  // --vibrate: play a device that can vibrate (pulses are counted anyway)
    uint32_t seed = 0;
};

const char* kUsage =
    "usage: tilewend-headless [--script FILE|-] [--test-scene] [--size WxH] [--assets DIR]\n"
    "                         [--store DIR] [--clock SECONDS] [--frames N | --seconds S]\n"
    "                         [--draw-every-frame] [--seed N] [--vibrate]\n";

bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0' || a < 16 || b < 16 || a > 4096 || b > 4096) return false;
    w = int(a), h = int(b);
    return true;
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--script" && value(o.script)) continue;
        if (a == "--draw-every-frame") {
            o.drawEveryFrame = true;
            continue;
        }
        if (a == "--vibrate") {
            o.vibrate = true;
            continue;
        }
        if (a == "--test-scene") {
            o.testScene = true;
            continue;
        }
        if (a == "--size" && value(v) && parseSize(v, o.width, o.height)) continue;
        if (a == "--assets" && value(o.assets)) continue;
        if (a == "--store" && value(o.store)) continue;
        if (a == "--frames" && value(v)) {
            char* end = nullptr;
            o.frames = std::strtol(v.c_str(), &end, 10);
            if (*end == '\0' && o.frames >= 0 && o.frames <= 100000000) continue;
        }
        if (a == "--seconds" && value(v)) {
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (*end == '\0' && s >= 0 && s <= 1e6) {
                o.frames = tw::HeadlessClock::framesFor(s);
                continue;
            }
        }
        if (a == "--seed" && value(v)) {
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (!v.empty() && v[0] != '-' && *end == '\0' && n <= UINT32_MAX) {
                o.pinSeeds = true;
                o.seed = uint32_t(n);
                continue;
            }
        }
        if (a == "--clock" && value(v)) {
            char* end = nullptr;
            o.clock = std::strtod(v.c_str(), &end);
            if (*end == '\0' && o.clock >= 0 && o.clock < 4e12) continue;
        }
        std::cerr << "tilewend-headless: bad argument '" << a << "'\n" << kUsage;
        return false;
    }
    return true;
}

// A store folder of our own for this run, removed at the end unless the caller gave one.
class StoreFolder {
  public:
    explicit StoreFolder(const std::string& given) {
        if (!given.empty()) {
            _path = given;
        } else {
            std::string tmpl =
                (std::filesystem::temp_directory_path() / "tilewend-XXXXXX").string();
            if (mkdtemp(tmpl.data())) {
                _path = tmpl;
                _owned = true;
            }
        }
    }
    ~StoreFolder() {
        tw::UserDefault::destroyInstance();
        std::error_code ec;
        if (_owned) std::filesystem::remove_all(_path, ec);
    }
    const std::string& path() const { return _path; }

  private:
    std::string _path;
    bool _owned = false;
};

// A folder opens as a stream on Linux and only fails (by throwing) when read, so it is refused
// up front, as a file that cannot be opened is.
bool openScript(const std::string& path, std::ifstream& in) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    in.open(path, std::ios::binary);
    return bool(in);
}

// A script file is read one line at a time, as standard input is, so its size costs no memory.
// A plain file is checked whole first, so a typo at the end costs no run, then read again to
// run; a pipe or a device cannot be read twice and runs as it is read.
int runScriptFile(headless::Runner& runner, const std::string& path) {
    std::ifstream in;
    if (!openScript(path, in)) {
        std::cerr << "tilewend-headless: cannot read " << path << "\n";
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        const script::ScriptResult checked = script::checkScript(in);
        if (in.bad()) {
            std::cerr << "tilewend-headless: cannot read " << path << "\n";
            return 2;
        }
        if (!checked.ok()) {
            std::cerr << path << ":" << checked.errorLine << ": " << checked.error << "\n";
            return 1;
        }
        in.clear();
        in.seekg(0);
    }
    return runner.runStream(in, path, std::cerr);
}

std::unique_ptr<tw::Application> startApp(bool testScene) {
#if TW_HEADLESS_HAS_GAME
    if (!testScene) {
        tw::HostCallRegistry::add("closeVideo", [](const std::string& arg) {
            if (!arg.empty()) return false;
            Java_com_vantor_tilewend_AppActivity_closeVideo(tw::JniHelper::getEnv(), nullptr);
            return true;
        });
        tw::HostCallRegistry::add("paypResult", [](const std::string& arg) {
            char* end = nullptr;
            long v = std::strtol(arg.c_str(), &end, 10);
            if (arg.empty() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
            Java_com_vantor_tilewend_AppActivity_paypResult(tw::JniHelper::getEnv(), nullptr,
                                                            jint(v));
            return true;
        });
        tilewend_main(tw::JniHelper::getEnv(), nullptr);
        return nullptr; // the game keeps its own application object
    }
#endif
    (void)testScene;
    return std::make_unique<headless::TestSceneApp>();
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parseOptions(argc, argv, opt)) return 2;

    if (opt.pinSeeds) tw::pinSeeds(opt.seed);
#if TW_HEADLESS_HAS_GAME
    if (opt.vibrate) tw::Haptics::setPlatform({nullptr, [](tw::HapticKind) {}});
#endif
#if TW_HEADLESS_HAS_GAME
    // The game's name for the offscreen window too, made before the game's start hook runs.
    if (!opt.testScene) tw::setAppIdentity(GameApp::identity());
#endif
    StoreFolder store(opt.store);
    tw::FileUtils* files = tw::FileUtils::getInstance();
    // Files resolved once are looked up again by their resolved name, which only an absolute
    // root keeps stable; a folder given relative to the working folder is made absolute.
    std::error_code ec;
    std::string root = std::filesystem::absolute(opt.assets, ec).lexically_normal().string();
    if (ec) root = opt.assets;
    if (!root.empty() && root.back() != '/') root += '/';
    files->setDefaultResourceRootPath(root);
    if (!store.path().empty()) files->setWritablePath(store.path() + "/");
    tw::AudioPlayer::getInstance()->setSilent(true);
    headless::HostMethods::install();

    tw::HeadlessHost host(opt.width, opt.height);
    if (!host.ok()) {
        std::cerr << "tilewend-headless: no offscreen surface could be made\n";
        return 1;
    }
    headless::Runner runner(host, std::cout, opt.clock);
    runner.setDrawEveryFrame(opt.drawEveryFrame);
#if TW_HEADLESS_HAS_GAME
    if (!opt.testScene)
        runner.setPuzzleOpener([](const std::string& code, std::string& why) {
            return PuzzleOpener::open(code, &why);
        });
    if (!opt.testScene)
        runner.setDailyOpener([](const std::string& date, std::string& why) {
            return PuzzleOpener::openDaily(date, &why);
        });
#endif
    std::unique_ptr<tw::Application> own = startApp(opt.testScene);
    tw::Application* app = own ? own.get() : tw::Application::getInstance();
    if (!app || !host.launch(*app)) {
        std::cerr << "tilewend-headless: the application did not launch\n";
        return 1;
    }

    // The system's wish for less motion, named as the desktop game reads it.
    if (const char* reduced = std::getenv("TILEWEND_REDUCED_MOTION"))
        tw::Director::getInstance()->setReducedMotion(reduced[0] != '\0' && reduced[0] != '0');
    runner.frames(int(opt.frames));
    if (opt.script.empty()) {
        std::printf("tilewend-headless: %u frames, %.3f s virtual time\n", runner.frameCount(),
                    runner.frameCount() / 60.0);
        return 0;
    }
    if (opt.script == "-") return runner.runStream(std::cin, "<stdin>", std::cerr);
    return runScriptFile(runner, opt.script);
}
