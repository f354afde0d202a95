#include "Catalog.h"

namespace art {

std::vector<SheetArt> catalog() {
    std::vector<SheetArt> sheets(3);
    sheets[0].plistPath = "tile/TilePlist.plist";
    addTileFrames(sheets[0].frames);
    sheets[1].plistPath = "guide/GuidePlist.plist";
    addGuideFrames(sheets[1].frames);
    sheets[2].plistPath = "ui/all_image.plist";
    addUiFrames(sheets[2].frames);
    addButtonFrames(sheets[2].frames);
    addBoardPieceFrames(sheets[2].frames);
    addHomeTrackFrames(sheets[2].frames);
    return sheets;
}

} // namespace art
