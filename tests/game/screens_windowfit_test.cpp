// The maths that moves the screens' bars to the window's edges.
#include "game/screens/WindowFit.h"

#include <gtest/gtest.h>

using namespace tw;
using screen::Edge;

namespace {

const Size kBox(720, 1280);

TEST(WindowFit, BarsKeepTheirDistanceToTheirEdge) {
    const struct {
        Size win;
        Edge edge;
        Vec2 home, want;
    } table[] = {
        {{720, 1280}, Edge::Top, {592, 1200}, {592, 1200}}, // the box itself: no change
        {{720, 1560}, Edge::Top, {592, 1200}, {592, 1340}}, // 140 more above the box
        {{720, 1560}, Edge::Bottom, {360, 75}, {360, -65}}, // and 140 below it
        {{960, 1280}, Edge::Top, {80, 1195}, {80, 1195}},   // wider only: no vertical move
        {{720, 1560}, Edge::None, {360, 640}, {360, 640}},
    };
    for (const auto& row : table) {
        const Vec2 at = screen::pinToEdge(row.home, row.edge, kBox, row.win);
        EXPECT_FLOAT_EQ(at.x, row.want.x) << row.win.width << "x" << row.win.height;
        EXPECT_FLOAT_EQ(at.y, row.want.y) << row.win.width << "x" << row.win.height;
    }
}

TEST(WindowFit, TopBarButtonsAndHeaderFollowTheWidthWithinLimits) {
    EXPECT_FLOAT_EQ(screen::topBarShift(kBox, Size(720, 1560)), 0);
    EXPECT_FLOAT_EQ(screen::topBarShift(kBox, Size(800, 1280)), 40);
    EXPECT_FLOAT_EQ(screen::topBarShift(kBox, Size(960, 1280)), 115); // the 4:3 tablet
    EXPECT_FLOAT_EQ(screen::topBarShift(kBox, Size(2276, 1280)), 115);

    EXPECT_FLOAT_EQ(screen::headerScale(720, Size(720, 1560)), 1);
    EXPECT_FLOAT_EQ(screen::headerScale(720, Size(960, 1280)), 960.0f / 720);
    EXPECT_FLOAT_EQ(screen::headerScale(720, Size(2276, 1280)), 960.0f / 720); // not over the board
    EXPECT_FLOAT_EQ(screen::headerScale(0, Size(960, 1280)), 1);
}

TEST(WindowFit, TheGridShowsWholeRowsHangingFromTheTopOfItsBand) {
    // The level select's band: 940 high on the base window, 1220 on a 720 x 1560 one; the
    // first row's top edge 35 below the inner container's, rows 130 high and 150 apart.
    const struct {
        float bandBottom, bandHeight, bottom, height;
    } table[] = {
        {150, 940, 155, 935}, // six rows: 5 of the seventh showed below, now none
        {10, 1220, 10, 1220}, // eight rows, 5 to spare before the ninth
        {10, 1160, 85, 1085}, // the eighth row would not fit whole: stop where it begins
        {150, 165, 150, 165}, // exactly one row
        {150, 120, 150, 120}, // too low for one row: the band as it is
    };
    for (const auto& row : table) {
        const screen::ViewFit fit = screen::fitRows(row.bandBottom, row.bandHeight, 35, 150, 130);
        EXPECT_FLOAT_EQ(fit.bottom, row.bottom) << row.bandHeight;
        EXPECT_FLOAT_EQ(fit.height, row.height) << row.bandHeight;
    }
}

// The game screen's board: the layout puts a 588 square at (360, 630) between a header whose
// bottom edge is at 1120 and a footer whose top is at 150. Root space: on a taller window the
// bars move out by half the extra height each; on a wider one the header grows down.
TEST(WindowFit, TheBoardTakesTheRoomTheWindowGives) {
    const Vec2 home(360, 630);
    const float side = 588, layoutHeader = 1120, layoutFooter = 150;
    const struct {
        const char* what;
        Size win;
        float headerBottom, footerTop;
        float minShare, maxShare; // of the window's width
    } table[] = {
        {"the layout's own window", {720, 1280}, 1120, 150, 588.0f / 720, 588.0f / 720},
        {"a tall phone", {720, 1560}, 1260, 10, 0.90f, 0.92f},
        {"a 4:3 tablet", {960, 1280}, 1067, 150, 0.80f, 0.82f},
        {"a desktop window", {1600, 1280}, 1067, 150, 0.45f, 0.60f},
    };
    for (const auto& row : table) {
        const screen::BoardFit fit = screen::fitBoard(home, side, row.headerBottom, row.footerTop,
                                                      layoutHeader, layoutFooter, row.win);
        const float width = side * fit.scale;
        EXPECT_GE(fit.scale, 1.0f) << row.what;
        EXPECT_GE(width / row.win.width, row.minShare - 1e-3f) << row.what;
        EXPECT_LE(width / row.win.width, row.maxShare + 1e-3f) << row.what;
        EXPECT_EQ(fit.centre.x, home.x) << row.what;
        // Clear of the header, and of the footer with a line of text's room.
        EXPECT_LE(fit.centre.y + width / 2, row.headerBottom - 30 + 1e-3f) << row.what;
        EXPECT_GE(fit.centre.y - width / 2, row.footerTop + 80 - 1e-3f) << row.what;
    }
    // The layout's window keeps the layout exactly.
    const screen::BoardFit same = screen::fitBoard(home, side, 1120, 150, 1120, 150, kBox);
    EXPECT_FLOAT_EQ(same.scale, 1.0f);
    EXPECT_EQ(same.centre, home);
    // Bars too close for the board: it keeps its size and its place in the band.
    const screen::BoardFit squeezed =
        screen::fitBoard(home, side, 900, 300, 1120, 150, Size(720, 1000));
    EXPECT_FLOAT_EQ(squeezed.scale, 1.0f);
    EXPECT_FLOAT_EQ(squeezed.centre.y, home.y + ((900 - 1120) + (300 - 150)) * 0.5f);
}

} // namespace
