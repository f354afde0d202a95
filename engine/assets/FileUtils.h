#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

// Resource lookup. A bare name is tried in every search folder, front first, then in the
// default folder (the resource root). Folders added with addSearchPath(path, true) go in
// front, so the folder added last wins.
class FileUtils {
  public:
    static FileUtils* getInstance();

    void setDefaultResourceRootPath(const std::string& root);
    const std::string& getDefaultResourceRootPath() const { return _root; }
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Full path of an existing file, or "" when not found. Absolute paths are kept as they are.
    // A name found once is remembered until the folders change: a screen asks for the same
    // fonts and images hundreds of times while it is built, and each miss costs a stat per
    // folder. The remembered file is still checked; a file that appears later in a folder
    // ahead of it is only seen after the folders change.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // The whole file; "" and one log line when it is missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    // A whole file by its full path, with no lookup: it touches no shared state, so worker
    // threads may call it. False when it cannot be opened or read to its end.
    static bool readFile(const std::string& path, std::vector<unsigned char>& out);

    // Files that are listed but whose bytes are still on their way (the browser fetches the
    // pictures its first screen does not draw after that screen is up): they exist, empty,
    // until they arrive. The platform that streams files answers for a full path; elsewhere
    // nothing is ever arriving. Main thread only.
    using ArrivingCheck = bool (*)(const std::string& fullPath);
    static void setArrivingCheck(ArrivingCheck check);
    static bool isArriving(const std::string& fullPath);

    // Folder for per-user writable data (the save store lives here). Tests override it.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

  private:
    std::string _root;
    std::vector<std::string> _searchPaths;                       // each ends with '/'
    mutable std::unordered_map<std::string, std::string> _found; // name -> full path
    std::string _writablePath;
};

} // namespace tw
