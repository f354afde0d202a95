#include "game/core/share/ShareCode.h"

#include "game/core/TrackRules.h"
#include "game/core/search/TrackBoard.h"

#include <cstdint>

namespace tw::core::share {

namespace {

// base64url, the alphabet that needs no escaping in a link.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kVersionBits = 6;
constexpr int kCellBits = 5; // the tile class (four bits) and the fixed flag above it
constexpr int kBodyChars = int(kCodeLength) - 1;
constexpr int kBodyBits = kBodyChars * 6;
constexpr int kUsedBits = kVersionBits + kCellCount * kCellBits;
static_assert(kUsedBits <= kBodyBits && kBodyBits - kUsedBits < 6,
              "the body is the fewest characters that hold a version and 16 cells");

int symbolValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// The body as one bit string, most significant first: 90 bits fit in two words.
struct Bits {
    uint64_t hi = 0, lo = 0; // hi holds the first 26 bits, lo the last 64
    int bit(int k) const {   // k from 0 (first) to kBodyBits - 1
        const int fromEnd = kBodyBits - 1 - k;
        return fromEnd < 64 ? int((lo >> fromEnd) & 1) : int((hi >> (fromEnd - 64)) & 1);
    }
    void put(int k, int value, int width) { // `width` bits of value at bit k
        for (int b = 0; b < width; ++b) {
            const int fromEnd = kBodyBits - 1 - (k + b);
            const uint64_t v = uint64_t((value >> (width - 1 - b)) & 1);
            if (fromEnd < 64)
                lo |= v << fromEnd;
            else
                hi |= v << (fromEnd - 64);
        }
    }
    int get(int k, int width) const {
        int v = 0;
        for (int b = 0; b < width; ++b)
            v = (v << 1) | bit(k + b);
        return v;
    }
};

// CRC-6 with the primitive polynomial x^6 + x + 1 over the body's bits: a character changed
// is a burst of at most six bits and two neighbours swapped a pattern x^6 + 1 times a short
// one, and the polynomial divides neither, so both are always caught.
int crc6(const Bits& bits) {
    int crc = 0;
    for (int k = 0; k < kBodyBits; ++k) {
        const int top = ((crc >> 5) & 1) ^ bits.bit(k);
        crc = (crc << 1) & 0x3F;
        if (top) crc ^= 0x03;
    }
    return crc;
}

Bits bodyBits(std::string_view body) {
    Bits bits;
    for (int k = 0; k < kBodyChars; ++k)
        bits.put(k * 6, symbolValue(body[size_t(k)]), 6);
    return bits;
}

std::string cellName(int cell) {
    return "cell (" + std::to_string(cellColumn(cell)) + ", " + std::to_string(cellRow(cell)) + ")";
}

Decoded refuse(CodeFault fault, std::string message) {
    Decoded d;
    d.fault = fault;
    d.message = std::move(message);
    return d;
}

std::string playableMessage(const TrackEnds& ends) {
    return "the board has " + std::to_string(ends.starts) + " start tile" +
           (ends.starts == 1 ? "" : "s") + " and " + std::to_string(ends.goals) + " goal tile" +
           (ends.goals == 1 ? "" : "s") + ": a board needs exactly one of each";
}

std::string printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    constexpr char hex[] = "0123456789abcdef";
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

} // namespace

char checkCharacter(std::string_view body) {
    // Whatever it is given: characters past the end or outside the alphabet count as 'A'.
    std::string whole(size_t(kBodyChars), 'A');
    for (size_t k = 0; k < whole.size() && k < body.size(); ++k)
        if (symbolValue(body[k]) >= 0) whole[k] = body[k];
    return kAlphabet[crc6(bodyBits(whole))];
}

Decoded decode(std::string_view code) {
    if (code.size() != kCodeLength)
        return refuse(CodeFault::WrongLength,
                      "malformed code: a share code has " + std::to_string(kCodeLength) +
                          " characters, this one has " + std::to_string(code.size()));
    for (size_t k = 0; k < code.size(); ++k)
        if (symbolValue(code[k]) < 0)
            return refuse(CodeFault::BadCharacter,
                          "malformed code: character " + std::to_string(k + 1) + " (" +
                              printable(code[k]) + ") is not one of A-Z a-z 0-9 - _");
    const std::string_view body = code.substr(0, size_t(kBodyChars));
    const Bits bits = bodyBits(body);
    if (kAlphabet[crc6(bits)] != code.back())
        return refuse(CodeFault::BadCheck, "bad check character: the last character ('" +
                                               std::string(1, code.back()) +
                                               "') does not match the rest of the code, so "
                                               "a character was mistyped or lost");
    Decoded d;
    d.version = bits.get(0, kVersionBits);
    if (d.version != kCodeVersion)
        return refuse(CodeFault::UnknownVersion,
                      "unknown version: the code is of version " + std::to_string(d.version) +
                          ", this game reads version " + std::to_string(kCodeVersion));
    for (int cell = 0; cell < kCellCount; ++cell) {
        const int value = bits.get(kVersionBits + cell * kCellBits, kCellBits);
        const int cls = value & 0xF;
        const bool fixed = (value >> 4) != 0;
        if (cls == packed::ClassEmpty && fixed)
            return refuse(CodeFault::BadCell,
                          "malformed code: " + cellName(cell) + " is empty and marked fixed");
        Cell& c = d.board.cells[size_t(cell)];
        packed::classCodes(cls, c.kind, c.opening);
        c.fixed = fixed;
    }
    if (bits.get(kUsedBits, kBodyBits - kUsedBits) != 0)
        return refuse(CodeFault::BadPadding,
                      "malformed code: the bits after the last cell are not zero");
    const TrackEnds ends = trackEnds(d.board);
    if (!ends.playable()) return refuse(CodeFault::NotPlayable, playableMessage(ends));
    return d;
}

Encoded encode(const Board& board, int version) {
    Encoded e;
    if (version < 0 || version > kMaxVersion) {
        e.fault = CodeFault::UnknownVersion;
        e.message = "version " + std::to_string(version) + " does not fit a code (0.." +
                    std::to_string(kMaxVersion) + ")";
        return e;
    }
    const TrackEnds ends = trackEnds(board);
    if (!ends.playable()) {
        e.fault = CodeFault::NotPlayable;
        e.message = playableMessage(ends);
        return e;
    }
    Bits bits;
    bits.put(0, version, kVersionBits);
    for (int cell = 0; cell < kCellCount; ++cell) {
        const Cell& c = board.cells[size_t(cell)];
        // A blank's code only picks its picture when it is not fixed; anything else outside
        // the table would come back as a different tile.
        const bool known =
            c.kind == TileBlank ? (c.opening == 0 || !c.fixed) : knownTile(c.kind, c.opening);
        if (!known) {
            e.fault = CodeFault::UnknownTile;
            e.message = cellName(cell) + " holds kind " + std::to_string(c.kind) +
                        " with opening " + std::to_string(c.opening) +
                        ", a tile a code cannot hold";
            return e;
        }
        const bool fixed = c.fixed && c.kind != TileNone;
        bits.put(kVersionBits + cell * kCellBits,
                 (fixed ? 16 : 0) | packed::tileClass(c.kind, c.opening), kCellBits);
    }
    for (int k = 0; k < kBodyChars; ++k)
        e.code.push_back(kAlphabet[bits.get(k * 6, 6)]);
    e.code.push_back(kAlphabet[crc6(bits)]);
    return e;
}

const char* describe(CodeFault fault) {
    switch (fault) {
    case CodeFault::None:
        return "no fault";
    case CodeFault::WrongLength:
        return "wrong length";
    case CodeFault::BadCharacter:
        return "bad character";
    case CodeFault::BadCheck:
        return "bad check character";
    case CodeFault::UnknownVersion:
        return "unknown version";
    case CodeFault::BadCell:
        return "bad cell";
    case CodeFault::BadPadding:
        return "bad padding";
    case CodeFault::NotPlayable:
        return "not one start and one goal";
    case CodeFault::UnknownTile:
        return "tile outside the table";
    }
    return "unknown fault";
}

} // namespace tw::core::share
