#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The credits and licence notices (licences.txt, also served beside the web page as it is)
// turned into the blocks the credits view shows.
namespace credits {

struct Block {
    bool heading = false;
    std::string text;
};

// The most of the file the view shows; a longer file is cut there (with one log line).
inline constexpr size_t kMaxBytes = 64 * 1024;

// Paragraphs are separated by blank lines; a paragraph whose last line is a row of '='
// under its title is a heading. The file is wrapped for a plain-text reader, so a
// paragraph's lines are joined into running text where a sentence goes on across the break;
// a line ending a sentence or a clause (. : ! ?), a line in capitals (a licence's section
// name) and a numbered item ("1." or "1)") keep their own lines. Control characters are
// dropped and tabs become spaces; any bytes give blocks, never a failure.
std::vector<Block> parse(std::string_view text);

} // namespace credits
