#include "game/core/LevelReaderHandler.h"

#include "game/core/TrackRules.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cstring>

namespace tw::core {

namespace {

constexpr unsigned bit(int field) {
    return 1u << field;
}

template <size_t N> bool is(const char* name, rapidjson::SizeType length, const char (&word)[N]) {
    return length == N - 1 && std::memcmp(name, word, N - 1) == 0;
}

const char* fieldName(int field) {
    static const char* const names[] = {"",      "data",       "path", "moves", "t", "a",
                                        "isFix", "isPathCell", "x",    "y",     "d"};
    return names[field];
}

} // namespace

// The token calls run some hundred thousand times per file: into the parser's loop with them.
#define HOT inline RAPIDJSON_FORCEINLINE

bool LevelReaderHandler::stop(LevelFileFault fault) {
    stopped = fault;
    return false;
}

HOT bool LevelReaderHandler::Key(const char* name, rapidjson::SizeType length, bool) {
    if (resumeAt >= 0) return true;
    field = Other;
    // Each shape has its own few names; a name is compared with the spellings of its shape.
    const char c = length == 1 ? *name : '\0';
    switch (where) {
    case Where::Level:
        if (is(name, length, "data"))
            field = Data;
        else if (is(name, length, "path"))
            field = Path;
        else if (is(name, length, "moves"))
            field = Moves;
        break;
    case Where::Cell:
        if (c == 't' || c == 'a')
            field = c == 't' ? T : A;
        else if (is(name, length, "isFix"))
            field = IsFix;
        else if (is(name, length, "isPathCell"))
            field = IsPathCell;
        break;
    case Where::Step:
        field = c == 'x' ? X : c == 'y' ? Y : c == 't' ? T : c == 'a' ? A : Other;
        break;
    case Where::Slide:
        field = c == 'x' ? X : c == 'y' ? Y : c == 'd' ? D : Other;
        break;
    default:
        break;
    }
    if (field == Other) return true;
    // A repeated member is passed over: the first one counts.
    unsigned& seen = where == Where::Level ? levelSeen : itemSeen;
    if (seen & bit(field)) {
        field = Other;
        return true;
    }
    seen |= bit(field);
    switch (field) {
    case T:
        intSlot = where == Where::Cell ? &cell.kind : &step.kind;
        break;
    case A:
        intSlot = where == Where::Cell ? &cell.opening : &step.opening;
        break;
    case X:
        intSlot = where == Where::Step ? &step.x : &slide.x;
        break;
    case Y:
        intSlot = where == Where::Step ? &step.y : &slide.y;
        break;
    case D:
        intSlot = &slide.dir;
        break;
    case IsFix:
        boolSlot = &cell.fixed;
        break;
    case IsPathCell:
        boolSlot = &pathCell;
        break;
    default:
        break;
    }
    return true;
}

HOT bool LevelReaderHandler::scalar(Token token) {
    intSlot = nullptr;
    boolSlot = nullptr;
    if (resumeAt >= 0) return true;
    switch (where) {
    case Where::Root:
        return stop(LevelFileFault::NotArray);
    case Where::Levels:
        beginLevel();
        fail("the level is not an object");
        return true;
    case Where::Level:
        return levelMember(token);
    case Where::Data:
        fail(column >= kGridSize
                 ? std::string("\"data\" does not hold 4 columns")
                 : "column " + std::to_string(column) + " of \"data\" is not an array");
        return true;
    case Where::Column:
        if (row >= kGridSize) {
            fail("column " + std::to_string(column) + " of \"data\" does not hold 4 cells");
            return true;
        }
        [[fallthrough]];
    case Where::Route:
        fail(itemName() + ": not an object");
        return true;
    case Where::Moves:
        if (readSlides) fail(itemName() + ": not an object");
        ++moves;
        return true;
    case Where::Cell:
    case Where::Step:
    case Where::Slide:
        return itemMember(token);
    }
    return true;
}

HOT bool LevelReaderHandler::open(Token token) {
    intSlot = nullptr;
    boolSlot = nullptr;
    if (++depth > kMaxLevelFileNesting) return stop(LevelFileFault::TooDeep);
    if (resumeAt >= 0) return true;
    switch (where) {
    case Where::Root:
        if (token != Token::Array) return stop(LevelFileFault::NotArray);
        where = Where::Levels;
        return true;
    case Where::Levels:
        beginLevel();
        if (token == Token::Object)
            where = Where::Level;
        else
            fail("the level is not an object");
        return true;
    case Where::Level:
        return levelMember(token);
    case Where::Data:
        if (column >= kGridSize)
            fail("\"data\" does not hold 4 columns");
        else if (token != Token::Array)
            fail("column " + std::to_string(column) + " of \"data\" is not an array");
        else {
            where = Where::Column;
            row = 0;
        }
        return true;
    case Where::Column:
    case Where::Route:
    case Where::Moves:
        if (where == Where::Column && row >= kGridSize)
            fail("column " + std::to_string(column) + " of \"data\" does not hold 4 cells");
        else if (where == Where::Moves && !readSlides) {
            ++moves;
            resumeAt = depth - 1; // only the count matters
        } else if (token != Token::Object)
            fail(itemName() + ": not an object");
        else {
            itemSeen = 0;
            cell = {};
            pathCell = false;
            step = {};
            slide = {};
            where = where == Where::Column  ? Where::Cell
                    : where == Where::Route ? Where::Step
                                            : Where::Slide;
        }
        return true;
    case Where::Cell:
    case Where::Step:
    case Where::Slide:
        return itemMember(token);
    }
    return true;
}

HOT bool LevelReaderHandler::close() {
    --depth;
    if (resumeAt >= 0) {
        if (depth != resumeAt) return true;
        resumeAt = -1;
        if (!levels.back().playable() && depth == 1) endLevel();
        return true;
    }
    switch (where) {
    case Where::Root:
    case Where::Levels:
        where = Where::Root; // the parser itself refuses anything after the root
        return true;
    case Where::Level:
        finishLevel();
        return true;
    case Where::Data:
        if (column != kGridSize)
            fail("\"data\" does not hold 4 columns");
        else
            where = Where::Level;
        return true;
    case Where::Column:
        if (row != kGridSize)
            fail("column " + std::to_string(column) + " of \"data\" does not hold 4 cells");
        else {
            ++column;
            where = Where::Data;
        }
        return true;
    case Where::Route:
        where = Where::Level;
        return true;
    case Where::Moves:
        levels.back().record.targetMoves = moves;
        where = Where::Level;
        return true;
    case Where::Cell:
        finishCell();
        return true;
    case Where::Step:
        finishStep();
        return true;
    case Where::Slide:
        finishSlide();
        return true;
    }
    return true;
}

void LevelReaderHandler::beginLevel() {
    levels.emplace_back();
    levelSeen = 0;
    column = steps = moves = 0;
}

void LevelReaderHandler::fail(std::string why) {
    LevelSlot& slot = levels.back();
    if (slot.playable()) slot.problem = std::move(why);
    if (depth <= 1)
        endLevel();
    else
        resumeAt = 1;
}

void LevelReaderHandler::endLevel() {
    LevelSlot& slot = levels.back();
    if (!slot.playable()) slot.record = LevelRecord{};
    where = Where::Levels;
}

void LevelReaderHandler::finishLevel() {
    static const Field members[] = {Data, Path, Moves};
    if (missing(levelSeen, members, 3)) return;
    const TrackEnds ends = trackEnds(levels.back().record.board);
    if (!ends.playable()) {
        fail("needs exactly one start tile and exactly one goal tile, has " +
             std::to_string(ends.starts) + " and " + std::to_string(ends.goals));
        return;
    }
    endLevel();
}

bool LevelReaderHandler::levelMember(Token token) {
    switch (field) {
    case Data:
        enterList(token, Where::Data, "data");
        column = 0;
        return true;
    case Path:
        enterList(token, Where::Route, "path");
        return true;
    case Moves:
        enterList(token, Where::Moves, "moves");
        return true;
    default:
        if (token == Token::Object || token == Token::Array) resumeAt = depth - 1;
        return true;
    }
}

void LevelReaderHandler::enterList(Token token, Where list, const char* name) {
    if (token == Token::Array)
        where = list;
    else
        fail(std::string("\"") + name + "\" is missing or not an array");
}

HOT bool LevelReaderHandler::itemMember(Token token) {
    switch (field) {
    case T:
        intMember(token, where == Where::Cell ? cell.kind : step.kind);
        break;
    case A:
        intMember(token, where == Where::Cell ? cell.opening : step.opening);
        break;
    case X:
        intMember(token, where == Where::Step ? step.x : slide.x);
        break;
    case Y:
        intMember(token, where == Where::Step ? step.y : slide.y);
        break;
    case D:
        intMember(token, slide.dir);
        break;
    case IsFix:
        boolMember(token, cell.fixed);
        break;
    case IsPathCell:
        boolMember(token, pathCell);
        break;
    default:
        if (token == Token::Object || token == Token::Array) resumeAt = depth - 1;
        break;
    }
    return true;
}

HOT void LevelReaderHandler::intMember(Token token, int32_t& out) {
    if (token == Token::Int)
        out = number;
    else
        fail(itemName() + ": \"" + fieldName(field) + "\" is not a 32-bit integer");
}

HOT void LevelReaderHandler::boolMember(Token token, bool& out) {
    if (token == Token::Bool)
        out = flag;
    else
        fail(itemName() + ": \"" + fieldName(field) + "\" is not true or false");
}

bool LevelReaderHandler::missing(unsigned seen, const Field* fields, int count) {
    for (int k = 0; k < count; ++k) {
        if (seen & bit(fields[k])) continue;
        const std::string name = fieldName(fields[k]);
        if (where == Where::Level)
            fail("\"" + name + "\" is missing or not an array");
        else
            fail(itemName() + ": missing \"" + name + "\"");
        return true;
    }
    return false;
}

void LevelReaderHandler::finishCell() {
    static const Field members[] = {T, A, IsFix, IsPathCell};
    if (itemSeen != (bit(T) | bit(A) | bit(IsFix) | bit(IsPathCell)) &&
        missing(itemSeen, members, 4))
        return;
    // Any codes will do: a tile the openings table does not name is a plain blank.
    LevelRecord& record = levels.back().record;
    const int index = cellNumber(column, row);
    record.board.cells[index] = cell;
    record.pathCells[index] = pathCell;
    ++row;
    where = Where::Column;
}

void LevelReaderHandler::finishStep() {
    static const Field members[] = {X, Y, T, A};
    if (itemSeen != (bit(X) | bit(Y) | bit(T) | bit(A)) && missing(itemSeen, members, 4)) return;
    if (!onGrid(step.x, step.y)) {
        fail(itemName() + ": cell (" + std::to_string(step.x) + "," + std::to_string(step.y) +
             ") is off the board");
        return;
    }
    levels.back().record.route.push_back(step);
    ++steps;
    where = Where::Route;
}

void LevelReaderHandler::finishSlide() {
    static const Field members[] = {X, Y, D};
    if (itemSeen != (bit(X) | bit(Y) | bit(D)) && missing(itemSeen, members, 3)) return;
    levels.back().record.slides.push_back(slide);
    ++moves;
    where = Where::Moves;
}

// Names the item being read, for a reason: "cell (1,2)", "path step 3", "move 0".
std::string LevelReaderHandler::itemName() const {
    switch (where) {
    case Where::Column:
    case Where::Cell:
        return "cell (" + std::to_string(column) + "," + std::to_string(row) + ")";
    case Where::Route:
    case Where::Step:
        return "path step " + std::to_string(steps);
    default:
        return "move " + std::to_string(moves);
    }
}

// The parser is instantiated here, beside the handler, so that the token calls are inlined
// into its loop. It recurses once per bracket, but the handler is told of each bracket before
// the parser goes into it and stops it at kMaxLevelFileNesting, so no input runs the call stack
// out: the same safety as RapidJSON's iterative mode in the same single pass, and about a
// fifth less time than it (bench_shell_parse shows both). Parsing in place spares copying
// every key (a third of the time).
LevelFileContents parseLevelTextInPlace(char* text, size_t size, const LevelReadOptions& options) {
    LevelFileContents contents;
    // Editors that save UTF-8 with a byte-order mark put three bytes before the root; as
    // blanks they leave every offset and line of a fault where it is in the file.
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) std::memset(text, ' ', 3);
    // The shipped file spends about 1.2 KB per level.
    contents.levels.reserve(size / 1024 + 1);
    LevelReaderHandler handler(options, contents.levels);
    rapidjson::InsituStringStream stream(text);
    rapidjson::Reader reader;
    rapidjson::ParseResult result = reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
    // The stream ends at the first NUL; one before the end leaves bytes unread.
    if (result && stream.Tell() != size)
        result.Set(rapidjson::kParseErrorDocumentRootNotSingular, stream.Tell());
    if (result) return contents;
    contents.levels.clear();
    contents.fault = handler.fault();
    if (contents.fault != LevelFileFault::None) return contents;
    contents.fault = LevelFileFault::Syntax;
    contents.faultMessage = rapidjson::GetParseError_En(result.Code());
    contents.faultOffset = result.Offset();
    return contents;
}

} // namespace tw::core
