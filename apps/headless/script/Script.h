#pragma once

#include <string>
#include <string_view>
#include <vector>

// The automation script of the headless runner: one command per line, '#' starts a comment
// line. Parsing is separate from running so that bad input can be tested (and fuzzed) alone:
// the parser never throws and never crashes, it answers with a line number and a message.
namespace script {

enum class Op {
    Down,
    Move,
    Up,
    Tap,
    Drag, // touches at design points
    TapNode,
    DragNode, // touches at the centre of a node found by name path
    Advance,
    Screenshot,
    State,
    Host,
    Clock,
    StoreGet,
    StoreSet,
    StoreClear,
    Expect,
    Resize, // the window's new size in pixels
    Key,    // a key pressed, by name ("left", "ctrl+z")
    Puzzle, // a share code's board opened on the game screen
    Daily,  // a date's puzzle of the day opened on the game screen
};

struct Command {
    Op op = Op::Advance;
    int line = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // points, or DX DY for drag-node
    int steps = 0;                         // drag steps
    int width = 0, height = 0;             // resize, in pixels
    double seconds = 0;                    // advance, clock
    std::string path;                      // node path, file, host call name, store key, pointer
    std::string value;                     // host argument, store value, expected value, share code
};

struct LineResult {
    enum class Kind { Empty, Command, Error } kind = Kind::Empty;
    Command command;
    std::string error; // for Kind::Error
};

// One line, without its line break (a trailing '\r' is allowed).
LineResult parseLine(std::string_view text, int lineNumber);

struct ScriptResult {
    std::vector<Command> commands;
    int errorLine = 0; // 0: no error
    std::string error;
    bool ok() const { return errorLine == 0; }
};

// A whole script; stops at the first bad line.
ScriptResult parseScript(std::string_view text);

// Limits that keep a script from asking for absurd work.
inline constexpr int kMaxDragSteps = 1000;
inline constexpr int kDefaultDragSteps = 10;
inline constexpr double kMaxAdvanceSeconds = 3600;
inline constexpr double kMaxCoordinate = 100000;
inline constexpr size_t kMaxLineLength = 65536;
inline constexpr int kMinWindowSide = 16, kMaxWindowSide = 4096; // as --size takes

} // namespace script
