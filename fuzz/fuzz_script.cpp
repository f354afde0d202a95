// libFuzzer target: the headless runner's automation script parser on any bytes. Whatever
// it accepts must sit inside the limits the runner relies on, and every pointer an "expect"
// line names must be usable on a state document. The same bytes go through the bounded
// line reader standard input is read with: no line it gives is longer than its room or holds
// a line break, and its lines put together are the input; a file's line-by-line check finds
// the same first bad line as the whole text's parse.

#include "apps/headless/script/LineReader.h"
#include "apps/headless/script/Script.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkCommand(const script::Command& c, const rapidjson::Document& state) {
    check(c.line > 0);
    for (double v : {c.x1, c.y1, c.x2, c.y2})
        check(std::isfinite(v) && std::fabs(v) <= 1e6);
    check(std::isfinite(c.seconds) && c.seconds >= 0);
    switch (c.op) {
    case script::Op::Drag:
    case script::Op::DragNode:
        check(c.steps >= 1 && c.steps <= script::kMaxDragSteps);
        break;
    case script::Op::Advance:
        check(c.seconds <= script::kMaxAdvanceSeconds);
        break;
    case script::Op::TapNode:
        check(!c.path.empty() && c.path.front() != '/');
        break;
    case script::Op::Expect: {
        const rapidjson::Pointer pointer(c.path.c_str(), c.path.size());
        check(pointer.IsValid());
        pointer.Get(state);
        break;
    }
    default:
        break;
    }
}

// A small room, so inputs of a few bytes already have lines too long for it.
void checkLineReader(std::string_view text) {
    constexpr size_t kRoom = 16;
    std::istringstream in{std::string(text)};
    std::string line, joined;
    bool cut = false;
    for (script::LineRead r;
         (r = script::readBoundedLine(in, line, kRoom)) != script::LineRead::End;) {
        check(line.size() <= kRoom && line.find('\n') == std::string::npos);
        cut |= r == script::LineRead::TooLong;
        check(r != script::LineRead::TooLong || line.size() == kRoom);
        joined += line + "\n";
    }
    if (!cut) check(joined == text || joined == std::string(text) + "\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rapidjson::Document state = [] {
        rapidjson::Document d;
        d.Parse(R"({"screen":"home","rubies":20,"nodes":{"btn_play":{"bright":true}},)"
                R"("board":[[1,2],[3,4]],"history":{"moves":[]}})");
        return d;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkLineReader(text);
    const script::ScriptResult result = script::parseScript(text);
    // A file is checked as it is read, a line at a time: the same verdict as the whole text.
    std::istringstream stream{std::string(text)};
    const script::ScriptResult streamed = script::checkScript(stream);
    check(streamed.errorLine == result.errorLine && streamed.error == result.error);
    if (!result.ok()) {
        check(result.errorLine > 0 && result.commands.empty() && !result.error.empty());
        return 0;
    }
    for (const script::Command& c : result.commands)
        checkCommand(c, state);
    return 0;
}
