#include "LevelFile.h"

#include "game/core/LevelReader.h"

namespace lv {

namespace {

Level toLevel(const tw::core::LevelRecord& record) {
    Level level;
    level.cells = record.board.cells;
    level.pathCells = record.pathCells;
    level.path = record.route;
    level.moves = record.slides;
    return level;
}

std::string fileProblem(const tw::core::LevelFileContents& contents) {
    const std::string what = tw::core::describeFault(contents);
    return contents.fault == tw::core::LevelFileFault::Syntax ? "not valid JSON: " + what : what;
}

} // namespace

// The game's reader, asked for the solution slides too: the tools check and replay them.
LevelFile parseLevels(const std::string& text) {
    LevelFile f;
    const tw::core::LevelFileContents contents = tw::core::readLevels(text, {.readSlides = true});
    if (contents.fault != tw::core::LevelFileFault::None) {
        f.problems.push_back({-1, fileProblem(contents)});
        return f;
    }
    f.levels.reserve(contents.levels.size());
    for (size_t k = 0; k < contents.levels.size(); ++k) {
        const tw::core::LevelSlot& slot = contents.levels[k];
        if (!slot.playable()) f.problems.push_back({static_cast<int>(k), slot.problem});
        f.levels.push_back(slot.playable() ? toLevel(slot.record) : Level{});
        f.readable.push_back(slot.playable());
    }
    return f;
}

bool readTextFile(const std::string& path, std::string& text) {
    tw::core::LevelFileContents fault;
    return tw::core::loadLevelFileBytes(path, text, fault);
}

std::string writeLevels(const std::vector<Level>& levels) {
    std::string out = "[\n";
    auto b = [](bool v) { return v ? "true" : "false"; };
    for (size_t k = 0; k < levels.size(); ++k) {
        const Level& lv = levels[k];
        out += "{\"data\":[";
        for (int i = 0; i < 4; ++i) {
            out += i ? ",[" : "[";
            for (int j = 0; j < 4; ++j) {
                const Cell& c = lv.cells[cellNumber(i, j)];
                if (j) out += ",";
                out += "{\"t\":" + std::to_string(c.kind) + ",\"a\":" + std::to_string(c.opening) +
                       ",\"isFix\":" + b(c.fixed) +
                       ",\"isPathCell\":" + b(lv.pathCells[cellNumber(i, j)]) + "}";
            }
            out += "]";
        }
        out += "],\"path\":[";
        for (size_t s = 0; s < lv.path.size(); ++s) {
            const RouteStep& p = lv.path[s];
            if (s) out += ",";
            out += "{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) +
                   ",\"t\":" + std::to_string(p.kind) + ",\"a\":" + std::to_string(p.opening) + "}";
        }
        out += "],\"moves\":[";
        for (size_t s = 0; s < lv.moves.size(); ++s) {
            const SolutionSlide& m = lv.moves[s];
            if (s) out += ",";
            out += "{\"x\":" + std::to_string(m.x) + ",\"y\":" + std::to_string(m.y) +
                   ",\"d\":" + std::to_string(m.dir) + "}";
        }
        out += k + 1 < levels.size() ? "]},\n" : "]}\n";
    }
    out += "]\n";
    return out;
}

} // namespace lv
