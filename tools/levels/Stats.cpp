#include "Stats.h"

#include "Solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace lv {

bool levelFigures(const Level& lv, LevelFigures& f) {
    f = LevelFigures{};
    for (const Cell& c : lv.cells) {
        if (c.t == TileNone) {
            ++f.empties;
            continue;
        }
        ++f.tiles;
        f.fixed += c.isFix;
        if (c.t == TileStraight || c.t == TileCurve) (c.isPathCell ? f.track : f.decoys) += 1;
        if (c.t == TileGoal) f.goalFixed = c.isFix;
    }
    bool slid[16] = {};
    std::array<int, 16> origin;
    std::array<Cell, 16> cells = lv.cells;
    for (int c = 0; c < 16; ++c)
        origin[c] = c;
    for (const Move& m : lv.moves) {
        const int from = m.x * 4 + m.y;
        if (!applyMove(cells, m)) return false;
        const int to = from + (m.d == 0 ? -4 : m.d == 1 ? 4 : m.d == 2 ? -1 : 1);
        origin[to] = origin[from];
        slid[origin[to]] = true;
    }
    for (bool b : slid)
        f.moved += b;
    const TrackRules rules = levelRules(lv);
    const uint64_t start = packBoard(lv);
    // Grading the whole component gives the optimum and the optimal first slides together.
    Component comp;
    if (!gradeComponent(start, rules, 20000000, comp)) return false;
    const int d = comp.dist[0];
    if (d == 255) return false;
    f.optimum = d;
    f.firstMoves = comp.optimalFirstMoves(0);
    f.searched = comp.boards.size();
    f.player = playerFigures(comp, rules, start);
    f.fullStars = fullStarShare(f.track, f.track + f.decoys);
    return true;
}

double fullStarShare(int onTrack, int pieces) {
    auto choose3 = [](double n) { return n < 3 ? 0.0 : n * (n - 1) * (n - 2) / 6.0; };
    return pieces < 3 ? 0.0 : choose3(onTrack) / choose3(pieces);
}

namespace {

std::vector<double> ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    for (size_t k = 0; k < v.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]])
            ++j;
        for (size_t k = i; k <= j; ++k)
            r[order[k]] = 0.5 * static_cast<double>(i + j);
        i = j + 1;
    }
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

} // namespace

double rankCorrelationWithPosition(const std::vector<double>& ys) {
    if (ys.size() < 2) return 0;
    const std::vector<double> ry = ranks(ys);
    const double n = static_cast<double>(ys.size()), mean = (n - 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t k = 0; k < ys.size(); ++k) {
        const double dx = static_cast<double>(k) - mean, dy = ry[k] - mean;
        sxy += dx * dy, sxx += dx * dx, syy += dy * dy;
    }
    return syy == 0 ? 0 : sxy / std::sqrt(sxx * syy);
}

std::string worldSummary(const std::vector<LevelFigures>& figs) {
    std::string out;
    char line[512];
    int first = 0;
    for (int w = 0; w < kWorldCount && first < static_cast<int>(figs.size()); ++w) {
        const int end = std::min<int>(first + kWorldSizes[w], static_cast<int>(figs.size()));
        std::vector<double> opt, greedy, random;
        int tiers[4] = {}, fair = 0;
        double stars = 0;
        for (int k = first; k < end; ++k) {
            const LevelFigures& f = figs[k];
            opt.push_back(f.optimum);
            greedy.push_back(f.player.greedy);
            random.push_back(f.player.random);
            ++tiers[std::clamp(f.player.tier, 0, 3)];
            fair += f.decoys == 0;
            stars += f.fullStars;
        }
        const int n = end - first;
        const double opening =
            median(std::vector<double>(greedy.begin(), greedy.begin() + std::min(n, 10)));
        int lastRank = 1;
        for (double g : greedy)
            lastRank += g > greedy.back();
        std::snprintf(line, sizeof line,
                      "world %d: greedy median of the first ten %.0f, the last level is #%d of "
                      "%d by greedy effort\n",
                      w + 1, opening, lastRank, n);
        out += line;
        std::snprintf(line, sizeof line,
                      "world %d: optimum %d/%.1f/%d (min/median/max), greedy median %.0f, "
                      "random median %.0f, rank correlation with position: greedy %.2f, "
                      "random %.2f, optimum %.2f; tiers 0/1/2/3+: %d/%d/%d/%d; "
                      "all stars on the track in %d of %d levels, full-star draws %.0f%%\n",
                      w + 1, static_cast<int>(*std::min_element(opt.begin(), opt.end())),
                      median(opt), static_cast<int>(*std::max_element(opt.begin(), opt.end())),
                      median(greedy), median(random), rankCorrelationWithPosition(greedy),
                      rankCorrelationWithPosition(random), rankCorrelationWithPosition(opt),
                      tiers[0], tiers[1], tiers[2], tiers[3], fair, n, 100.0 * stars / n);
        out += line;
        first = end;
    }
    return out;
}

std::string statsTable(const std::vector<LevelFigures>& figs) {
    std::string out =
        "# Levels of assets/lv.json\n\n"
        "Written by `levels stats`. Optimum: proven shortest number of slides. "
        "Greedy: median slides of a greedy player (a completing slide when there is one, else "
        "the unseen board with the most tiles chained to start and goal; 21 seeded runs). "
        "Random: expected slides of a player sliding at random. Chance: how often random "
        "slides solve the level in the optimum. Legal: legal first slides. Tier: fewest slides "
        "that break chained track on any shortest solution. First: slides that begin a shortest "
        "solution. Moved: tiles the shipped solution slides. Component: boards reachable from "
        "the start. Decoys: straight or curve tiles that the solution's track does not use. "
        "Stars: share of the board's star draws that the shipped solution collects in full.\n\n"
        "| level | world | # | optimum | greedy | random | chance | legal | tier | first | "
        "moved | tiles | empty | fixed | track | decoys | goal | stars | component |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|:---|"
        "---:|---:|\n";
    char line[320];
    for (size_t k = 0; k < figs.size(); ++k) {
        int w, n;
        levelWorld(static_cast<int>(k), w, n);
        const LevelFigures& f = figs[k];
        const PlayerFigures& p = f.player;
        std::snprintf(line, sizeof line,
                      "| %zu | %d | %d | %d | %.0f | %.0f | %.1f%% | %d | %d | %d | %d | %d | %d "
                      "| %d | %d | %d | %s | %.0f%% | %llu |\n",
                      k + 1, w + 1, n, f.optimum, p.greedy, p.random, 100 * p.chance, p.legalFirst,
                      p.tier, f.firstMoves, f.moved, f.tiles, f.empties, f.fixed, f.track, f.decoys,
                      f.goalFixed ? "fixed" : "moves", 100 * f.fullStars,
                      static_cast<unsigned long long>(f.searched));
        out += line;
    }
    return out;
}

namespace {

struct Panel {
    int top, bottom; // pixel rows of the plot area
    double lo, hi;   // value range (log10 when logScale)
    bool logScale;
    double y(double v) const {
        const double t = logScale ? std::log10(std::max(v, 1.0)) : v;
        return bottom - (bottom - top) * (t - lo) / (hi - lo);
    }
};

} // namespace

std::string difficultySvg(const std::vector<LevelFigures>& figs) {
    const int w = 1100, h = 640, left = 56, right = 20;
    int maxOpt = 1;
    double maxEffort = 10;
    for (const LevelFigures& f : figs) {
        maxOpt = std::max(maxOpt, f.optimum);
        maxEffort = std::max(maxEffort, f.player.greedy);
    }
    maxOpt = (maxOpt + 4) / 5 * 5;
    const Panel opt{40, 290, 0, static_cast<double>(maxOpt), false};
    const Panel eff{350, 600, 0, std::ceil(std::log10(maxEffort)), true};
    const double n = std::max<size_t>(figs.size(), 2);
    auto X = [&](double k) { return left + (w - left - right) * k / (n - 1); };
    char buf[320];
    std::string s;
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "font-family=\"sans-serif\" font-size=\"12\">\n",
                  w, h);
    s += buf;
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
         "<text x=\"56\" y=\"28\">Proven optimum (slides) per level; bars: slides that start a "
         "shortest solution</text>\n"
         "<text x=\"56\" y=\"338\">Effort: median slides of the greedy player (blue) and "
         "expected slides of a random player (grey), log scale</text>\n";
    auto grid = [&](const Panel& p, double v, const char* label) {
        std::snprintf(buf, sizeof buf,
                      "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>"
                      "<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\">%s</text>\n",
                      left, p.y(v), w - right, p.y(v), left - 6, p.y(v) + 4, label);
        s += buf;
    };
    for (int v = 0; v <= maxOpt; v += 5)
        grid(opt, v, std::to_string(v).c_str());
    for (int e = 0; e <= static_cast<int>(eff.hi); ++e) {
        const double v = std::pow(10.0, e);
        grid(eff, v,
             e < 3 ? std::to_string(static_cast<int>(v)).c_str()
                   : ("1e" + std::to_string(e)).c_str());
    }
    int first = 0;
    for (int world = 0; world < kWorldCount && first < static_cast<int>(figs.size()); ++world) {
        std::snprintf(buf, sizeof buf,
                      "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#999\"/>"
                      "<text x=\"%.1f\" y=\"%d\">world %d</text>\n",
                      X(first), opt.top, X(first), eff.bottom, X(first) + 4, eff.bottom + 16,
                      world + 1);
        s += buf;
        first += kWorldSizes[world];
    }
    for (size_t k = 0; k < figs.size(); ++k) {
        std::snprintf(
            buf, sizeof buf,
            "<rect x=\"%.1f\" y=\"%.1f\" width=\"2\" height=\"%.1f\" fill=\"#f0a040\"/>\n",
            X(k) - 1, opt.y(figs[k].firstMoves), opt.y(0) - opt.y(figs[k].firstMoves));
        s += buf;
    }
    auto line = [&](const Panel& p, const char* colour, double (*value)(const LevelFigures&)) {
        s += std::string("<polyline fill=\"none\" stroke=\"") + colour +
             "\" stroke-width=\"1.5\" points=\"";
        for (size_t k = 0; k < figs.size(); ++k) {
            std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(k), p.y(value(figs[k])));
            s += buf;
        }
        s += "\"/>\n";
    };
    line(opt, "#2060c0", [](const LevelFigures& f) { return static_cast<double>(f.optimum); });
    line(eff, "#aaaaaa", [](const LevelFigures& f) { return f.player.random; });
    line(eff, "#2060c0", [](const LevelFigures& f) { return f.player.greedy; });
    s += "</svg>\n";
    return s;
}

} // namespace lv
