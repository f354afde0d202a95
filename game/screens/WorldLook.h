#pragma once

#include "engine/base/Types.h"

namespace tw {
class Node;
class Sprite;
} // namespace tw

// Each world's own look on the screens of its levels: its colour over the backdrop and the
// top bar, and on the level select its name and emblem in the title. One neutral backdrop
// and one white wash of the bar's shape serve all four worlds, tinted as they are drawn.
namespace worldlook {

struct Palette {
    const char* name;     // "Meadow", shown upper case
    tw::Color3B backdrop; // multiplies the grey backdrop ("ui/bg_world.png")
    tw::Color3B header;   // the wash over the top bar
};

constexpr int kNoWorld = -1; // a board from a code: the game's own look

// The palette of world 0..3, or null for any other value.
const Palette* palette(int world);

} // namespace worldlook

class WorldLook {
  public:
    // The screen's stretched backdrop sprite and its top bar, either of which may be missing;
    // the wash becomes the bar's child, drawn over its picture and under its parts.
    void attach(tw::Node* backdrop, tw::Node* header);
    // The level select's title (a text) and the emblem, its child, beside it.
    void attachTitle(tw::Node* title, tw::Node* emblem);
    // Shows a world's look, or with kNoWorld the game's own (the plain backdrop, no wash).
    void show(int world);
    // The bar's picture may run wider than the bar on a wide window (its band); the wash
    // follows. Run after the bar is fitted to the window.
    void fitToHeader();

    // For state dumps and tests.
    int getWorld() const { return world; }
    tw::Color3B getBackdropTint() const;
    tw::Color3B getHeaderTint() const;
    bool isWashShown() const;

  private:
    void placeEmblem();
    tw::Sprite* backdrop = nullptr;
    tw::Node* header = nullptr;
    tw::Sprite* wash = nullptr;
    tw::Node* title = nullptr;
    tw::Node* emblem = nullptr;
    int world = worldlook::kNoWorld;
};
