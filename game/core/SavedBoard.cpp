/*
 * Turns a board in progress into one line of text and back, and judges whether such a board can
 * have come from play. Reading splits the line into fields, lets the first pick the format and
 * parses the rest until one fails, which ends the read with a message and no board. That proves
 * the text's shape only. checkSavedBoard then takes the level's start arrangement and replays the
 * recorded slides on a copy of it, using the same slide and track rules as the rest of the core
 * code.
 */
#include "game/core/SavedBoard.h"

#include "game/core/TrackRules.h"
#include "game/core/World.h"

#include <algorithm>
#include <array>

namespace tw::core {

namespace {

// Stands for an empty list, because split refuses an empty field.
constexpr std::string_view kNone = ".";
constexpr int kMostFields = 8;
using Fields = std::array<std::string_view, kMostFields>;
constexpr std::string_view kHexDigits = "0123456789abcdef";

SavedBoardRead refuse(std::string message) {
    SavedBoardRead r;
    r.message = std::move(message);
    return r;
}

// A decimal in low..high written the one way it is written: no sign, no leading zero.
std::optional<long long> number(std::string_view s, long long low, long long high) {
    // Ten digits at most keep v far inside long long, so the sum below cannot overflow. "0"
    // passes, "07" does not.
    if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

// The fields split by single spaces, none of them empty: how many, or 0 when the text is not
// so split or has more fields than any format.
int split(std::string_view text, Fields& fields) {
    int count = 0;
    size_t from = 0;
    for (;;) {
        // Tested before the store, so a ninth field ends the split instead of running past the
        // array.
        if (count == kMostFields) return 0;
        const size_t space = text.find(' ', from);
        const std::string_view field =
            text.substr(from, space == std::string_view::npos ? space : space - from);
        // A leading, trailing or doubled space shows up here as an empty field.
        if (field.empty()) return 0;
        fields[size_t(count++)] = field;
        if (space == std::string_view::npos) return count;
        from = space + 1;
    }
}

// The format named by the first field (0 for none known) and the fields it has.
int formatOf(std::string_view version) {
    return version == "B1" ? 1 : version == "B2" ? kSavedBoardFormat : 0;
}

int fieldsOf(int format) {
    return format == 1 ? 7 : kMostFields;
}

bool readStars(std::string_view s, std::vector<int>& cells) {
    if (s == kNone) return true;
    if (s.size() > size_t(kMaxSavedStars)) return false;
    for (char c : s) {
        // The table holds small letters only, so "A" is refused and each cell keeps a single
        // spelling.
        const size_t cell = kHexDigits.find(c);
        if (cell == std::string_view::npos) return false;
        if (std::find(cells.begin(), cells.end(), int(cell)) != cells.end()) return false;
        cells.push_back(int(cell));
    }
    return true;
}

bool readSlides(std::string_view s, std::vector<Slide>& slides) {
    if (s == kNone) return true;
    if (s.size() > kMaxSavedSlides) return false;
    slides.reserve(s.size());
    for (char c : s) {
        const size_t code = kSlideDigits.find(c);
        if (code == std::string_view::npos) return false;
        // Undoes cell * 4 + direction: "X" is code 23, which gives cell 5 and direction 3. The 64
        // digits cover cells 0..15.
        slides.push_back(Slide{int(code / 4), EnumDirection(code % 4)});
    }
    return true;
}

// The optional keeps "not a flag" apart from false. Callers test it for presence first and only
// then take the value.
std::optional<bool> flag(std::string_view s) {
    if (s == "0") return false;
    if (s == "1") return true;
    return std::nullopt;
}

// Goes by kind alone, so a fixed straight or curve counts as well.
bool mayCarryStar(const Cell& c) {
    return c.kind != TileNone && c.kind != TileBlank && c.kind != TileStart && c.kind != TileGoal;
}

} // namespace

SavedBoardRead readSavedBoard(std::string_view text) {
    if (text.empty()) return {};
    Fields f;
    const int count = split(text, f);
    // Also catches the 0 that split returns for a text it cannot split.
    if (count < kMostFields - 1) return refuse("not seven or eight fields split by single spaces");
    SavedBoard b;
    b.format = formatOf(f[0]);
    // The version field can be of any length, so the message quotes at most eight characters of
    // it.
    if (b.format == 0) return refuse("format " + std::string(f[0].substr(0, 8)) + " unknown");
    // From here on the fixed field positions are in bounds: the last one used is 6 for B1 and 7
    // for B2.
    if (count != fieldsOf(b.format))
        return refuse(std::string(f[0]) + " with " + std::to_string(count) + " fields, not " +
                      std::to_string(fieldsOf(b.format)));
    const auto level = number(f[1], 1, kLevelCount);
    if (!level) return refuse("level is not a number in 1.." + std::to_string(kLevelCount));
    b.levelId = int(*level);
    const auto moves = number(f[2], 0, kMaxSavedMoves);
    if (!moves) return refuse("move counter is not a number in range");
    b.moveCount = int(*moves);
    if (!readStars(f[3], b.starCells)) return refuse("stars are not up to 3 distinct cells");
    const auto guide = flag(f[4]);
    if (!guide) return refuse("guide flag is not 0 or 1");
    b.guideShown = *guide;
    // B1 has no mark field: its fields from the cursor on stand one place earlier.
    const size_t mark = b.format == 1 ? 0 : 5, cursor = b.format == 1 ? 5 : 6;
    // 0 can mean "no mark field" because field 0 is the version.
    if (mark) {
        const auto follows = flag(f[mark]);
        if (!follows) return refuse("mark flag is not 0 or 1");
        b.followsNextSlide = *follows;
    }
    // Read ahead of the cursor, although it stands after it in the text, because the cursor's
    // upper limit is the number of slides.
    if (!readSlides(f[cursor + 1], b.slides))
        return refuse("slides are not up to " + std::to_string(kMaxSavedSlides) + " slide codes");
    const auto applied = number(f[cursor], 0, kMaxSavedSlides);
    if (!applied || *applied > (long long)b.slides.size())
        return refuse("cursor lies past the " + std::to_string(b.slides.size()) + " slides");
    b.applied = int(*applied);
    // Undone slides are in the list and were counted when made, so three slides with a counter of
    // 2 are refused. A higher counter is fine: it includes forgotten slides.
    if (size_t(b.moveCount) < b.slides.size())
        return refuse("move counter is below the slides recorded");
    SavedBoardRead r;
    r.board = std::move(b);
    return r;
}

std::string writeSavedBoard(const SavedBoard& b) {
    // B1 has no place for the mark, so a board read from B1 moves to B2 once its mark follows.
    const bool b1 = b.format == 1 && !b.followsNextSlide;
    std::string out(b1 ? "B1" : "B2");
    out += ' ' + std::to_string(b.levelId) + ' ' + std::to_string(b.moveCount) + ' ';
    if (b.starCells.empty()) out += kNone;
    // Draw order is kept, not sorted, so a line that was read writes back the same. The mask keeps
    // the index within the 16 digits.
    for (int cell : b.starCells)
        out += kHexDigits[size_t(cell) & 15];
    out += b.guideShown ? " 1 " : " 0 ";
    if (!b1) out += b.followsNextSlide ? "1 " : "0 ";
    out += std::to_string(b.applied) + ' ';
    if (b.slides.empty()) out += kNone;
    for (const Slide& s : b.slides)
        out += kSlideDigits[size_t(s.cell * 4 + int(s.dir)) & 63];
    return out;
}

std::string checkSavedBoard(const SavedBoard& b, const Board& start) {
    int room = 0;
    for (const Cell& c : start.cells)
        room += mayCarryStar(c) ? 1 : 0;
    // The count must match exactly: a level with two tiles that may carry a star needs two, one
    // with five needs three.
    if (int(b.starCells.size()) != std::min(room, kMaxSavedStars))
        return std::to_string(b.starCells.size()) + " stars where the level draws " +
               std::to_string(std::min(room, kMaxSavedStars));
    // onGrid has to come first, since the cell is then used as an index.
    for (int cell : b.starCells)
        if (!onGrid(cell) || !mayCarryStar(start.cells[size_t(cell)]))
            return "a star on cell " + std::to_string(cell) + ", which carries none";
    Board board = start;
    const int count = int(b.slides.size());
    // Replays undone slides too, because a redo can still bring them back.
    for (int k = 0; k < count; ++k) {
        const Slide& s = b.slides[size_t(k)];
        const SlideRefusal why = slideRefusal(board, s.cell, s.dir);
        if (why != SlideRefusal::None)
            return "slide " + std::to_string(k + 1) + " is refused: " + describe(why);
        // The optional surely holds a board here: slide asks the same rule that has just answered
        // None.
        board = *slide(board, s.cell, s.dir);
        // Only the yes or no is needed, so no steps are collected. While the track is open, the
        // next slide may follow.
        if (!walkSteps(board, nullptr)) continue;
        if (k + 1 < count)
            return "slide " + std::to_string(k + 1) + " joins the track, yet more follow";
        if (b.applied != count) return "the track is joined, yet the last slide is undone";
    }
    return {};
}

} // namespace tw::core
