#pragma once
// What the tool makes: the sprite sheets, each a list of named pictures with their size in
// design points and the function that draws them. docs/frames.md says which sheet holds what.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

struct FrameArt {
    std::string name;
    double w = 0, h = 0;                // design points
    std::function<void(cairo_t*)> draw; // draws on a context already scaled to points
};

struct SheetArt {
    std::string plistPath;   // relative to the output folder, e.g. "tile/TilePlist.plist"
    bool fullColour = false; // written as RGBA, not quantised to a palette
    std::vector<FrameArt> frames;
};

// The home screen's sheet first, then the tile, guide and second interface sheets, and the
// backdrop's.
std::vector<SheetArt> catalog();

// The pieces of each sheet (Pieces.cpp, Ui.cpp, Buttons.cpp, Packs.cpp).
void addTileFrames(std::vector<FrameArt>& out);
void addHomeTrackFrames(std::vector<FrameArt>& out); // copies of three tiles for the home screen
void addGuideFrames(std::vector<FrameArt>& out);
void addHintArrowFrame(std::vector<FrameArt>& out);   // the best next slide's arrow
void addBoardPieceFrames(std::vector<FrameArt>& out); // star, ball
void addUiFrames(std::vector<FrameArt>& out);
void addButtonFrames(std::vector<FrameArt>& out);
void addPackFrames(std::vector<FrameArt>& out); // the shop's three pack pictures
// The worlds' tinted pictures and emblems (WorldArt.cpp); the smooth ones go with the backdrop.
void addWorldLookFrames(std::vector<FrameArt>& out);
bool isWorldLookBackdropFrame(const std::string& name);
// A world's emblem on a disc of its colour (Buttons.cpp), world 0..3.
void worldMedallion(cairo_t* cr, int world, double cx, double cy, double r);

} // namespace art
