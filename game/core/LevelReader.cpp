#include "game/core/LevelReader.h"

#include "game/core/LevelReaderHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace tw::core {

namespace {

LevelFileContents tooLarge(size_t size) {
    LevelFileContents contents;
    contents.fault = LevelFileFault::TooLarge;
    contents.faultOffset = size;
    return contents;
}

// A buffer for the parser to work in: the bytes and a NUL, uninitialised until filled.
std::unique_ptr<char[]> parseBuffer(size_t size) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]);
    if (buffer) buffer[size] = '\0';
    return buffer;
}

void setFaultLine(LevelFileContents& contents, std::string_view original) {
    if (contents.fault != LevelFileFault::Syntax) return;
    const size_t end = std::min(contents.faultOffset, original.size());
    contents.faultLine =
        1 + static_cast<size_t>(std::count(original.begin(), original.begin() + end, '\n'));
}

LevelFileContents unreadable(int error) {
    LevelFileContents fault;
    fault.fault = LevelFileFault::Unreadable;
    fault.faultMessage = std::strerror(error);
    return fault;
}

// The open file and its size; null (and the fault) when it cannot be read or is too large,
// which is known before a byte of it is read.
std::FILE* openSized(const std::string& path, size_t& size, LevelFileContents& fault) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        fault = unreadable(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        fault = unreadable(S_ISDIR(info.st_mode) ? EISDIR : errno);
        std::fclose(file);
        return nullptr;
    }
    size = static_cast<size_t>(info.st_size);
    if (size > kMaxLevelFileBytes) {
        fault = tooLarge(size);
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// One read of the whole file; a file that shrank meanwhile is as good as unreadable, one that
// grew is read to the size it had.
bool readAll(std::FILE* file, char* into, size_t size, LevelFileContents& fault) {
    const size_t got = size ? std::fread(into, 1, size, file) : 0;
    const bool failed = got != size || std::ferror(file);
    const int error = got != size && !std::ferror(file) ? EIO : errno;
    std::fclose(file);
    if (failed) fault = unreadable(error);
    return !failed;
}

} // namespace

LevelFileContents readLevels(std::string_view text, const LevelReadOptions& options) {
    if (text.size() > kMaxLevelFileBytes) return tooLarge(text.size());
    std::unique_ptr<char[]> buffer = parseBuffer(text.size());
    if (!buffer) return unreadable(ENOMEM);
    std::memcpy(buffer.get(), text.data(), text.size());
    LevelFileContents contents = parseLevelTextInPlace(buffer.get(), text.size(), options);
    setFaultLine(contents, text);
    return contents;
}

bool loadLevelFileBytes(const std::string& path, std::string& bytes, LevelFileContents& fault) {
    size_t size = 0;
    std::FILE* file = openSized(path, size, fault);
    if (!file) return false;
    bytes.resize(size);
    return readAll(file, bytes.data(), size, fault);
}

LevelFileContents readLevelFile(const std::string& path, const LevelReadOptions& options) {
    LevelFileContents fault;
    size_t size = 0;
    std::FILE* file = openSized(path, size, fault);
    if (!file) return fault;
    std::unique_ptr<char[]> bytes = parseBuffer(size);
    if (!bytes) {
        std::fclose(file);
        return unreadable(ENOMEM);
    }
    if (!readAll(file, bytes.get(), size, fault)) return fault;
    LevelFileContents contents = parseLevelTextInPlace(bytes.get(), size, options);
    // The parser decoded strings over the bytes, which may have made new line breaks: the
    // line of a fault is counted on the file as it is (only ever on this rare path).
    if (contents.fault == LevelFileFault::Syntax) {
        std::string original;
        LevelFileContents unused;
        if (loadLevelFileBytes(path, original, unused)) setFaultLine(contents, original);
    }
    return contents;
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
