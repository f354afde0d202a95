#include "engine/assets/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/storage/KvStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tw {

namespace {
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Reads a whole file; false when it cannot be opened or read to its end.
template <class Buffer> bool readWhole(const std::string& path, Buffer& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
} // namespace

namespace {
FileUtils::ArrivingCheck g_arriving = nullptr;
} // namespace

void FileUtils::setArrivingCheck(ArrivingCheck check) {
    g_arriving = check;
}

bool FileUtils::isArriving(const std::string& fullPath) {
    return g_arriving && !fullPath.empty() && g_arriving(fullPath);
}

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    _root = withSlash(root);
    _found.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string folder = withSlash(path);
    _found.clear();
    // Adding a folder again moves it: the folder added last is the one that wins.
    _searchPaths.erase(std::remove(_searchPaths.begin(), _searchPaths.end(), folder),
                       _searchPaths.end());
    if (front)
        _searchPaths.insert(_searchPaths.begin(), folder);
    else
        _searchPaths.push_back(folder);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    _found.clear();
    for (const std::string& p : paths)
        addSearchPath(p, false);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : "";
    if (auto it = _found.find(filename); it != _found.end()) {
        if (isRegularFile(it->second)) return it->second;
        _found.erase(it);
    }
    for (const std::string& folder : _searchPaths) {
        std::string candidate = (isAbsolute(folder) ? folder : _root + folder) + filename;
        if (isRegularFile(candidate)) return _found[filename] = candidate;
    }
    std::string candidate = _root + filename;
    if (!isRegularFile(candidate)) return "";
    return _found[filename] = candidate;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::string text;
    if (path.empty()) {
        log("FileUtils: file not found: %s", filename.c_str());
        return "";
    }
    if (!readWhole(path, text)) {
        log("FileUtils: cannot read %s", path.c_str());
        return "";
    }
    return text;
}

bool FileUtils::readFile(const std::string& path, std::vector<unsigned char>& out) {
    return readWhole(path, out);
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::vector<unsigned char> data;
    if (path.empty()) {
        log("FileUtils: file not found: %s", filename.c_str());
        return data;
    }
    if (!readWhole(path, data)) {
        log("FileUtils: cannot read %s", path.c_str());
        data.clear();
    }
    return data;
}

std::string FileUtils::getWritablePath() const {
    // The platform's per-user folder, asked once, unless a host or a test chose one.
    if (_writablePath.empty())
        const_cast<FileUtils*>(this)->_writablePath = platformUserDataFolder();
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withSlash(path);
}

} // namespace tw
