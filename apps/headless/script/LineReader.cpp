#include "apps/headless/script/LineReader.h"

#include <istream>
#include <limits>

namespace script {

LineRead readBoundedLine(std::istream& in, std::string& line, size_t maxLength) {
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
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return LineRead::TooLong;
        }
        line.push_back(char(c));
    }
}

} // namespace script
