#pragma once

#include "apps/headless/StateDump.h"
#include "apps/headless/script/Script.h"

#include "engine/base/Types.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace tw {
class HeadlessHost;
}

namespace headless {

// Carries out script commands on a headless host. Input commands deliver the touch and then
// run one frame, as a real platform delivers input before each frame: "tap" is down, frame,
// up, frame; "drag" is down, frame, STEPS x (move, frame), up, frame. The wall clock the game
// reads is pinned and moves forward 1/60 s with every frame.
class Runner {
  public:
    Runner(tw::HeadlessHost& host, std::ostream& out, double wallClockStart);
    ~Runner();

    // False with a message (no line number) when the command failed.
    bool run(const script::Command& command, std::string& error);
    // Runs a script's lines in order, reading and executing one at a time (so standard input
    // can be driven interactively). Returns the exit code: 0, or 1 after printing
    // "<name>:<line>: <message>" to `err`.
    int runStream(std::istream& in, const std::string& name, std::ostream& err);

    void frames(int count);
    // What "puzzle CODE" asks: opens the code's board, or says why it is refused. The game's
    // runner sets it; a scene without the game has none.
    using PuzzleOpen = std::function<bool(const std::string& code, std::string& why)>;
    void setPuzzleOpener(PuzzleOpen open) { _openPuzzle = std::move(open); }
    // What "daily YYYY-MM-DD" asks: plays that date's puzzle, or says why not.
    void setDailyOpener(PuzzleOpen open) { _openDaily = std::move(open); }
    // Draws every frame, as a window would (slower; by default only screenshots draw).
    void setDrawEveryFrame(bool on) { _drawEveryFrame = on; }
    void state(rapidjson::Document& doc) const;
    unsigned frameCount() const { return _clock.frames; }

  private:
    bool touch(script::Op op, double x, double y, std::string& error);
    bool drag(double x1, double y1, double x2, double y2, int steps, std::string& error);
    bool expect(const script::Command& c, std::string& error);
    bool store(const script::Command& c, std::string& error);
    bool writeText(const std::string& path, const std::string& text, std::string& error);
    void resize(int widthPx, int heightPx);

    tw::HeadlessHost& _host;
    std::ostream& _out;
    RunClock _clock;
    double _clockBase; // wall seconds at frame _clockFrame
    unsigned _clockFrame = 0;
    bool _touchDown = false;
    tw::Vec2 _lastTouch; // where a touch in flight was last seen
    bool _drawEveryFrame = false;
    PuzzleOpen _openPuzzle;
    PuzzleOpen _openDaily;
};

// "expect" compares numbers with a small tolerance (positions are floats) and everything
// else exactly; an expected value that is not JSON is compared as a string.
bool jsonMatches(const rapidjson::Value& actual, const rapidjson::Value& expected);

} // namespace headless
