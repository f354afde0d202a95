#include "Stats.h"

#include "Solver.h"
#include "Variety.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace lv {

bool levelFigures(const Level& lv, LevelFigures& f) {
    f = LevelFigures{};
    for (int k = 0; k < kCellCount; ++k) {
        const Cell& c = lv.cells[k];
        if (c.kind == TileNone) {
            ++f.empties;
            continue;
        }
        ++f.tiles;
        f.fixed += c.fixed;
        if (c.kind == TileStraight || c.kind == TileCurve)
            (lv.pathCells[k] ? f.track : f.decoys) += 1;
        if (c.kind == TileGoal) f.goalFixed = c.fixed;
    }
    bool slid[16] = {};
    std::array<int, 16> origin;
    std::array<Cell, kCellCount> cells = lv.cells;
    for (int c = 0; c < 16; ++c)
        origin[c] = c;
    for (const SolutionSlide& m : lv.moves) {
        const int from = cellNumber(m.x, m.y);
        if (!applyMove(cells, m)) return false;
        const int to = tw::core::step(from, EnumDirection(m.dir));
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
    if (!starFairness(lv, comp, buildGraph(comp, rules), rules, 0, f.stars)) return false;
    f.routePieces = routePieces(lv);
    for (const Cell& c : lv.cells)
        f.fixedTrack += c.fixed && (c.kind == TileStraight || c.kind == TileCurve);
    LevelKeys keys;
    if (!levelKeys(lv, keys)) return false;
    f.cellsKey = keys.cells;
    f.solutionKey = keys.solution;
    return true;
}

std::vector<int> bandOutliers(const std::vector<double>& ys, const std::vector<bool>& mayRise) {
    std::vector<int> out;
    const int n = static_cast<int>(ys.size());
    for (int k = 0; k < n; ++k) {
        std::vector<double> around;
        for (int j = std::max(0, k - 4); j <= std::min(n - 1, k + 4); ++j)
            if (j != k) around.push_back(ys[j]);
        if (around.empty()) continue;
        std::sort(around.begin(), around.end());
        const size_t m = around.size() / 2;
        const double med = around.size() % 2 ? around[m] : 0.5 * (around[m - 1] + around[m]);
        const bool low = ys[k]<med / 3, high = ys[k]> med * 3;
        if (low || (high && !(k < static_cast<int>(mayRise.size()) && mayRise[k])))
            out.push_back(k);
    }
    return out;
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

namespace {

double effortOf(const LevelFigures& f, int kind) {
    return kind < kPlayerKinds ? f.player.effort[kind] : f.player.random;
}

// The figures a designer reads per world: every player's curve, the stars, the variety.
std::string designSummary(const std::vector<LevelFigures>& figs);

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

namespace {

struct WorldSpan {
    int first, end;
};

std::vector<WorldSpan> worldSpans(size_t n) {
    std::vector<WorldSpan> out;
    int first = 0;
    for (int w = 0; w < kWorldCount && first < static_cast<int>(n); ++w) {
        const int end = std::min<int>(first + kWorldSizes[w], static_cast<int>(n));
        out.push_back({first, end});
        first = end;
    }
    return out;
}

std::string designSummary(const std::vector<LevelFigures>& figs) {
    std::string out = "\nPlayers (median slides, rank correlation with place, levels outside "
                      "1/3..3x of the median of 4 neighbours each side):\n";
    char line[640];
    const auto spans = worldSpans(figs.size());
    for (int kind = 0; kind <= kPlayerKinds; ++kind) {
        const char* name = kind < kPlayerKinds ? playerName(kind) : "random";
        std::string medians;
        double prev = -1;
        bool rising = true;
        for (size_t w = 0; w < spans.size(); ++w) {
            std::vector<double> ys;
            std::vector<bool> mayRise;
            for (int k = spans[w].first; k < spans[w].end; ++k) {
                ys.push_back(effortOf(figs[k], kind));
                mayRise.push_back(k < 10 || k + 1 == spans[w].end);
            }
            const std::vector<int> outside = bandOutliers(ys, mayRise);
            std::string list;
            for (size_t j = 0; j < outside.size() && j < 12; ++j)
                list += (j ? " " : "") + std::to_string(spans[w].first + outside[j] + 1);
            if (outside.size() > 12) list += " ...";
            const double med = median(ys);
            rising = rising && med > prev;
            prev = med;
            medians += (w ? " / " : "") + std::to_string(static_cast<long long>(std::lround(med)));
            std::snprintf(line, sizeof line,
                          "world %zu %-8s median %7.0f  rank %5.2f  outside %2zu%s%s%s\n", w + 1,
                          name, med, rankCorrelationWithPosition(ys), outside.size(),
                          list.empty() ? "" : " (", list.c_str(), list.empty() ? "" : ")");
            out += line;
        }
        std::snprintf(line, sizeof line, "%-8s world medians %s: %s\n", name, medians.c_str(),
                      rising ? "rising" : "NOT rising");
        out += line;
    }
    out += "\nStars (draws of 3 stars on straight and curve tiles that some solution collects "
           "in full, tiles tracked as they slide), route, variety and ideas:\n";
    std::map<std::string, int> cellUses;
    std::map<std::string, int> solutionUses;
    for (const LevelFigures& f : figs) {
        ++cellUses[f.cellsKey];
        ++solutionUses[f.solutionKey];
    }
    for (size_t w = 0; w < spans.size(); ++w) {
        double sum = 0, worst = 2;
        int worstAt = 0, every = 0, shortRoute = 0, decoy = 0, fixedTrack = 0, loose = 0,
            either = 0, breaking = 0, repeats = 0, overUsed = 0;
        int tiers[4] = {};
        std::map<std::string, int> inWorld;
        const int n = spans[w].end - spans[w].first;
        for (int k = spans[w].first; k < spans[w].end; ++k) {
            const LevelFigures& f = figs[k];
            const double share = f.stars.share();
            sum += share;
            if (share < worst) worst = share, worstAt = k;
            every += f.stars.winnable == f.stars.draws;
            shortRoute += f.routePieces < 3;
            decoy += f.decoys > 0;
            fixedTrack += f.fixedTrack > 0;
            either += f.decoys > 0 || f.fixedTrack > 0;
            loose += !f.goalFixed;
            breaking += f.player.tier >= 1;
            ++tiers[std::clamp(f.player.tier, 0, 3)];
            repeats += ++inWorld[f.cellsKey] > 1;
            overUsed += cellUses[f.cellsKey] > 3;
        }
        auto pct = [&](int c) { return 100.0 * c / n; };
        std::snprintf(line, sizeof line,
                      "world %zu stars: mean %.1f%%, worst %.1f%% (level %d), every draw in %d of "
                      "%d; stored routes under 3 pieces: %d\n",
                      w + 1, 100 * sum / n, 100 * worst, worstAt + 1, every, n, shortRoute);
        out += line;
        std::snprintf(line, sizeof line,
                      "world %zu ideas: decoy %.0f%%, fixed track %.0f%%, decoy or fixed track "
                      "%.0f%%, movable goal %.0f%%, every shortest solution breaks track %.0f%%; "
                      "tiers 0/1/2/3+ %.0f/%.0f/%.0f/%.0f%%\n",
                      w + 1, pct(decoy), pct(fixedTrack), pct(either), pct(loose), pct(breaking),
                      pct(tiers[0]), pct(tiers[1]), pct(tiers[2]), pct(tiers[3]));
        out += line;
        std::snprintf(line, sizeof line,
                      "world %zu routes: %zu distinct cell sets, %d levels repeat one inside the "
                      "world, %d levels use one that appears more than 3 times in the file\n",
                      w + 1, inWorld.size(), repeats, overUsed);
        out += line;
    }
    int sameSolution = 0, maxUses = 0;
    for (const auto& [key, uses] : solutionUses)
        sameSolution += uses > 1 ? uses : 0;
    for (const auto& [key, uses] : cellUses)
        maxUses = std::max(maxUses, uses);
    std::snprintf(line, sizeof line,
                  "file routes: %zu distinct cell sets of %zu levels, the most used %d times; "
                  "levels sharing a solution up to symmetry: %d\n",
                  cellUses.size(), figs.size(), maxUses, sameSolution);
    out += line;
    return out;
}

} // namespace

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
    return out + designSummary(figs);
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
        "Stars: share of the board's star draws that the shipped solution collects in full. "
        "Plan 1/2/3: median slides of planners looking 1, 2 and 3 slides ahead for progress "
        "(chained track, less the gap between the chains' ends). Explorer: median slides of a "
        "player wandering at random without undoing its last slide. Winnable: share of the star "
        "draws that some solution collects in full (tiles tracked). Route: track pieces on the "
        "stored route.\n\n"
        "| level | world | # | optimum | greedy | random | chance | legal | tier | first | "
        "moved | tiles | empty | fixed | track | decoys | goal | stars | component | plan 1 | "
        "plan 2 | plan 3 | explorer | winnable | route |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|:---|"
        "---:|---:|---:|---:|---:|---:|---:|---:|\n";
    char line[480];
    for (size_t k = 0; k < figs.size(); ++k) {
        int w, n;
        levelWorld(static_cast<int>(k), w, n);
        const LevelFigures& f = figs[k];
        const PlayerFigures& p = f.player;
        std::snprintf(
            line, sizeof line,
            "| %zu | %d | %d | %d | %.0f | %.0f | %.1f%% | %d | %d | %d | %d | %d | %d "
            "| %d | %d | %d | %s | %.0f%% | %llu | %.0f | %.0f | %.0f | %.0f | %.1f%% | %d |\n",
            k + 1, w + 1, n, f.optimum, p.greedy, p.random, 100 * p.chance, p.legalFirst, p.tier,
            f.firstMoves, f.moved, f.tiles, f.empties, f.fixed, f.track, f.decoys,
            f.goalFixed ? "fixed" : "moves", 100 * f.fullStars,
            static_cast<unsigned long long>(f.searched), p.effort[PlayerPlan1],
            p.effort[PlayerPlan2], p.effort[PlayerPlan3], p.effort[PlayerExplorer],
            100 * f.stars.share(), f.routePieces);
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
