#pragma once

// The level reader's half that knows the file's shapes: it takes the parser's tokens one by
// one and fills a slot per level object as they arrive. A level that breaks a rule gets its
// reason (the only string it builds) and the rest of that level object is passed over.

#include "game/core/LevelReader.h"

#include <rapidjson/rapidjson.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tw::core {

// One pass of the parser over `size` bytes of text followed by a NUL, the records built as the
// tokens arrive. The text is overwritten (strings are decoded in place), so a syntax fault's
// line is left 0 for the caller, who knows the original bytes, to fill.
LevelFileContents parseLevelTextInPlace(char* text, size_t size, const LevelReadOptions& options);

class LevelReaderHandler {
  public:
    LevelReaderHandler(const LevelReadOptions& options, std::vector<LevelSlot>& levels)
        : readSlides(options.readSlides), levels(levels) {}
    // Set when the handler itself stopped the parser.
    LevelFileFault fault() const { return stopped; }

    // The parser's tokens; false stops it.
    bool Null() { return scalar(Token::Other); }
    bool Bool(bool b) {
        if (boolSlot) return fill(boolSlot, b);
        flag = b;
        return scalar(Token::Bool);
    }
    bool Int(int i) {
        if (intSlot) return fill(intSlot, i);
        number = i;
        return scalar(Token::Int);
    }
    bool Uint(unsigned u) {
        if (u > INT32_MAX) return scalar(Token::Number);
        if (intSlot) return fill(intSlot, static_cast<int32_t>(u));
        number = static_cast<int32_t>(u);
        return scalar(Token::Int);
    }
    bool Int64(int64_t) { return scalar(Token::Number); }
    bool Uint64(uint64_t) { return scalar(Token::Number); }
    bool Double(double) { return scalar(Token::Number); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return scalar(Token::Number); }
    bool String(const char*, rapidjson::SizeType, bool) { return scalar(Token::Other); }
    bool Key(const char* name, rapidjson::SizeType length, bool);
    bool StartObject() { return open(Token::Object); }
    bool StartArray() { return open(Token::Array); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

  private:
    // Number: a number that is no 32-bit integer. Other: a string or null.
    enum class Token : uint8_t { Int, Number, Bool, Other, Object, Array };
    // The container the next token belongs to.
    enum class Where : uint8_t {
        Root,
        Levels,
        Level,
        Data,
        Column,
        Cell,
        Route,
        Step,
        Moves,
        Slide
    };
    // The members the reader knows; bit positions in the seen-masks.
    enum Field : uint8_t { Other, Data, Path, Moves, T, A, IsFix, IsPathCell, X, Y, D };

    // The common case: the value of a member just named, of the type it should have.
    template <class T> bool fill(T*& slot, T value) {
        *slot = value;
        slot = nullptr;
        return true;
    }
    bool scalar(Token token);
    bool open(Token token);
    bool close();
    bool stop(LevelFileFault fault);

    void beginLevel();
    void endLevel();
    void finishLevel();
    void finishCell();
    void finishStep();
    void finishSlide();
    // Marks the current level broken and passes over the rest of it.
    void fail(std::string why);

    bool levelMember(Token token);
    bool itemMember(Token token);
    void enterList(Token token, Where list, const char* name);
    void intMember(Token token, int32_t& out);
    void boolMember(Token token, bool& out);
    bool missing(unsigned needed, const Field* fields, int count);
    std::string itemName() const;

    const bool readSlides;
    std::vector<LevelSlot>& levels;
    LevelFileFault stopped = LevelFileFault::None;

    Where where = Where::Root;
    int depth = 0;     // containers open
    int resumeAt = -1; // while set, tokens are passed over until `depth` is back at it
    Field field = Other;
    // Where the value of the member just named goes when it has the member's type: set by
    // Key, taken by that value (any other token clears them).
    int32_t* intSlot = nullptr;
    bool* boolSlot = nullptr;
    unsigned levelSeen = 0, itemSeen = 0;
    int32_t number = 0;
    bool flag = false;

    int column = 0, row = 0, steps = 0, moves = 0;
    Cell cell;
    bool pathCell = false;
    RouteStep step;
    SolutionSlide slide;
};

} // namespace tw::core
