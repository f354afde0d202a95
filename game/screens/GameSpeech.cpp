#include "game/screens/GameSpeech.h"

#include "game/services/Announcer.h"

namespace gamespeech {
namespace {
std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string target(int moves) {
    return moves > 0 ? " Target " + counted(moves, "move", "moves") : std::string();
}
} // namespace

std::string levelBegun(int world, int level, int targetMoves, int best) {
    std::string s = "World " + std::to_string(world) + ", level " + std::to_string(level) + ".";
    s += target(targetMoves);
    if (best > 0) s += (targetMoves > 0 ? ", best " : " Best ") + std::to_string(best);
    if (targetMoves > 0 || best > 0) s += ".";
    return s;
}

std::string puzzleBegun(int targetMoves) {
    std::string s = "Shared puzzle.";
    s += target(targetMoves);
    if (targetMoves > 0) s += ".";
    return s;
}

std::string soFar(int count) {
    return counted(count, "move", "moves") + " so far.";
}

std::string moves(int count) {
    return counted(count, "move", "moves");
}

std::string starCollected(int count) {
    return "Star collected, " + std::to_string(count) + " of 3.";
}

std::string completed(bool puzzle, int stars) {
    return std::string(puzzle ? "Puzzle" : "Level") + " complete with " +
           counted(stars, "star", "stars") + ".";
}

void sayMoves(int count) {
    Announcer::get().sayCalmly(kMovesTopic, moves(count));
}

void sayStar(int count) {
    Announcer::get().say(starCollected(count));
}

} // namespace gamespeech
