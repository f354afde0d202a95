#include "game/core/LevelReader.h"

#include "game/core/LevelReaderHandler.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace tw::core {

namespace {

// One pass over the text; the iterative parser keeps its nesting on the heap, so no input can
// run the call stack out, and the records are built as the tokens arrive, with no document.
template <unsigned kFlags, class Stream>
LevelFileContents parse(Stream& stream, std::string_view original, const LevelReadOptions& options,
                        size_t sizeHint) {
    LevelFileContents contents;
    LevelReaderHandler shapes(options, contents.levels);
    contents.levels.reserve(sizeHint / 1024 + 1);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result =
        reader.Parse<kFlags | rapidjson::kParseIterativeFlag>(stream, shapes);
    if (!result) {
        contents.levels.clear();
        if (shapes.fault() != LevelFileFault::None) {
            contents.fault = shapes.fault();
            return contents;
        }
        contents.fault = LevelFileFault::Syntax;
        contents.faultMessage = rapidjson::GetParseError_En(result.Code());
        contents.faultOffset = result.Offset();
        const size_t end = std::min(result.Offset(), original.size());
        contents.faultLine =
            1 + static_cast<size_t>(std::count(original.begin(), original.begin() + end, '\n'));
    }
    return contents;
}

LevelFileContents tooLarge(size_t size) {
    LevelFileContents contents;
    contents.fault = LevelFileFault::TooLarge;
    contents.faultOffset = size;
    return contents;
}

} // namespace

LevelFileContents readLevels(std::string_view text, const LevelReadOptions& options) {
    if (text.size() > kMaxLevelFileBytes) return tooLarge(text.size());
    rapidjson::MemoryStream stream(text.data(), text.size());
    return parse<rapidjson::kParseDefaultFlags>(stream, text, options, text.size());
}

bool loadLevelFileBytes(const std::string& path, std::string& bytes, LevelFileContents& fault) {
    auto unreadable = [&](int error) {
        fault = {};
        fault.fault = LevelFileFault::Unreadable;
        fault.faultMessage = std::strerror(error);
        return false;
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return unreadable(errno);
    struct stat info {};
    if (fstat(fileno(file), &info) != 0) {
        const int error = errno;
        std::fclose(file);
        return unreadable(error);
    }
    if (!S_ISREG(info.st_mode)) {
        std::fclose(file);
        return unreadable(EISDIR);
    }
    const size_t size = static_cast<size_t>(info.st_size);
    if (size > kMaxLevelFileBytes) {
        std::fclose(file);
        fault = tooLarge(size);
        return false;
    }
    bytes.resize(size);
    const size_t got = size ? std::fread(bytes.data(), 1, size, file) : 0;
    // A file that shrank while being read is as good as unreadable; one that grew is read to
    // the size it had.
    const bool failed = got != size || std::ferror(file);
    const int error = errno;
    std::fclose(file);
    if (failed) return unreadable(got != size ? EIO : error);
    return true;
}

LevelFileContents readLevelFile(const std::string& path, const LevelReadOptions& options) {
    std::string bytes;
    LevelFileContents fault;
    if (!loadLevelFileBytes(path, bytes, fault)) return fault;
    return readLevels(bytes, options);
}

std::string describeFault(const LevelFileContents& contents) {
    switch (contents.fault) {
    case LevelFileFault::None:
        return "no fault";
    case LevelFileFault::Unreadable:
        return "cannot be read: " + contents.faultMessage;
    case LevelFileFault::TooLarge:
        return std::to_string(contents.faultOffset) + " bytes, more than the " +
               std::to_string(kMaxLevelFileBytes) + " a level file may have";
    case LevelFileFault::Syntax:
        return contents.faultMessage + " at byte offset " + std::to_string(contents.faultOffset) +
               ", line " + std::to_string(contents.faultLine);
    case LevelFileFault::TooDeep:
        return "brackets nested deeper than " + std::to_string(kMaxLevelFileNesting);
    case LevelFileFault::NotArray:
        return "the root is not an array of levels";
    }
    return "unknown fault";
}

} // namespace tw::core
