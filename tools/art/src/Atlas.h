#pragma once
// Packs drawn pictures into one texture and writes the sheet's property list.
#include "Catalog.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace art {

inline constexpr int kPadding = 4; // pixels between frames, against bleeding (even)
// The largest sheet side: every phone's GPU takes 2048, and a smaller sheet decodes sooner.
inline constexpr int kMaxSheetSide = 2048;

struct Placed {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0; // pixels in the sheet
};

struct PackedSheet {
    std::vector<Placed> frames;       // sorted by name
    cairo_surface_t* image = nullptr; // owned; the whole sheet
    int width = 0, height = 0;
    PackedSheet() = default;
    PackedSheet(const PackedSheet&) = delete;
    PackedSheet& operator=(const PackedSheet&) = delete;
    PackedSheet(PackedSheet&& o) noexcept;
    ~PackedSheet();
};

// Draws every frame of `sheet` and packs them into the smallest texture (sides multiples of
// 64, at most kMaxSheetSide) that holds them all. False with a message
// when they do not fit.
bool packSheet(const SheetArt& sheet, PackedSheet& out);

// The texture-atlas property list (format 2) for a packed sheet.
std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFileName);

bool writeText(const std::string& path, const std::string& text);
bool writePng(cairo_surface_t* s, const std::string& path);
// Creates the folder and its parents.
bool makeDirs(const std::string& path);

} // namespace art
