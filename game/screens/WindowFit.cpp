/*
 * Adapts a screen laid out at one design size to the window it really gets. The registration calls
 * record each node with the position and size it has at that moment, and apply() works out pins,
 * widths, spans and covers from those records, so running it again after a resize does not add one
 * shift to another. Register a node while it still stands where the layout put it. The free
 * functions for the header, board and rows only calculate or dress a bar, for screens that place
 * those parts themselves.
 */
#include "game/screens/WindowFit.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/screens/ScreenCommon.h"

#include <algorithm>
#include <cmath>

using namespace tw;

namespace screen {

namespace {
constexpr float kMaxTopBarShift = 115;
constexpr float kWidestHeader = 960; // a 4:3 tablet's design width
} // namespace

// Half the height the window has beyond the box lies past each edge. With a box 1280 high in a
// window of 1480, a top part rises by 100 and a bottom part drops by 100; a window shorter than
// the box moves both inwards.
Vec2 pinToEdge(const Vec2& home, Edge edge, const Size& box, const Size& win) {
    const float band = (win.height - box.height) * 0.5f;
    switch (edge) {
    case Edge::Top:
        return Vec2(home.x, home.y + band);
    case Edge::Bottom:
        return Vec2(home.x, home.y - band);
    case Edge::None:
        break;
    }
    return home;
}

// For a box 720 wide, a window of 800 gives 40 and one of 1000 gives 115, not 140. A window
// narrower than the box gives 0, so the buttons are not pulled inwards.
float topBarShift(const Size& box, const Size& win) {
    return std::clamp((win.width - box.width) * 0.5f, 0.0f, kMaxTopBarShift);
}

float headerScale(float barWidth, const Size& win) {
    if (barWidth <= 0) return 1;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the bar is wider than 960. A 720 bar in a 1200 window is scaled by 960/720,
    // about 1.33.
    return std::clamp(win.width, barWidth, std::max(barWidth, kWidestHeader)) / barWidth;
}

// Call it once per bar: another call would raise the parts a further step and add a second band.
// The band starts hidden, and fitBarBand decides when it shows.
Sprite* makeBarBand(Sprite* bar) {
    if (!bar || !bar->getSpriteFrame()) return nullptr;
    Sprite* band = Sprite::createWithSpriteFrame(bar->getSpriteFrame());
    if (!band) return nullptr;
    // The bar's parts move one step up, so the band, at the bottom step, is drawn after the
    // bar's own picture and before every part.
    const std::vector<Node*> parts = bar->getChildren().raw(); // re-ordering moves them
    for (Node* part : parts)
        if (part->getLocalZOrder() >= 0) part->setLocalZOrder(part->getLocalZOrder() + 1);
    band->setAnchorPoint(Vec2(0.5f, 0));
    band->setPosition(Vec2(bar->getContentSize().width * 0.5f, 0));
    band->setVisible(false);
    bar->addChild(band, 0, "header_band");
    return band;
}

void fitBarBand(Sprite* band, const Sprite* bar, const Size& win) {
    if (!band || !bar) return;
    const float shown = bar->getContentSize().width * bar->getScaleX();
    // The band is the bar's child and inherits its scale, so the stretch is measured against the
    // bar's width as shown: 960 in a window of 1200 gives 1.25. A bar that already fills the
    // window hides the band.
    const float stretch = shown > 0 ? win.width / shown : 1;
    band->setScaleX(std::max(1.0f, stretch));
    band->setVisible(stretch > 1);
}

BoardFit fitBoard(const Vec2& home, float side, float headerBottom, float footerTop,
                  float layoutHeaderBottom, float layoutFooterTop, const Size& win) {
    constexpr float kShare = 0.8166f, kTallShare = 0.92f;       // 588 of 720: the layout's own
    constexpr float kTallFrom = 16.0f / 9.0f, kTallFull = 2.2f; // height over width
    constexpr float kGapAbove = 30.0f, kGapBelow = 80.0f;       // the line of text goes below
    BoardFit out{1.0f, home};
    if (side <= 0 || win.width <= 0) return out;
    const float tall =
        std::clamp((win.height / win.width - kTallFrom) / (kTallFull - kTallFrom), 0.0f, 1.0f);
    // The share of the width grows with the window's height: a 588 board in 720x1280 stays at
    // about 1, while in 720x1584 it may reach 0.92 * 720 / 588, about 1.13.
    const float share = kShare + (kTallShare - kShare) * tall;
    const float byWidth = std::max(1.0f, share * win.width / side);
    const float band = headerBottom - footerTop - kGapAbove - kGapBelow;
    // The band's height can hold back the growth, but the board is never made smaller than its
    // layout size.
    out.scale = std::max(1.0f, std::min(byWidth, band / side));
    // The board keeps its place in the band as the band moves, inside the gaps when they fit.
    float y = home.y + ((headerBottom - layoutHeaderBottom) + (footerTop - layoutFooterTop)) * 0.5f;
    const float half = side * out.scale * 0.5f;
    // With room for the board and both gaps the two limits cannot cross, so the second line never
    // undoes the first. Without that room the centre is left unclamped.
    if (band >= 2 * half) {
        y = std::min(y, headerBottom - kGapAbove - half);
        y = std::max(y, footerTop + kGapBelow + half);
    }
    out.centre = Vec2(home.x, y);
    return out;
}

// Trims a list's view from below so that it ends on a whole row, keeping its top in place. With a
// band of 470, inset 20, pitch 100 and rows 80 high, 4 rows fit: the height becomes 420 and the
// bottom rises by 50. If no row fits, the band is returned unchanged.
ViewFit fitRows(float bandBottom, float bandHeight, float firstRowInset, float rowPitch,
                float rowHeight) {
    if (rowPitch <= 0) return {bandBottom, bandHeight};
    // The last row needs only its own height, not the gap after it.
    const float rows = std::floor((bandHeight - firstRowInset + rowPitch - rowHeight) / rowPitch);
    if (rows < 1) return {bandBottom, bandHeight};
    // The sum counts the gap after the last row, which may reach past the band: in a band of 500
    // the same rows make 520, cut to 500.
    const float height = std::min(bandHeight, firstRowInset + rows * rowPitch);
    return {bandBottom + bandHeight - height, height};
}

void WindowFit::pin(Node* node, Edge edge, int outward) {
    if (!node) return;
    parts.push_back(
        {node, Kind::Pin, node->getPosition(), node->getContentSize(), edge, outward, 0});
}

void WindowFit::stretch(Node* sprite) {
    if (!sprite) return;
    parts.push_back(
        {sprite, Kind::Stretch, sprite->getPosition(), sprite->getContentSize(), Edge::None, 0, 0});
}

void WindowFit::stretchWidth(Node* bar) {
    if (!bar) return;
    parts.push_back(
        {bar, Kind::StretchWidth, bar->getPosition(), bar->getContentSize(), Edge::None, 0, 0});
}

void WindowFit::spanWidth(Node* panel) {
    if (!panel) return;
    parts.push_back(
        {panel, Kind::Span, panel->getPosition(), panel->getContentSize(), Edge::None, 0, 0});
}

void WindowFit::cover(Node* panel, float margin) {
    if (!panel) return;
    parts.push_back(
        {panel, Kind::Cover, panel->getPosition(), panel->getContentSize(), Edge::None, 0, margin});
}

void WindowFit::apply(const Node* root) const {
    if (!root) return;
    const Size box = root->getContentSize();
    const Size win = Director::getInstance()->getWinSize();
    for (const Part& p : parts) {
        switch (p.kind) {
        case Kind::Pin: {
            Vec2 at = pinToEdge(p.home, p.edge, box, win);
            // An outward of -1 shifts left, +1 right, and 0 leaves x at home.
            at.x += float(p.outward) * topBarShift(box, win);
            p.node->setPosition(at);
            break;
        }
        case Kind::Stretch:
            stretchToWindow(p.node);
            break;
        case Kind::StretchWidth:
            if (p.size.width > 0) p.node->setScaleX(win.width / p.size.width);
            break;
        case Kind::Span: {
            // In the panel's own units: a bar scaled up (the tablet header) needs less.
            const float scale = p.node->getParent() ? p.node->getParent()->getScaleX() : 1;
            // The parent's scale is read here, so set it before calling apply(): at 1.25, a window
            // of 1000 needs a width of only 800.
            const float width = scale > 0 ? win.width / scale : win.width;
            p.node->setContentSize(Size(std::max(p.size.width, width), p.size.height));
            break;
        }
        case Kind::Cover:
            // The margin counts on both sides, and the panel never gets smaller than its layout
            // size.
            p.node->setContentSize(Size(std::max(p.size.width, win.width + 2 * p.margin),
                                        std::max(p.size.height, win.height + 2 * p.margin)));
            break;
        }
    }
}

// The header is registered twice, as one entry moves it and the other widens it. Screens without a
// shop button pass null, which pin() skips.
void pinTopBar(WindowFit& fit, Node* root, Node* back, Node* shop) {
    fit.stretch(find(root, "bg"));
    Node* header = find(root, "header");
    fit.pin(header, Edge::Top);
    fit.stretchWidth(header);
    fit.pin(find(root, "title"), Edge::Top);
    fit.pin(back, Edge::Top, -1);
    fit.pin(shop, Edge::Top, +1);
}

} // namespace screen
