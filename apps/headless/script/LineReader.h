#pragma once

#include "apps/headless/script/Script.h"

#include <cstddef>
#include <iosfwd>
#include <string>

namespace script {

enum class LineRead { Line, TooLong, End };
enum class Overlong { ReadPast, StopThere };

// Reads one line (without its '\n') holding at most `maxLength` characters of it: a longer
// line gives TooLong with its first `maxLength` characters, so memory stays bounded whatever
// arrives. The rest of such a line is read past and dropped, or, with StopThere, left unread
// (a reader that stops at the first bad line need not wait for the end of an endless one).
// End when nothing is left; a last line without '\n' is still a Line.
LineRead readBoundedLine(std::istream& in, std::string& line, size_t maxLength,
                         Overlong overlong = Overlong::ReadPast);

// The next line of a script as the parser sees it, read with readBoundedLine: a line too
// long for the parser is an error without being held.
LineResult readScriptLine(std::istream& in, int lineNumber, bool& end);

// Checks a script as it is read, one line held at a time: the first bad line's number and
// message, or ok (the commands are not kept; the caller reads the script again to run it).
ScriptResult checkScript(std::istream& in);

} // namespace script
