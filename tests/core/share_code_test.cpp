// Share codes: every shipped level's board survives the code unchanged and certifies at its
// shipped target; every kind of bad code is refused with its own message.
#include "../support/DrawnBoard.h"
#include "../support/ShippedLevels.h"
#include "game/core/LevelReader.h"
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"
#include "game/core/share/Certify.h"
#include "game/core/share/ShareCode.h"
#include "game/core/share/SharedPuzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using namespace tw::core;
using namespace tw::core::share;

namespace {

using tw::test::shippedLevels;

// The format written out independently of the codec (docs/share-code.md): six bits of
// version, five bits per cell in cell-number order (fixed flag, then the tile class), zero
// bits to the end of the fifteenth character, then the check character.
std::string rawCode(int version, const std::array<int, kCellCount>& cells, int padding = 0) {
    // A character's place in this string is its six-bit value: A is 0, a is 26, _ is 63.
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<int> bits;
    // Writes the highest bit first, the order in which the loop below reads the bits back. Version
    // 1 becomes 000001, which is B. Cell 0 of kOneSlideCells is 18, or 10010, and with the leading
    // 0 of cell 1 it fills the second character: 100100 is 36, which is k.
    auto put = [&](int value, int width) {
        for (int b = width - 1; b >= 0; --b)
            bits.push_back((value >> b) & 1);
    };
    put(version, 6);
    for (int v : cells)
        put(v, 5);
    // 6 version bits, 16 cells of 5 bits and these 4 make 90 bits, exactly 15 characters. The loop
    // below reads six bits at a time with no bounds check, so the total must stay a multiple of
    // six.
    put(padding, 4);
    std::string body;
    for (size_t k = 0; k < bits.size(); k += 6) {
        int v = 0;
        for (size_t b = 0; b < 6; ++b)
            v = v * 2 + bits[k + b];
        body.push_back(alphabet[v]);
    }
    // The check character is computed over the body as given, even one with a bad version or cell,
    // so such a code passes the check and is refused for the fault planted in it.
    return body + checkCharacter(body);
}

// S0* at (0,0), a loose straight at (1,1), G2* at (2,0): one slide up joins the track.
const Board kOneSlide = twtest::drawnBoard({"S0* .. G2* ..", //
                                            ".. T0 .. ..",   //
                                            ".. .. .. ..",   //
                                            ".. .. .. B0*"});
// Its cells as tile classes (start 2.., goal 6.., straight 10.., curve 12..) plus 16 if fixed.
const std::array<int, kCellCount> kOneSlideCells = {18, 0, 0, 0, 0, 10, 0, 0,
                                                    24, 0, 0, 0, 0, 0,  0, 17};

} // namespace

// Compares the codec's text with the one rawCode packs by hand, so a change of bit order or tile
// class shows here even when encode and decode still agree with each other.
TEST(ShareCode, WritesTheDocumentedFormat) {
    const Encoded e = encode(kOneSlide);
    ASSERT_TRUE(e.ok()) << e.message;
    EXPECT_EQ(e.code, rawCode(kCodeVersion, kOneSlideCells));
    EXPECT_EQ(e.code.size(), kCodeLength);
    EXPECT_LE(e.code.size(), 24u);
}

// Takes each shipped board through encode and openCode, then replays the solution that came back.
// ASSERT stands where later lines would dereference or index what it guards.
TEST(ShareCode, EveryShippedLevelComesBackWholeAndCertifiesAtItsTarget) {
    const std::vector<LevelRecord> levels = shippedLevels();
    ASSERT_EQ(levels.size(), 350u);
    for (size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        const Encoded e = encode(levels[k].board);
        ASSERT_TRUE(e.ok()) << e.message;
        // isalnum is undefined for a negative char, hence the cast.
        for (char c : e.code)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
        const SharedPuzzle p = openCode(e.code);
        ASSERT_TRUE(p.ok) << p.message;
        EXPECT_EQ(p.record.board, levels[k].board);
        EXPECT_EQ(p.record.targetMoves, levels[k].targetMoves);
        // The certified solution joins the track, and the route is that track.
        Board b = p.record.board;
        // Each slide names its tile by where it stands after the slides before it, so they must be
        // applied in order with b carried forward.
        for (const SolutionSlide& s : p.record.slides) {
            const auto next = slide(b, cellNumber(s.x, s.y), EnumDirection(s.dir));
            ASSERT_TRUE(next.has_value());
            b = *next;
        }
        std::vector<int> track;
        ASSERT_TRUE(walkTrack(b, &track));
        // The lengths must agree first, because the loop indexes the route by positions in the
        // track.
        ASSERT_EQ(track.size(), p.record.route.size());
        for (size_t t = 0; t < track.size(); ++t)
            EXPECT_EQ(cellNumber(p.record.route[t].x, p.record.route[t].y), track[t]);
    }
}

// Counts unique boards rather than levels, as two levels with one board would share a code. Equal
// set sizes then mean that different boards did not fall onto the same code.
TEST(ShareCode, DistinctLevelsHaveDistinctCodes) {
    std::set<std::string> codes;
    std::set<std::string> boards;
    for (const LevelRecord& level : shippedLevels()) {
        codes.insert(encode(level.board).code);
        std::string key;
        for (const Cell& c : level.board.cells)
            key += std::to_string(c.kind) + std::to_string(c.opening) + (c.fixed ? "f" : "m");
        boards.insert(key);
    }
    EXPECT_EQ(codes.size(), boards.size());
}

// Tries the 63 other characters at each of the 16 places, 1008 codes in all, and then each swap of
// two adjacent characters that differ.
TEST(ShareCode, EverySingleCharacterChangeAndNeighbourSwapIsCaught) {
    const std::string code = encode(kOneSlide).code;
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (size_t k = 0; k < code.size(); ++k)
        for (char c : alphabet) {
            // Putting the same character back would give the good code again, which must decode.
            if (c == code[k]) continue;
            std::string bad = code;
            bad[k] = c;
            EXPECT_FALSE(decode(bad).ok()) << bad;
        }
    for (size_t k = 0; k + 1 < code.size(); ++k) {
        if (code[k] == code[k + 1]) continue;
        std::string bad = code;
        std::swap(bad[k], bad[k + 1]);
        EXPECT_FALSE(decode(bad).ok()) << bad;
    }
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold just letters, digits or underscores.
struct Refusal {
    const char* name;
    std::string code;
    const char* message; // a part of the message that names the fault
};

class ShareCodeRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ShareCodeRefusal, NamesTheFault) {
    const SharedPuzzle p = openCode(GetParam().code);
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.message.find(GetParam().message), std::string::npos) << p.message;
}

// Works on its own copy of the code. The place counts from zero while the messages count from one:
// place 3 is reported as character 4.
std::string withCharacter(std::string code, size_t at, char c) {
    code[at] = c;
    return code;
}

// EXPECT rather than ASSERT, because a fatal assertion cannot stand in a function that returns a
// value.
std::string codeOf(const Board& b) {
    const Encoded e = encode(b);
    EXPECT_TRUE(e.ok()) << e.message;
    return e.code;
}

// Changes one cell of a good board, so the row has a single fault. cellsWith(1, 16) sets the fixed
// flag on class 0, an empty cell; cellsWith(3, 6) adds a second goal beside the one in cell 8.
std::array<int, kCellCount> cellsWith(int cell, int value) {
    std::array<int, kCellCount> cells = kOneSlideCells;
    cells[size_t(cell)] = value;
    return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShareCodeRefusal,
    testing::Values(
        Refusal{"Empty", "", "malformed code: a share code has 16 characters, this one has 0"},
        Refusal{"TooShort", "BSAAAAAAAA", "this one has 10"},
        Refusal{"TooLong", encode(kOneSlide).code + "A", "this one has 17"},
        Refusal{"Plus", withCharacter(encode(kOneSlide).code, 3, '+'),
                "character 4 ('+') is not one of A-Z a-z 0-9 - _"},
        Refusal{"Space", withCharacter(encode(kOneSlide).code, 0, ' '), "character 1 (byte 0x20)"},
        Refusal{"HighByte", withCharacter(encode(kOneSlide).code, 15, char(0xC3)),
                "character 16 (byte 0xc3)"},
        Refusal{"Check",
                withCharacter(encode(kOneSlide).code, 15,
                              encode(kOneSlide).code[15] == 'A' ? 'B' : 'A'),
                "bad check character"},
        Refusal{"Version0", rawCode(0, kOneSlideCells),
                "unknown version: the code is of version 0"},
        Refusal{"Version63", rawCode(63, kOneSlideCells), "version 63, this game reads version 1"},
        Refusal{"FixedEmpty", rawCode(1, cellsWith(1, 16)),
                "cell (0, 1) is empty and marked fixed"},
        Refusal{"Padding", rawCode(1, kOneSlideCells, 1),
                "the bits after the last cell are not zero"},
        Refusal{"NoStart", rawCode(1, cellsWith(0, 1)), "0 start tiles and 1 goal tile"},
        Refusal{"TwoGoals", rawCode(1, cellsWith(3, 6)), "1 start tile and 2 goal tiles"},
        Refusal{"Joined",
                codeOf(twtest::drawnBoard({"S0* G2* .. ..", ".. .. .. ..", //
                                           ".. .. .. ..", ".. .. .. .."})),
                "the track is joined already"},
        // The start faces off the grid: no arrangement can ever join it.
        Refusal{"Unsolvable",
                codeOf(twtest::drawnBoard({"S2* T0 G2 ..", ".. .. .. ..", //
                                           ".. .. .. ..", ".. .. .. .."})),
                "unsolvable board: no arrangement reachable by sliding joins the track"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Running out of boards must be reported as such and not as an unsolvable board. The level with
// the highest target is taken as the one most likely to need more than 1000 boards; hardest refers
// into levels, which must outlive it.
TEST(ShareCode, TheSolversCapGivesAClearAnswer) {
    const std::vector<LevelRecord> levels = shippedLevels();
    const LevelRecord& hardest = *std::max_element(
        levels.begin(), levels.end(),
        [](const LevelRecord& a, const LevelRecord& b) { return a.targetMoves < b.targetMoves; });
    const SharedPuzzle p = openCode(codeOf(hardest.board), {.maxBoards = 1000});
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.message.find("the solver stopped at its cap of 1000 boards"), std::string::npos)
        << p.message;
    // Under the real cap the same board certifies.
    EXPECT_TRUE(openCode(codeOf(hardest.board)).ok);
}

// Cell (0, 3) is empty in kOneSlide and is overwritten for each case, so no fault carries over to
// the next.
TEST(ShareCode, EncodingRefusesWhatACodeCannotHold) {
    Board b = kOneSlide;
    b.at(0, 3) = {7, 2, false}; // a kind outside the table
    EXPECT_EQ(encode(b).fault, CodeFault::UnknownTile);
    b.at(0, 3) = {TileBlank, 3, true}; // a fixed blank drawn with the movable picture
    EXPECT_EQ(encode(b).fault, CodeFault::UnknownTile);
    b.at(0, 3) = {TileBlank, 3, false}; // a movable blank looks and plays as blank 0
    EXPECT_TRUE(encode(b).ok());
    // A valid tile, but the board already has a goal at (2, 0), and two goals are not playable.
    b.at(0, 3) = {TileGoal, 1, false};
    EXPECT_EQ(encode(b).fault, CodeFault::NotPlayable);
    // Six bits hold versions 0 to 63, so 64 is the first that does not fit.
    EXPECT_EQ(encode(kOneSlide, 64).fault, CodeFault::UnknownVersion);
}
