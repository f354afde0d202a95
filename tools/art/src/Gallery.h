#pragma once
// Review pictures: every frame of a sheet on a neutral grey with its name, and sample boards
// composed from the real frames the way the game places them.
#include "Atlas.h"

#include <string>
#include <vector>

namespace art {

// Every packed sheet, searched by frame name.
struct SheetSet {
    const std::vector<PackedSheet>& sheets;
};

// `pixelsPerPoint` 2 shows frames at full resolution, 1 at the size a phone shows them.
bool writeSheetGallery(const PackedSheet& sheet, const std::string& path, double pixelsPerPoint);
// `withGuide` lays the hint over the track.
bool writeBoardSample(const SheetSet& all, const std::string& path, bool withGuide);

// Mock screens (game, world select, level select with a dialog) to judge the pictures together.
bool writeScreenSamples(const SheetSet& all, const std::string& dir);

// Four moments of the star burst over a tile, simulated from the burst's own settings.
bool writeBurstPreview(const SheetSet& all, const std::string& path);

} // namespace art
