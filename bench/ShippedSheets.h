#pragma once

// The sprite sheets the game ships, read from the source tree, for the picture benchmarks
// (built natively and, for the inflate benchmark, as WebAssembly run by node).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace shipped {

// The home screen's sheets first, as start-up decodes them.
inline const char* const kSheets[] = {"ui/all_image.png", "ui/backdrop.png", "tile/TilePlist.png",
                                      "guide/GuidePlist.png", "ui/all_image_2.png"};
constexpr int kSheetCount = int(sizeof kSheets / sizeof kSheets[0]);

// The file's bytes; empty when it cannot be read.
inline std::vector<uint8_t> readSheet(const char* name) {
    std::vector<uint8_t> bytes;
    const std::string path = std::string(TW_ASSETS_DIR) + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

} // namespace shipped
