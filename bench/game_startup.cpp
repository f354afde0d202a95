// Start-up: from process start to the first presented frame of the home screen, beside an
// empty SDL window's time to its first presented frame, measured in the same run (the runs
// take turns). Each child prints a CLOCK_MONOTONIC stamp of its first frame; the time counts
// from just before it is spawned, so loading the program and its libraries is included.
//
//     bench_game_startup [--runs N] [--program PATH-TO-tilewend]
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
    std::printf("first-frame %lld\n", monotonicNs());
    std::fflush(stdout);
}

// The baseline: what SDL alone needs for a window like the game's and one presented frame.
int emptyWindow() {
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
    SDL_RenderPresent(r);
    printStamp();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// Milliseconds from spawning argv to its "first-frame" stamp; negative on failure.
double timeToFirstFrame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int out[2];
    if (pipe(out) != 0) return -1;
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
    if (rc != 0 || at == std::string::npos) return -1;
    const long long stamp = std::atoll(text.c_str() + at + 12);
    return double(stamp - start) / 1e6;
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

int main(int argc, char** argv) {
    int runs = 7;
    std::string self = selfPath();
    std::string program =
        (std::filesystem::path(self).parent_path().parent_path() / "apps/desktop/tilewend")
            .string();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--empty-window")) return emptyWindow();
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (!std::strcmp(argv[i], "--program") && i + 1 < argc)
            program = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_game_startup [--runs N] [--program PATH]\n");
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

    std::vector<double> game, empty;
    for (int k = 0; k < runs; ++k) {
        // A fresh profile every time: the first start a player sees.
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(saves) / "vantor", ec);
        double e = timeToFirstFrame({self, "--empty-window"}, env);
        double g = timeToFirstFrame({program, "--first-frame-stamp", "--no-ads"}, env);
        if (e < 0 || g < 0) {
            std::fprintf(stderr, "bench_game_startup: a run gave no first frame (%s)\n",
                         g < 0 ? program.c_str() : "empty window");
            std::filesystem::remove_all(saves, ec);
            return 1;
        }
        empty.push_back(e);
        game.push_back(g);
    }
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
    std::printf("video driver: %s, %d runs each, medians\n", driver ? driver : "x11 (DISPLAY)",
                runs);
    std::printf("empty SDL window, first frame:   %8.1f ms (min %.1f)\n", median(empty),
                *std::min_element(empty.begin(), empty.end()));
    std::printf("tilewend, first home frame:      %8.1f ms (min %.1f)\n", median(game),
                *std::min_element(game.begin(), game.end()));
    std::printf("start-up cost of the game:       %+8.1f ms (goal: under +30 ms)\n",
                median(game) - median(empty));
    return 0;
}
