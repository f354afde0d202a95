#include "Catalog.h"

#include <algorithm>
#include <set>

namespace art {

namespace {

// What the first screen draws: its sheet is small, so it is decoded and on screen first.
const std::set<std::string>& homeFrames() {
    static const std::set<std::string> names = {
        "ui/title.png",           "ui/btn_play.png",      "ui/btn_shop.png",
        "ui/btn_wide.png",        "ui/btn_music_on.png",  "ui/btn_music_off.png",
        "ui/btn_sound_on.png",    "ui/btn_sound_off.png", "ui/home_b_start02.png",
        "ui/home_b_normal05.png", "ui/home_b_goal02.png", "res/ball00.png",
        "res/3star_medium.png",   "ui/btn_settings.png",  "ui/btn_daily.png",
    };
    return names;
}

bool boardSheetFrame(const std::string& name) {
    return name.rfind("tile/", 0) == 0 || name == "ui/board.png";
}

// The bars and plates around the board, the guides and the world buttons: wide pictures that
// pack well together.
bool barSheetFrame(const std::string& name) {
    static const std::set<std::string> names = {
        "ui/header.png",
        "ui/footer.png",
        "ui/panel_small.png",
        "ui/star_header.png",
        "ui/star_header_empty.png",
    };
    return name.rfind("guide/", 0) == 0 || name.rfind("ui/btn_world", 0) == 0 ||
           names.count(name) > 0;
}

} // namespace

std::vector<SheetArt> catalog() {
    std::vector<FrameArt> all;
    addTileFrames(all);
    addGuideFrames(all);
    addHintArrowFrame(all);
    addUiFrames(all);
    addButtonFrames(all);
    addPackFrames(all);
    addBoardPieceFrames(all);
    addHomeTrackFrames(all);
    addWorldLookFrames(all);

    std::vector<SheetArt> sheets(5);
    sheets[0].plistPath = "ui/all_image.plist";     // the home screen
    sheets[1].plistPath = "tile/TilePlist.plist";   // tiles and the board tray
    sheets[2].plistPath = "guide/GuidePlist.plist"; // guides, bars, plates, world buttons
    sheets[3].plistPath = "ui/all_image_2.plist";   // dialogs, round buttons, level items, shop
    // The backdrop's smooth colour and faint lattice: a palette would show as grain once the
    // colour is stretched over the window, and in full colour they are a few kilobytes.
    sheets[4].plistPath = "ui/backdrop.plist";
    sheets[4].fullColour = true;
    for (FrameArt& f : all) {
        const bool backdrop = f.name == "ui/bg.png" || f.name == "ui/bg_pattern.png" ||
                              isWorldLookBackdropFrame(f.name);
        const size_t sheet = backdrop                     ? 4
                             : homeFrames().count(f.name) ? 0
                             : boardSheetFrame(f.name)    ? 1
                             : barSheetFrame(f.name)      ? 2
                                                          : 3;
        sheets[sheet].frames.push_back(std::move(f));
    }
    return sheets;
}

} // namespace art
