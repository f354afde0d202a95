// Solver throughput against the searches a user would write with the standard library, each
// pair measured in the same run and interleaved (project, plain, project, plain, ...) so that
// load on the machine hits both alike; medians are reported. Then the wall time of generating
// and of verifying the whole level file.
//
//   bench_levels_solver [--runs N] [--depth D] [--skip-files]

#include "Generator.h"
#include "LevelFile.h"
#include "Solver.h"
#include "Verifier.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Late levels, where the proofs are largest.
constexpr int kBoards[] = {229, 259, 269, 289, 309, 319, 329, 339, 348, 349};

const lv::LevelFile& levels() {
    static const lv::LevelFile f = [] {
        std::string text;
        lv::readTextFile(TW_ASSETS_DIR "/lv.json", text);
        return lv::parseLevels(text);
    }();
    return f;
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The breadth-first layers as one writes them with the standard library: the packed boards
// and the same slide generator, a std::unordered_set of every board seen, a vector per layer.
std::vector<uint64_t> plainLayerCounts(uint64_t start, int maxDepth) {
    std::vector<uint64_t> counts;
    std::unordered_set<uint64_t> seen{start};
    std::vector<uint64_t> frontier{start}, next;
    for (int d = 0; !frontier.empty(); ++d) {
        counts.push_back(frontier.size());
        if (d == maxDepth) break;
        next.clear();
        for (uint64_t s : frontier)
            lv::forEachSlide(s, 0, [&](uint64_t n, lv::Slide) {
                if (seen.insert(n).second) next.push_back(n);
            });
        frontier.swap(next);
    }
    return counts;
}

// A level proof as one writes it: the same packed boards, slides and path check on each new
// board, the first complete board ends the search.
int plainSolve(uint64_t start, const lv::TrackRules& rules, uint64_t& states) {
    std::unordered_set<uint64_t> seen{start};
    std::vector<uint64_t> frontier{start}, next;
    for (int d = 0; !frontier.empty(); ++d) {
        next.clear();
        for (uint64_t s : frontier) {
            bool done = false;
            lv::forEachSlide(s, rules.fixedBits, [&](uint64_t n, lv::Slide) {
                if (done || !seen.insert(n).second) return;
                done = rules.isComplete(n);
                next.push_back(n);
            });
            if (done) {
                states = seen.size();
                return d + 1;
            }
        }
        frontier.swap(next);
    }
    states = seen.size();
    return -1;
}

int packedSolve(uint64_t start, const lv::TrackRules& rules, uint64_t& states) {
    const auto r = lv::solveForward(
        start, rules.fixedBits, [&](uint64_t s) { return rules.isComplete(s); }, 1u << 26);
    states = r.states;
    return r.optimum;
}

uint64_t sum(const std::vector<uint64_t>& v) {
    uint64_t s = 0;
    for (uint64_t x : v)
        s += x;
    return s;
}

// Runs project and plain alternately; each returns the states it handled. Prints both medians
// in states per second and their ratio.
void compare(const char* what, const char* plainName, int runs,
             const std::function<uint64_t()>& project, const std::function<uint64_t()>& plain) {
    std::vector<double> a, b;
    for (int k = 0; k < runs; ++k) {
        auto t0 = std::chrono::steady_clock::now();
        const double na = static_cast<double>(project());
        a.push_back(na / seconds(t0));
        t0 = std::chrono::steady_clock::now();
        const double nb = static_cast<double>(plain());
        b.push_back(nb / seconds(t0));
    }
    const double ma = median(a), mb = median(b);
    std::printf("%s: project %.3g states/s, plain %s %.3g states/s, ratio %.1fx "
                "(medians of %d interleaved runs; ratios %.1f..%.1fx)\n",
                what, ma, plainName, mb, ma / mb, runs, *std::min_element(a.begin(), a.end()) / mb,
                *std::max_element(a.begin(), a.end()) / mb);
    std::fflush(stdout);
}

// A component graded as one writes it: discovery into a std::unordered_map from board to
// number, then breadth-first backward from the complete boards through the same map.
size_t plainGrade(uint64_t seed, const lv::TrackRules& rules, std::vector<uint8_t>& dist) {
    std::unordered_map<uint64_t, uint32_t> index{{seed, 0}};
    std::vector<uint64_t> boards{seed};
    for (size_t k = 0; k < boards.size(); ++k)
        lv::forEachSlide(boards[k], rules.fixedBits, [&](uint64_t n, lv::Slide) {
            if (index.emplace(n, static_cast<uint32_t>(boards.size())).second) boards.push_back(n);
        });
    dist.assign(boards.size(), 255);
    std::vector<uint32_t> queue;
    for (uint32_t k = 0; k < boards.size(); ++k)
        if (rules.isComplete(boards[k])) dist[k] = 0, queue.push_back(k);
    for (size_t q = 0; q < queue.size(); ++q) {
        const int d = dist[queue[q]];
        lv::forEachSlide(boards[queue[q]], rules.fixedBits, [&](uint64_t n, lv::Slide) {
            const uint32_t j = index.at(n);
            if (dist[j] == 255 && d < 254)
                dist[j] = static_cast<uint8_t>(d + 1), queue.push_back(j);
        });
    }
    return boards.size();
}

// Every fourth level of the last hundred, each graded from its start over its whole component.
bool gradeBenchmark(int runs) {
    static lv::Component comp;
    std::vector<uint8_t> dist;
    auto all = [&](bool project) {
        uint64_t total = 0;
        for (int k = 250; k < lv::kLevelCount; k += 4) {
            const lv::Level& level = levels().levels[k];
            if (project) {
                lv::gradeComponent(lv::packBoard(level), lv::levelRules(level), 1u << 24, comp);
                total += comp.boards.size();
            } else {
                total += plainGrade(lv::packBoard(level), lv::levelRules(level), dist);
            }
        }
        return total;
    };
    for (int k = 250; k < lv::kLevelCount; k += 4) {
        const lv::Level& level = levels().levels[k];
        if (!lv::gradeComponent(lv::packBoard(level), lv::levelRules(level), 1u << 24, comp) ||
            plainGrade(lv::packBoard(level), lv::levelRules(level), dist) != comp.boards.size() ||
            dist != comp.dist) {
            std::printf("grading of level %d differs between the searches\n", k + 1);
            return false;
        }
    }
    compare(
        "component grading, 25 late levels", "unordered_map", runs, [&] { return all(true); },
        [&] { return all(false); });
    return true;
}

bool fifteenBenchmark(int runs, int depth) {
    const uint64_t start = lv::fifteenSorted();
    const auto expect = plainLayerCounts(start, depth);
    if (lv::layerCounts({start}, 0, depth) != expect) {
        std::printf("fifteen puzzle layer counts differ between the searches\n");
        return false;
    }
    std::printf("fifteen puzzle to depth %d: %llu boards\n", depth,
                static_cast<unsigned long long>(sum(expect)));
    char what[64];
    std::snprintf(what, sizeof what, "fifteen puzzle layers, depth %d", depth);
    compare(
        what, "unordered_set", runs, [&] { return sum(lv::layerCounts({start}, 0, depth)); },
        [&] { return sum(plainLayerCounts(start, depth)); });
    return true;
}

bool levelBenchmark(int runs) {
    auto all = [](int (*search)(uint64_t, const lv::TrackRules&, uint64_t&)) {
        uint64_t total = 0;
        for (int k : kBoards) {
            const lv::Level& level = levels().levels[k];
            uint64_t n = 0;
            search(lv::packBoard(level), lv::levelRules(level), n);
            total += n;
        }
        return total;
    };
    // Both searches must agree before their speeds mean anything.
    for (int k : kBoards) {
        const lv::Level& level = levels().levels[k];
        uint64_t a, b;
        if (packedSolve(lv::packBoard(level), lv::levelRules(level), a) !=
            plainSolve(lv::packBoard(level), lv::levelRules(level), b)) {
            std::printf("optimum of level %d differs between the searches\n", k + 1);
            return false;
        }
    }
    compare(
        "level proofs, ten late levels", "unordered_set", runs, [&] { return all(packedSolve); },
        [&] { return all(plainSolve); });
    return true;
}

void fileBenchmark() {
    lv::GenOptions settled; // the way the shipped file is made
    settled.settle = true;
    auto t0 = std::chrono::steady_clock::now();
    const lv::GenResult gen = lv::generateLevels(lv::kShippedSeed, lv::kLevelCount, 2, settled);
    std::printf("generate: %zu levels in %.2f s on 2 threads (settled)\n", gen.levels.size(),
                seconds(t0));
    lv::VerifyOptions opt;
    opt.threads = 2;
    t0 = std::chrono::steady_clock::now();
    const auto problems = lv::verifyFile(levels(), opt);
    std::printf("verify: %zu levels in %.2f s on 2 threads, %zu problems\n", levels().levels.size(),
                seconds(t0), problems.size());
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5, depth = 21;
    bool files = true;
    for (int k = 1; k < argc; ++k) {
        if (!std::strcmp(argv[k], "--runs") && k + 1 < argc)
            runs = std::clamp(std::atoi(argv[++k]), 1, 99);
        else if (!std::strcmp(argv[k], "--depth") && k + 1 < argc)
            depth = std::clamp(std::atoi(argv[++k]), 1, 22);
        else if (!std::strcmp(argv[k], "--skip-files"))
            files = false;
        else {
            std::printf("usage: %s [--runs N] [--depth D] [--skip-files]\n", argv[0]);
            return 2;
        }
    }
    if (levels().levels.size() != static_cast<size_t>(lv::kLevelCount)) {
        std::printf("cannot read %s/lv.json\n", TW_ASSETS_DIR);
        return 1;
    }
    // Level proofs first: the fifteen puzzle leaves a large freed heap behind, which the plain
    // search would then reuse without page faults.
    if (!levelBenchmark(runs) || !gradeBenchmark(runs) || !fifteenBenchmark(runs, depth)) return 1;
    if (files) fileBenchmark();
    return 0;
}
