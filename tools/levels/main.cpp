// levels: the level tool. Generates, verifies, solves and describes "lv.json".

#include "Generator.h"
#include "LevelFile.h"
#include "Solver.h"
#include "Stats.h"
#include "Verifier.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace lv;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  levels generate --seed N --out FILE [--threads T] [--count C] [--settle]\n"
                 "  levels verify FILE [--threads T] [--stride K]\n"
                 "  levels solve FILE LEVEL\n"
                 "  levels stats FILE [--out DIR] [--threads T]\n"
                 "  levels bfs-count --fifteen --depth N   (N <= 22)\n");
    return 2;
}

// Options after the command: "--name value" pairs and plain arguments.
struct Args {
    std::vector<std::string> plain;
    std::vector<std::pair<std::string, std::string>> named;
    std::vector<std::string> flags;
    const char* get(const char* name) const {
        for (const auto& [k, v] : named)
            if (k == name) return v.c_str();
        return nullptr;
    }
    bool has(const char* flag) const {
        for (const auto& f : flags)
            if (f == flag) return true;
        return false;
    }
};

Args parseArgs(int argc, char** argv, int from) {
    Args a;
    for (int k = from; k < argc; ++k) {
        std::string s = argv[k];
        if (s == "--fifteen" || s == "--settle")
            a.flags.push_back(s);
        else if (s.rfind("--", 0) == 0 && k + 1 < argc)
            a.named.emplace_back(s, argv[++k]);
        else
            a.plain.push_back(s);
    }
    return a;
}

bool toInt(const char* s, long long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return *end == '\0';
}

int threadsOf(const Args& a) {
    long long t = 0;
    if (toInt(a.get("--threads"), t) && t > 0 && t <= 64) return static_cast<int>(t);
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 2 : static_cast<int>(std::min(hw, 8u));
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool loadFile(const std::string& path, LevelFile& file) {
    std::string text;
    if (!readTextFile(path, text)) {
        std::fprintf(stderr, "levels: cannot read %s\n", path.c_str());
        return false;
    }
    file = parseLevels(text);
    return true;
}

int cmdGenerate(const Args& a) {
    long long seed = 0, count = kLevelCount;
    const char* out = a.get("--out");
    if (!toInt(a.get("--seed"), seed) || !out) return usage();
    if (a.get("--count") && (!toInt(a.get("--count"), count) || count < 1 || count > kLevelCount))
        return usage();
    const auto t0 = std::chrono::steady_clock::now();
    GenOptions opt;
    opt.settle = a.has("--settle");
    const GenResult r =
        generateLevels(static_cast<uint64_t>(seed), static_cast<int>(count), threadsOf(a), opt);
    if (static_cast<long long>(r.levels.size()) != count) {
        std::fprintf(stderr, "levels: no level fits slot %zu\n", r.levels.size() + 1);
        return 1;
    }
    std::ofstream f(out, std::ios::binary);
    f << writeLevels(r.levels);
    if (!f) {
        std::fprintf(stderr, "levels: cannot write %s\n", out);
        return 1;
    }
    std::printf("generated %zu levels in %.2f s with %d threads\n", r.levels.size(),
                secondsSince(t0), threadsOf(a));
    return 0;
}

int cmdVerify(const Args& a) {
    if (a.plain.size() != 1) return usage();
    LevelFile file;
    if (!loadFile(a.plain[0], file)) return 1;
    VerifyOptions opt;
    opt.threads = threadsOf(a);
    long long stride = 1;
    if (a.get("--stride") && (!toInt(a.get("--stride"), stride) || stride < 1)) return usage();
    opt.stride = static_cast<int>(stride);
    const auto t0 = std::chrono::steady_clock::now();
    const auto problems = verifyFile(file, opt);
    for (const FileProblem& p : problems)
        std::printf("%s\n", describe(p).c_str());
    std::printf("%s: %zu levels, %zu problems, %.2f s\n", a.plain[0].c_str(), file.levels.size(),
                problems.size(), secondsSince(t0));
    return problems.empty() ? 0 : 1;
}

int cmdSolve(const Args& a) {
    long long n = 0;
    if (a.plain.size() != 2 || !toInt(a.plain[1].c_str(), n)) return usage();
    LevelFile file;
    if (!loadFile(a.plain[0], file)) return 1;
    if (n < 1 || n > static_cast<long long>(file.levels.size()) || !file.readable[n - 1]) {
        std::fprintf(stderr, "levels: no readable level %lld\n", n);
        return 1;
    }
    const Level& lv = file.levels[n - 1];
    const TrackRules rules = levelRules(lv);
    const SolveResult r = solveForward(
        packBoard(lv), rules.fixedBits, [&](uint64_t s) { return rules.isComplete(s); }, 20000000);
    if (!r.solved) {
        std::printf("%s: %s\n", levelName(static_cast<int>(n - 1)).c_str(),
                    r.capped ? "search budget exhausted" : "unsolvable");
        return 1;
    }
    std::printf("%s: optimum %d (%llu boards searched)\n",
                levelName(static_cast<int>(n - 1)).c_str(), r.optimum,
                static_cast<unsigned long long>(r.states));
    static const char* dirName[4] = {"left", "right", "up", "down"};
    for (Slide s : r.moves)
        std::printf("  (%d,%d) %s\n", cellColumn(s.cell), cellRow(s.cell), dirName[s.dir]);
    return 0;
}

int cmdStats(const Args& a) {
    if (a.plain.size() != 1) return usage();
    const std::string dir = a.get("--out") ? a.get("--out") : "docs/levels";
    LevelFile file;
    if (!loadFile(a.plain[0], file)) return 1;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<LevelFigures> figs(file.levels.size());
    std::vector<char> ok(file.levels.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < figs.size(); k = next++)
            ok[k] = file.readable[k] && levelFigures(file.levels[k], figs[k]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threadsOf(a); ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    for (size_t k = 0; k < figs.size(); ++k)
        if (!ok[k]) {
            std::fprintf(stderr, "levels: %s cannot be solved; run verify\n",
                         levelName(static_cast<int>(k)).c_str());
            return 1;
        }
    std::ofstream table(dir + "/levels.md", std::ios::binary),
        plot(dir + "/difficulty.svg", std::ios::binary);
    table << statsTable(figs) << "\n## Worlds\n\n" << worldSummary(figs);
    plot << difficultySvg(figs);
    if (!table || !plot) {
        std::fprintf(stderr, "levels: cannot write into %s\n", dir.c_str());
        return 1;
    }
    std::printf("%s", worldSummary(figs).c_str());
    std::printf("%zu levels in %.2f s with %d threads\n", figs.size(), secondsSince(t0),
                threadsOf(a));
    std::printf("wrote %s/levels.md and %s/difficulty.svg\n", dir.c_str(), dir.c_str());
    return 0;
}

int cmdBfsCount(const Args& a) {
    long long depth = 0;
    // Beyond depth 22 the layers outgrow a desktop's memory (tens of millions of boards).
    if (!a.has("--fifteen") || !toInt(a.get("--depth"), depth) || depth < 0 || depth > 22)
        return usage();
    const auto counts = layerCounts({fifteenSorted()}, 0, static_cast<int>(depth));
    for (size_t d = 0; d < counts.size(); ++d)
        std::printf("%zu %llu\n", d, static_cast<unsigned long long>(counts[d]));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const Args a = parseArgs(argc, argv, 2);
    const std::string cmd = argv[1];
    if (cmd == "generate") return cmdGenerate(a);
    if (cmd == "verify") return cmdVerify(a);
    if (cmd == "solve") return cmdSolve(a);
    if (cmd == "stats") return cmdStats(a);
    if (cmd == "bfs-count") return cmdBfsCount(a);
    return usage();
}
