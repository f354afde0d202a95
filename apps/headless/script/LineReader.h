#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace script {

enum class LineRead { Line, TooLong, End };

// Reads one line (without its '\n') holding at most `maxLength` characters of it: a longer
// line gives TooLong with its first `maxLength` characters, the rest of it read past and
// dropped, so memory stays bounded whatever arrives on standard input. End when nothing is
// left; a last line without '\n' is still a Line.
LineRead readBoundedLine(std::istream& in, std::string& line, size_t maxLength);

} // namespace script
