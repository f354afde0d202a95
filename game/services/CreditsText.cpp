/*
 * Cuts raw text into lines, cleans each one and gathers them until a blank line or the end of the
 * text closes a paragraph. Each paragraph then becomes one block, either a heading or text whose
 * line breaks are kept or turned into spaces according to the lines on both sides of the break.
 */
#include "game/services/CreditsText.h"

#include <algorithm>
#include <cctype>

namespace credits {

namespace {

// Spaces are enough here, because cleaning has already turned tabs into spaces and dropped
// carriage returns.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' '))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' '))
        s.remove_suffix(1);
    return s;
}

// Tabs as spaces, other control bytes (and a stray carriage return) dropped.
std::string cleaned(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        // Bytes from 0x80 up pass through, so UTF-8 letters survive; the cast keeps them from
        // comparing as negative where char is signed.
        if (c == '\t')
            out += ' ';
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    }
    return out;
}

bool isUnderline(std::string_view line) {
    return line.size() >= 3 &&
           std::all_of(line.begin(), line.end(), [](char c) { return c == '='; });
}

bool endsItsLine(std::string_view line) {
    if (line.empty()) return true;
    const char last = line.back();
    if (last == '.' || last == ':' || last == '!' || last == '?') return true;
    // No lower-case letter: a section name in capitals, or a line of symbols.
    return std::none_of(line.begin(), line.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// "1. Scope" and "12) Terms" match; "2024 edition" does not, as a space follows its digits.
bool startsAnItem(std::string_view line) {
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
    return digits > 0 && digits < line.size() && (line[digits] == '.' || line[digits] == ')');
}

Block paragraph(const std::vector<std::string>& lines) {
    Block block;
    size_t count = lines.size();
    // A row of '=' standing alone has no title above it and stays ordinary text.
    if (count >= 2 && isUnderline(lines.back())) {
        block.heading = true;
        --count;
    }
    for (size_t i = 0; i < count; ++i) {
        const std::string_view line = trimmed(lines[i]);
        if (i > 0) {
            // "This notice", "goes on here." and "1. Scope" give "This notice goes on here.", a
            // line break, then "1. Scope". A heading's lines are joined with spaces whatever they
            // end with.
            const bool own =
                block.heading || endsItsLine(trimmed(lines[i - 1])) || startsAnItem(line);
            block.text += block.heading ? ' ' : (own ? '\n' : ' ');
        }
        block.text += line;
    }
    return block;
}

} // namespace

std::vector<Block> parse(std::string_view text) {
    std::vector<Block> blocks;
    std::vector<std::string> lines;
    auto flush = [&] {
        // Several blank lines in a row produce no empty blocks.
        if (!lines.empty()) blocks.push_back(paragraph(lines));
        lines.clear();
    };
    while (!text.empty()) {
        // Without a further newline the rest of the text is the last line, and the clamp below
        // stops the removal at its end.
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string line = cleaned(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (trimmed(line).empty())
            flush();
        else
            lines.push_back(line);
    }
    flush();
    return blocks;
}

} // namespace credits
