#pragma once

#include <cstddef>
#include <string>

namespace tw::fontcheck {

// What a font file is fit for. stb_truetype follows the file's offsets and counts without
// looking, so every table, offset and count it will follow is checked here first: the
// table directory, the metrics tables, the character map it picks, every TrueType glyph (or
// the CFF table's indexes and dictionaries), and the kerning tables.
struct Verdict {
    std::string problem;        // empty when the font can be used
    std::string kerningProblem; // empty when its kerning can be used too
};

Verdict check(const unsigned char* data, size_t size);

} // namespace tw::fontcheck
