// Start-up: from process start to the first presented frame of the home screen, beside an
// empty SDL window's time to its first presented frame and a window that draws one textured
// quad (a 256 x 256 texture made, uploaded and drawn), measured in the same run (the runs
// take turns). Each child prints a CLOCK_MONOTONIC stamp of its first frame and the CPU time
// of all its threads until then; the time counts from just before it is spawned, so loading
// the program and its libraries is included.
//
//     bench_game_startup [--runs N] [--program PATH-TO-tilewend] [--other PATH]
//
// --other measures a second build of the game in the same turns (main before a change).
//
// Under Xvfb (DISPLAY set) both open real X windows; otherwise SDL's offscreen driver is used.
// The game runs with a fresh save folder of its own and without ad cards.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void printStamp() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("first-frame %lld cpu %lld\n", monotonicNs(),
                (long long)cpu.tv_sec * 1000000000LL + cpu.tv_nsec);
    std::fflush(stdout);
}

// The baselines: what SDL alone needs for a window like the game's and one presented frame,
// empty or with one textured quad over it.
int emptyWindow(bool quad) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450,
                                     800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (w && !r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (quad) {
        // A small picture made here (no file, no decoding): the least a textured window does.
        constexpr int kW = 256, kH = 256;
        std::vector<uint8_t> px(size_t(kW) * kH * 4);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = uint8_t(i * 2654435761u >> 24);
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
        if (!t || SDL_UpdateTexture(t, nullptr, px.data(), kW * 4) != 0) return 1;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(r, t, nullptr, nullptr);
    }
    SDL_RenderPresent(r);
    printStamp();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

struct Start {
    double ms = -1;    // from spawning to the first frame; negative on failure
    double cpuMs = -1; // the child's CPU time until then, all threads
};

// From spawning argv to its "first-frame" stamp.
Start timeToFirstFrame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const long long start = monotonicNs();
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string text;
    char buf[512];
    ssize_t n;
    while (rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    const size_t at = text.find("first-frame ");
    if (rc != 0 || at == std::string::npos) return {};
    const long long stamp = std::atoll(text.c_str() + at + 12);
    const size_t cpuAt = text.find(" cpu ", at);
    Start got;
    got.ms = double(stamp - start) / 1e6;
    if (cpuAt != std::string::npos) got.cpuMs = double(std::atoll(text.c_str() + cpuAt + 5)) / 1e6;
    return got;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string selfPath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

} // namespace

void report(const char* what, const std::vector<Start>& runs, const std::vector<Start>* base,
            const std::vector<Start>* quad) {
    std::vector<double> ms, cpu;
    for (const Start& r : runs)
        ms.push_back(r.ms), cpu.push_back(r.cpuMs);
    std::printf("%-34s %7.1f ms (min %6.1f)   CPU %7.1f ms", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), median(cpu));
    if (base) {
        std::vector<double> b;
        for (const Start& r : *base)
            b.push_back(r.ms);
        std::printf("   %+6.1f ms over the empty window", median(ms) - median(b));
    }
    if (quad) {
        std::vector<double> q;
        for (const Start& r : *quad)
            q.push_back(r.cpuMs);
        std::printf(", CPU %.2fx the textured quad's", median(cpu) / median(q));
    }
    std::printf("\n");
}

int main(int argc, char** argv) {
    int runs = 7;
    std::string self = selfPath();
    std::string program =
        (std::filesystem::path(self).parent_path().parent_path() / "apps/desktop/tilewend")
            .string();
    std::string other;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--empty-window")) return emptyWindow(false);
        if (!std::strcmp(argv[i], "--textured-quad")) return emptyWindow(true);
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (!std::strcmp(argv[i], "--program") && i + 1 < argc)
            program = argv[++i];
        else if (!std::strcmp(argv[i], "--other") && i + 1 < argc)
            other = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: bench_game_startup [--runs N] [--program PATH] [--other PATH]\n");
            return 2;
        }
    }

    std::string saves =
        (std::filesystem::temp_directory_path() / "tilewend-startup-XXXXXX").string();
    if (!mkdtemp(saves.data())) return 1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14)) env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + saves);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver && !std::getenv("DISPLAY"))
        env.emplace_back("SDL_VIDEODRIVER=offscreen"), driver = "offscreen";
    if (!std::getenv("SDL_AUDIODRIVER")) env.emplace_back("SDL_AUDIODRIVER=dummy");

    struct Kind {
        const char* what;
        std::vector<std::string> args;
        std::vector<Start> runs;
    };
    std::vector<Kind> kinds = {
        {"empty SDL window, first frame:", {self, "--empty-window"}, {}},
        {"one textured quad, first frame:", {self, "--textured-quad"}, {}},
        {"tilewend, first home frame:", {program, "--first-frame-stamp", "--no-ads"}, {}},
    };
    if (!other.empty())
        kinds.push_back(
            {"other build, first home frame:", {other, "--first-frame-stamp", "--no-ads"}, {}});
    for (int k = 0; k < runs; ++k) {
        for (Kind& kind : kinds) {
            // A fresh profile every time: the first start a player sees.
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::path(saves) / "vantor", ec);
            const Start got = timeToFirstFrame(kind.args, env);
            if (got.ms < 0 || got.cpuMs < 0) {
                std::fprintf(stderr, "bench_game_startup: a run gave no first frame (%s)\n",
                             kind.args[0].c_str());
                std::filesystem::remove_all(saves, ec);
                return 1;
            }
            kind.runs.push_back(got);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
    std::printf("video driver: %s, %d runs each in turns, medians\n",
                driver ? driver : "x11 (DISPLAY)", runs);
    for (size_t k = 0; k < kinds.size(); ++k)
        report(kinds[k].what, kinds[k].runs, k >= 1 ? &kinds[0].runs : nullptr,
               k >= 2 ? &kinds[1].runs : nullptr);
    std::printf(
        "goals: under +30 ms over the empty window, CPU at most 1.5x the textured quad's\n");
    return 0;
}
