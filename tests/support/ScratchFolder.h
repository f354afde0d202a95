#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace twtest {

// A fresh folder under /tmp that is removed, with everything in it, when this goes away.
// Declared static, it lives until the process exits, so a folder shared by a whole test
// binary is still cleaned up. A test that stops early on a failed assertion leaves nothing.
class ScratchFolder {
  public:
    // prefix names the folder, e.g. "tw_board_"; six random characters follow it.
    explicit ScratchFolder(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
    }
    ~ScratchFolder() {
        if (folder.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !folder.empty(); }
    // The folder's path without a trailing slash; empty when it could not be made.
    const std::string& path() const { return folder; }

  private:
    std::string folder;
};

} // namespace twtest
