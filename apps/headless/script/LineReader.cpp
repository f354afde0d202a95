#include "apps/headless/script/LineReader.h"

#include <istream>
#include <limits>

namespace script {

LineRead readBoundedLine(std::istream& in, std::string& line, size_t maxLength, Overlong overlong) {
    line.clear();
    std::istream::sentry ready(in, true);
    if (!ready) return LineRead::End;
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        if (line.size() == maxLength) {
            if (overlong == Overlong::ReadPast)
                in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return LineRead::TooLong;
        }
        line.push_back(char(c));
    }
}

LineResult readScriptLine(std::istream& in, int lineNumber, bool& end) {
    // Room for the longest line the parser takes plus the '\r' it drops.
    std::string line;
    const LineRead read = readBoundedLine(in, line, kMaxLineLength + 1, Overlong::StopThere);
    end = read == LineRead::End;
    if (read != LineRead::TooLong) return end ? LineResult{} : parseLine(line, lineNumber);
    LineResult tooLong;
    tooLong.kind = LineResult::Kind::Error;
    tooLong.error = "line longer than " + std::to_string(kMaxLineLength) + " characters";
    return tooLong;
}

ScriptResult checkScript(std::istream& in) {
    ScriptResult out;
    bool end = false;
    for (int number = 1;; ++number) {
        const LineResult r = readScriptLine(in, number, end);
        if (end) return out;
        if (r.kind == LineResult::Kind::Error) {
            out.errorLine = number;
            out.error = r.error;
            return out;
        }
    }
}

} // namespace script
