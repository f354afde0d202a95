#pragma once

#include "engine/base/Types.h"

#include <vector>

namespace tw {
class Node;
class Sprite;
} // namespace tw

// How a screen composed for the 720 x 1280 box meets a window of another shape. The root is
// centred on the window, so on a taller window the box leaves bands above and below it and on
// a wider one bands at its sides. Bars belong at the window's edges, not the box's: they keep
// the distance to their edge that the layout gives them inside the box.
//
// Everything is computed from the layout's own positions and sizes, so placing a screen again
// for another window (a resize, a rotation) lands where placing it once would have.
namespace screen {

enum class Edge { None, Top, Bottom };

// How far a dialog's dimming layer reaches beyond the window on every side.
inline constexpr float kDimMargin = 20;

// Where a node of the root's space goes so that it keeps its layout distance to `edge` of the
// window, the root (size `box`) being centred on a window of size `win`.
tw::Vec2 pinToEdge(const tw::Vec2& home, Edge edge, const tw::Size& box, const tw::Size& win);
// How far the top bars' back and shop buttons move outwards on a window wider than the box:
// towards the window's sides by the band the window adds there, at most 115 units (where a
// 4:3 tablet puts them).
float topBarShift(const tw::Size& box, const tw::Size& win);
// The uniform scale of the game screen's header bar: the window's width, so the bar runs from
// side to side, up to the 4:3 tablet's 960 units (wider still, the bar would grow over the
// board).
float headerScale(float barWidth, const tw::Size& win);
// A bar scaled uniformly (so its parts keep their shapes) whose picture must still run from
// side to side of a window wider than the bar grows: a copy of the bar's own picture laid over
// it, under its parts, and stretched sideways by fitBarBand. Null when the bar has no picture.
tw::Sprite* makeBarBand(tw::Sprite* bar);
// Stretches the band to the window's width around the bar's centre; hidden while the bar
// itself spans the window.
void fitBarBand(tw::Sprite* band, const tw::Sprite* bar, const tw::Size& win);

// Where the game screen's board goes in a window: the uniform scale of the board (its
// background `side` units square, composed centred on `home`) and its new centre, given where
// the header's bottom edge and the footer's top edge stand now and stood in the layout (all
// in the root's space). The board grows with the window's width to the share of it the
// layout gives (588 of 720, up to 92 % on windows taller than 16:9, whose sides are
// otherwise bare), never smaller than composed, and as far as the band allows stays clear of
// both bars with room for a line of text under it. It moves with the band between the bars.
struct BoardFit {
    float scale = 1;
    tw::Vec2 centre;
};
BoardFit fitBoard(const tw::Vec2& home, float side, float headerBottom, float footerTop,
                  float layoutHeaderBottom, float layoutFooterTop, const tw::Size& win);

// The level grid's scroll view fitted into a band of the root's space: as much of the band as
// shows whole rows at rest (rows `rowHeight` high every `rowPitch`, the first `firstRowInset`
// below the top), ending before a further row would begin, so no sliver of the next row
// shows. It hangs from the band's top, as a list does. A band too low for one row is kept.
struct ViewFit {
    float bottom = 0, height = 0;
};
ViewFit fitRows(float bandBottom, float bandHeight, float firstRowInset, float rowPitch,
                float rowHeight);

// The edge-bound parts of one screen, remembered with their layout positions and sizes.
class WindowFit {
  public:
    // Keeps the node's distance to an edge; `outward` -1 or +1 also moves it towards the left
    // or right side by topBarShift.
    void pin(tw::Node* node, Edge edge, int outward = 0);
    // A backdrop sprite stretched over the whole window.
    void stretch(tw::Node* sprite);
    // A bar stretched sideways to the window's width (its children stretch with it).
    void stretchWidth(tw::Node* bar);
    // A panel whose picture spans the window's width (a bar's background); the layout's
    // anchor keeps it centred.
    void spanWidth(tw::Node* panel);
    // A panel that covers the whole window with a margin (a dialog's dimming layer), never
    // smaller than the layout made it.
    void cover(tw::Node* panel, float margin);
    // Places everything for the current window; `root` gives the box.
    void apply(const tw::Node* root) const;

  private:
    enum class Kind { Pin, Stretch, StretchWidth, Span, Cover };
    struct Part {
        tw::Node* node;
        Kind kind;
        tw::Vec2 home;
        tw::Size size;
        Edge edge;
        int outward;
        float margin;
    };
    std::vector<Part> parts;
};

// The top bar of the world and level selects: the backdrop, the header bar stretched to the
// window's width, its title, and the back and shop buttons pinned to the top and pushed out
// towards the window's sides.
void pinTopBar(WindowFit& fit, tw::Node* root, tw::Node* back, tw::Node* shop);

} // namespace screen
