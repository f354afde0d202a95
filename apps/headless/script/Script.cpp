#include "apps/headless/script/Script.h"

#include "engine/events/Keyboard.h"

#include <rapidjson/pointer.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace script {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits off whitespace-separated words; `rest(i)` gives the raw remainder from word i.
class Words {
  public:
    explicit Words(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && isSpace(s[i]))
                ++i;
            if (i >= s.size()) break;
            size_t start = i;
            while (i < s.size() && !isSpace(s[i]))
                ++i;
            _words.push_back(s.substr(start, i - start));
            _starts.push_back(start);
        }
        _text = s;
    }
    size_t size() const { return _words.size(); }
    std::string_view operator[](size_t i) const { return _words[i]; }
    // Everything from word i to the end of the line, trailing blanks removed.
    std::string_view rest(size_t i) const {
        if (i >= _words.size()) return {};
        std::string_view r = _text.substr(_starts[i]);
        while (!r.empty() && isSpace(r.back()))
            r.remove_suffix(1);
        return r;
    }

  private:
    std::string_view _text;
    std::vector<std::string_view> _words;
    std::vector<size_t> _starts;
};

bool parseNumber(std::string_view w, double& out) {
    if (w.empty() || w.size() > 64) return false;
    std::string s(w);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
    // strtod also reads hex floats and "infinity"; a script number is plain decimal.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return false;
    out = v;
    return true;
}

bool parseInt(std::string_view w, int lo, int hi, int& out) {
    if (w.empty() || w.size() > 10) return false;
    long v = 0;
    size_t i = 0;
    bool negative = w[0] == '-';
    if (negative || w[0] == '+') i = 1;
    if (i >= w.size()) return false;
    for (; i < w.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(w[i]))) return false;
        v = v * 10 + (w[i] - '0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
}

struct Parser {
    const Words& words;
    LineResult& result;

    bool error(std::string message) {
        result.kind = LineResult::Kind::Error;
        result.error = std::move(message);
        return false;
    }
    bool count(size_t lo, size_t hi, const char* usage) {
        size_t n = words.size() - 1;
        if (n < lo || n > hi) return error(std::string("usage: ") + usage);
        return true;
    }
    bool coordinate(size_t i, double& out, const char* what) {
        if (!parseNumber(words[i], out))
            return error(std::string(what) + ": not a number: '" + std::string(words[i]) + "'");
        if (std::fabs(out) > kMaxCoordinate) return error(std::string(what) + ": out of range");
        return true;
    }
    bool steps(size_t i, int& out) {
        out = kDefaultDragSteps;
        if (i >= words.size()) return true;
        if (!parseInt(words[i], 1, kMaxDragSteps, out))
            return error("STEPS: expected a whole number 1.." + std::to_string(kMaxDragSteps));
        return true;
    }
    bool nodePath(size_t i, std::string& out) {
        std::string_view p = words[i];
        if (p.front() == '/' || p.back() == '/' || p.find("//") != std::string_view::npos)
            return error("PATH: expected names joined by '/', like GameLayer/footer/btn_undo");
        out.assign(p);
        return true;
    }
};

bool parseCommand(const Words& w, Command& c, LineResult& result) {
    Parser p{w, result};
    const std::string_view name = w[0];
    auto point = [&](size_t i, double& x, double& y) {
        return p.coordinate(i, x, "X") && p.coordinate(i + 1, y, "Y");
    };
    if (name == "down" || name == "move" || name == "up" || name == "tap") {
        c.op = name == "down"   ? Op::Down
               : name == "move" ? Op::Move
               : name == "up"   ? Op::Up
                                : Op::Tap;
        return p.count(2, 2, (std::string(name) + " X Y").c_str()) && point(1, c.x1, c.y1);
    }
    if (name == "drag") {
        c.op = Op::Drag;
        return p.count(4, 5, "drag X1 Y1 X2 Y2 [STEPS]") && point(1, c.x1, c.y1) &&
               point(3, c.x2, c.y2) && p.steps(5, c.steps);
    }
    if (name == "tap-node") {
        c.op = Op::TapNode;
        return p.count(1, 1, "tap-node PATH") && p.nodePath(1, c.path);
    }
    if (name == "drag-node") {
        c.op = Op::DragNode;
        return p.count(3, 4, "drag-node PATH DX DY [STEPS]") && p.nodePath(1, c.path) &&
               p.coordinate(2, c.x2, "DX") && p.coordinate(3, c.y2, "DY") && p.steps(4, c.steps);
    }
    if (name == "advance") {
        c.op = Op::Advance;
        if (!p.count(1, 1, "advance SECONDS")) return false;
        if (!parseNumber(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxAdvanceSeconds)
            return p.error("SECONDS: expected a number 0.." +
                           std::to_string(int(kMaxAdvanceSeconds)));
        return true;
    }
    if (name == "clock") {
        c.op = Op::Clock;
        if (!p.count(1, 1, "clock SECONDS")) return false;
        if (!parseNumber(w[1], c.seconds) || c.seconds < 0 || c.seconds > 4e12)
            return p.error("SECONDS: expected wall-clock seconds since the epoch");
        return true;
    }
    if (name == "resize") {
        c.op = Op::Resize;
        if (!p.count(2, 2, "resize W H")) return false;
        if (!parseInt(w[1], kMinWindowSide, kMaxWindowSide, c.width) ||
            !parseInt(w[2], kMinWindowSide, kMaxWindowSide, c.height))
            return p.error("W H: expected whole numbers of pixels " +
                           std::to_string(kMinWindowSide) + ".." + std::to_string(kMaxWindowSide));
        return true;
    }
    if (name == "key") {
        c.op = Op::Key;
        if (!p.count(1, 1, "key NAME")) return false;
        tw::KeyPress press;
        if (!tw::parseKeyName(w[1], press))
            return p.error("NAME: expected [ctrl+][shift+] and one of left right up down enter "
                           "space escape tab u z y h");
        c.value.assign(w[1]);
        return true;
    }
    if (name == "puzzle") {
        c.op = Op::Puzzle;
        // The code is read when the command runs, so that a refusal names its fault there.
        if (!p.count(1, 1, "puzzle CODE")) return false;
        c.value.assign(w[1]);
        return true;
    }
    if (name == "daily") {
        c.op = Op::Daily;
        // The date is read when the command runs, so that a refusal says why there.
        if (!p.count(1, 1, "daily YYYY-MM-DD")) return false;
        c.value.assign(w[1]);
        return true;
    }
    if (name == "screenshot") {
        c.op = Op::Screenshot;
        if (!p.count(1, 1, "screenshot FILE.png")) return false;
        c.path.assign(w[1]);
        if (c.path.size() < 5 || c.path.compare(c.path.size() - 4, 4, ".png") != 0)
            return p.error("FILE: expected a name ending in .png");
        return true;
    }
    if (name == "state") {
        c.op = Op::State;
        if (!p.count(0, 1, "state [FILE]")) return false;
        if (w.size() > 1) c.path.assign(w[1]);
        return true;
    }
    if (name == "host") {
        c.op = Op::Host;
        if (!p.count(1, 2, "host CALL [ARG]")) return false;
        c.path.assign(w[1]);
        if (w.size() > 2) c.value.assign(w[2]);
        return true;
    }
    if (name == "store") {
        if (w.size() < 2)
            return p.error("usage: store get KEY | store set KEY VALUE | store clear");
        if (w[1] == "get") {
            c.op = Op::StoreGet;
            if (w.size() != 3) return p.error("usage: store get KEY");
            c.path.assign(w[2]);
            return true;
        }
        if (w[1] == "set") {
            c.op = Op::StoreSet;
            if (w.size() < 4) return p.error("usage: store set KEY VALUE");
            c.path.assign(w[2]);
            c.value.assign(w.rest(3));
            return true;
        }
        if (w[1] == "clear") {
            c.op = Op::StoreClear;
            if (w.size() != 2) return p.error("usage: store clear");
            return true;
        }
        return p.error("unknown store command '" + std::string(w[1]) + "' (get, set or clear)");
    }
    if (name == "expect") {
        c.op = Op::Expect;
        if (w.size() < 3) return p.error("usage: expect JSON-POINTER VALUE");
        c.path.assign(w[1]);
        if (c.path.front() != '/' || !rapidjson::Pointer(c.path.c_str(), c.path.size()).IsValid())
            return p.error("JSON-POINTER: expected a pointer like /nodes/btn_play/bright");
        c.value.assign(w.rest(2));
        return true;
    }
    return p.error("unknown command '" + std::string(name) + "'");
}

} // namespace

LineResult parseLine(std::string_view text, int lineNumber) {
    LineResult result;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > kMaxLineLength) {
        result.kind = LineResult::Kind::Error;
        result.error = "line longer than " + std::to_string(kMaxLineLength) + " characters";
        return result;
    }
    for (char ch : text) {
        if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t') || ch == 0x7f) {
            result.kind = LineResult::Kind::Error;
            result.error = "control character in the line";
            return result;
        }
    }
    Words words(text);
    if (words.size() == 0 || words[0].front() == '#') return result; // blank or comment
    Command c;
    c.line = lineNumber;
    if (parseCommand(words, c, result)) {
        result.kind = LineResult::Kind::Command;
        result.command = std::move(c);
    }
    return result;
}

ScriptResult parseScript(std::string_view text) {
    ScriptResult out;
    int line = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++line;
        LineResult r = parseLine(text.substr(pos, end - pos), line);
        if (r.kind == LineResult::Kind::Error) {
            out.commands.clear();
            out.errorLine = line;
            out.error = r.error;
            return out;
        }
        if (r.kind == LineResult::Kind::Command) out.commands.push_back(std::move(r.command));
        pos = end + 1;
    }
    return out;
}

} // namespace script
