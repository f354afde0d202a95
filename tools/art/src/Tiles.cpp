// The board tiles: maple blocks, riveted slate blocks, start and goal pieces, and the glowing
// guide outlines drawn over them for a hint.
#include "Canvas.h"
#include "Catalog.h"
#include "Props.h"
#include "Texture.h"
#include "Track.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {

enum class Material { Maple, Slate };
enum class Feature { None, Start, Goal };

constexpr double kInset = 4.0;   // the block sits inside its cell so neighbours show a seam
constexpr double kCorner = 17.0; // block corner radius
constexpr double kBevel = 7.0;

void blockPath(cairo_t* cr, double inset, double radius) {
    roundedRect(cr, inset, inset, kTile - 2 * inset, kTile - 2 * inset, radius);
}

void paintTexture(cairo_t* cr, Material m, uint32_t seed) {
    const int px = static_cast<int>(kTile * kScale);
    cairo_surface_t* tex = m == Material::Maple ? makeMaple(px, px, seed) : makeSlate(px, px, seed);
    paintPixels(cr, tex);
    cairo_surface_destroy(tex);
}

// The block: soft shadow under it, textured body, a bevelled edge lit from the top left.
void drawBlock(cairo_t* cr, Material m, uint32_t seed) {
    softShadow(cr, [](cairo_t* s) { blockPath(s, kInset, kCorner), cairo_fill(s); }, 0, 1.8, 2.2,
               {0, 0, 0, 0.55});
    cairo_save(cr);
    blockPath(cr, kInset, kCorner);
    cairo_clip(cr);
    paintTexture(cr, m, seed);

    // Bevel band: the outer ring of the block, light on the upper left, dark on the lower right.
    const double lo = kInset, hi = kTile - kInset;
    cairo_pattern_t* band = cairo_pattern_create_linear(lo, lo, hi, hi);
    addStop(band, 0.0, {1, 1, 1, m == Material::Maple ? 0.55 : 0.35});
    addStop(band, 0.45, {1, 1, 1, 0.08});
    addStop(band, 0.55, {0, 0, 0, 0.10});
    addStop(band, 1.0, {0, 0, 0, m == Material::Maple ? 0.45 : 0.42});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    blockPath(cr, kInset, kCorner);
    blockPath(cr, kInset + kBevel, kCorner - kBevel * 0.6);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    // The face catches a little more light toward the top.
    blockPath(cr, kInset + kBevel, kCorner - kBevel * 0.6);
    fillVertical(cr, lo, hi, {1, 1, 1, 0.16}, {1, 1, 1, 0.0});
    // A crisp edge between bevel and face, and a dark line around the whole block.
    blockPath(cr, kInset + kBevel, kCorner - kBevel * 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_pattern_t* edge = cairo_pattern_create_linear(lo, lo, hi, hi);
    addStop(edge, 0, {0, 0, 0, 0.18});
    addStop(edge, 1, {1, 1, 1, 0.22});
    cairo_set_source(cr, edge);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
    cairo_restore(cr);

    blockPath(cr, kInset + 0.5, kCorner - 0.5);
    cairo_set_line_width(cr, 1.0);
    setColour(cr, m == Material::Maple ? Rgba{0.35, 0.2, 0.08, 0.55} : Rgba{0.05, 0.06, 0.08, 0.7});
    cairo_stroke(cr);
}

// The recessed groove with its polished rim. Drawn inside the block's clip so it runs to
// the block edge and lines up with the groove of the neighbouring tile.
void drawGroove(cairo_t* cr, Material m, Piece p) {
    const double hw = kGroove / 2;
    cairo_save(cr);
    blockPath(cr, kInset, kCorner);
    cairo_clip(cr);

    // Rim: a polished band a little wider than the groove.
    const Rgba rimLight = m == Material::Maple ? hex(0xF7D9A6) : hex(0xC9D3DE);
    const Rgba rimDark = m == Material::Maple ? hex(0x9A5B26) : hex(0x59636F);
    trackPath(cr, p, hw + kRimWidth, 2);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, kTile, kTile);
    addStop(rim, 0, rimLight);
    addStop(rim, 1, rimDark);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    innerShadow(cr, [&](cairo_t* c) { trackPath(c, p, hw + kRimWidth, 2); }, 0, -1.2, 1.2,
                {0, 0, 0, 0.35});

    // Groove floor: dark, shaded deeper under its upper wall, faintly lit on the lower one.
    const Rgba floorTop = m == Material::Maple ? hex(0x2A170B) : hex(0x111419);
    const Rgba floorBottom = m == Material::Maple ? hex(0x4A2C16) : hex(0x14181D);
    trackPath(cr, p, hw, 2);
    fillVertical(cr, 0, kTile, floorTop, floorBottom);
    innerShadow(cr, [&](cairo_t* c) { trackPath(c, p, hw, 2); }, 0, 4.0, 4.0, {0, 0, 0, 0.85});
    innerShadow(
        cr, [&](cairo_t* c) { trackPath(c, p, hw, 2); }, 0, -2.0, 2.0, withAlpha(rimLight, 0.28));
    // The rounded floor of the groove catches a soft streak of light along its middle.
    cairo_save(cr);
    trackPath(cr, p, hw, 2);
    cairo_clip(cr);
    softShadow(
        cr, [&](cairo_t* c) { trackPath(c, p, hw * 0.3, 2), cairo_fill(c); }, 0, 1.5, 3.5,
        withAlpha(rimLight, m == Material::Maple ? 0.16 : 0.06));
    cairo_restore(cr);
    cairo_restore(cr);
}

// Start: a green square socket the marble sits in, with an arrow out through the opening.
void drawStartSocket(cairo_t* cr, int turn) {
    const double c = kTile / 2, s = 31;
    softShadow(cr,
               [&](cairo_t* k) { roundedRect(k, c - s, c - s, 2 * s, 2 * s, 11), cairo_fill(k); },
               0, 1.5, 2, {0, 0, 0, 0.5});
    roundedRect(cr, c - s, c - s, 2 * s, 2 * s, 11);
    cairo_pattern_t* g = cairo_pattern_create_linear(c - s, c - s, c + s, c + s);
    addStop(g, 0, hex(0xA8F07A));
    addStop(g, 0.5, hex(0x43B649));
    addStop(g, 1, hex(0x1D6E2E));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    const double in = s - 7;
    roundedRect(cr, c - in, c - in, 2 * in, 2 * in, 6);
    fillVertical(cr, c - in, c + in, hex(0x0C3318), hex(0x1D5A2A));
    innerShadow(cr, [&](cairo_t* k) { roundedRect(k, c - in, c - in, 2 * in, 2 * in, 6); }, 0, 3, 3,
                {0, 0, 0, 0.8});

    // The arrow, in the groove between socket and edge, pointing out.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, endAngle(turn));
    auto arrow = [](cairo_t* k) {
        cairo_move_to(k, 60, 0);
        cairo_line_to(k, 42, -13);
        cairo_line_to(k, 42, -5.5);
        cairo_line_to(k, 33, -5.5);
        cairo_line_to(k, 33, 5.5);
        cairo_line_to(k, 42, 5.5);
        cairo_line_to(k, 42, 13);
        cairo_close_path(k);
    };
    softShadow(
        cr,
        [&](cairo_t* k) {
            arrow(k);
            cairo_fill(k);
        },
        0, 0, 3, withAlpha(hex(0x7CFF6B), 0.8));
    arrow(cr);
    cairo_pattern_t* a = cairo_pattern_create_linear(33, 0, 60, 0);
    addStop(a, 0, hex(0xC9FFB0));
    addStop(a, 1, hex(0x6BEA4F));
    cairo_set_source(cr, a);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(a);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, hex(0x1F7A2A));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The cup's inside: its wall lit from the top left (so the lower right catches the light), a
// deep floor, and the contact shadow a resting marble (radius 23) casts down and to the right.
void drawGoalCup(cairo_t* cr, double c, double inner) {
    circle(cr, c, c, inner);
    cairo_pattern_t* wall = cairo_pattern_create_linear(c - inner, c - inner, c + inner, c + inner);
    addStop(wall, 0, hex(0x1A0F04));
    addStop(wall, 0.55, hex(0x3A2409));
    addStop(wall, 1, hex(0x8A5A14));
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    cairo_pattern_destroy(wall);
    circle(cr, c + 1.5, c + 1.5, inner - 5);
    cairo_pattern_t* floor =
        cairo_pattern_create_radial(c + 1.5, c + 1.5, 2, c + 1.5, c + 1.5, inner - 5);
    addStop(floor, 0, hex(0x000000));
    addStop(floor, 0.75, hex(0x080502));
    addStop(floor, 1, hex(0x1E1206, 0.6));
    cairo_set_source(cr, floor);
    cairo_fill(cr);
    cairo_pattern_destroy(floor);
    cairo_save(cr);
    circle(cr, c, c, inner);
    cairo_clip(cr);
    softShadow(cr, [&](cairo_t* k) { circle(k, c + 2.5, c + 3.5, 23), cairo_fill(k); }, 0, 0, 2.5,
               {0, 0, 0, 0.75});
    cairo_restore(cr);
    innerShadow(cr, [&](cairo_t* k) { circle(k, c, c, inner); }, 0, 3, 3, {0, 0, 0, 0.85});
    // The lip where the ring turns down into the cup: bright on the lower side, facing the light.
    cairo_arc(cr, c, c, inner + 0.8, M_PI * 0.1, M_PI * 0.9);
    cairo_set_line_width(cr, 1.8);
    setColour(cr, {1, 0.95, 0.6, 0.85});
    cairo_stroke(cr);
    cairo_arc(cr, c, c, inner + 0.8, M_PI * 1.15, M_PI * 1.85);
    cairo_set_line_width(cr, 1.4);
    setColour(cr, {0.3, 0.16, 0, 0.7});
    cairo_stroke(cr);
}

// Goal: a golden ring around a cup a little wider than the marble, so the marble that stops
// on the centre sits down inside it: a dark gap shows all round it and its own shadow falls on
// the cup's lit lower wall, where a marble lying on a flat hole would cover it whole.
void drawGoalRing(cairo_t* cr) {
    const double c = kTile / 2, outer = 39, inner = 29;
    softShadow(cr, [&](cairo_t* k) { circle(k, c, c, outer), cairo_fill(k); }, 0, 1.5, 2.5,
               {0, 0, 0, 0.55});
    circle(cr, c, c, outer);
    cairo_pattern_t* g = cairo_pattern_create_linear(c - outer, c - outer, c + outer, c + outer);
    addStop(g, 0, hex(0xFFF3A8));
    addStop(g, 0.35, hex(0xFFCF3A));
    addStop(g, 0.7, hex(0xD98E0B));
    addStop(g, 1, hex(0x8C5200));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The ring's rounded profile: a dark outer edge, a shine along the top.
    cairo_set_line_width(cr, 2.0);
    circle(cr, c, c, outer - 1);
    setColour(cr, {0.45, 0.25, 0, 0.6});
    cairo_stroke(cr);
    cairo_arc(cr, c, c, outer - 5, M_PI * 1.1, M_PI * 1.6);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, {1, 1, 0.9, 0.85});
    cairo_stroke(cr);
    drawGoalCup(cr, c, inner);
}

void drawRivet(cairo_t* cr, double x, double y) {
    softShadow(cr, [&](cairo_t* k) { circle(k, x, y, 6.5), cairo_fill(k); }, 0.8, 1.5, 1.5,
               {0, 0, 0, 0.7});
    circle(cr, x, y, 6.5);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - 2.2, y - 2.5, 0.5, x, y, 6.5);
    addStop(g, 0, hex(0xFFFFFF));
    addStop(g, 0.3, hex(0xD5DCE4));
    addStop(g, 0.8, hex(0x7A8591));
    addStop(g, 1, hex(0x3A424C));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawTile(cairo_t* cr, Material m, Piece p, Feature f, uint32_t seed) {
    drawBlock(cr, m, seed);
    if (p.shape != Shape::Blank) drawGroove(cr, m, p);
    if (f == Feature::Start) drawStartSocket(cr, p.turn);
    if (f == Feature::Goal) drawGoalRing(cr);
    if (m == Material::Slate) {
        const double d = 17;
        drawRivet(cr, d, d);
        drawRivet(cr, kTile - d, d);
        drawRivet(cr, d, kTile - d);
        drawRivet(cr, kTile - d, kTile - d);
    }
}

std::string numbered(const char* stem, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02d.png", stem, n);
    return buf;
}

// Guide: a glowing, mostly transparent outline of the piece and of the tile it belongs on.
void drawGuide(cairo_t* cr, Piece p) {
    const Rgba glow = hex(0x5FF4FF);
    const Rgba line = hex(0xE9FFFF);
    const double hw = kGroove / 2;
    auto outline = [&](cairo_t* k, double width) {
        blockPath(k, 7, kCorner - 3);
        cairo_set_line_width(k, width * 0.7);
        cairo_stroke(k);
        trackSides(k, p, hw);
        cairo_set_line_width(k, width);
        cairo_stroke(k);
    };
    cairo_save(cr);
    blockPath(cr, 7, kCorner - 3);
    setColour(cr, withAlpha(glow, 0.07));
    cairo_fill(cr);
    trackPath(cr, p, hw);
    setColour(cr, withAlpha(glow, 0.22));
    cairo_fill(cr);
    softShadow(
        cr, [&](cairo_t* k) { outline(k, 7); }, 0, 0, 6, withAlpha(glow, 0.85));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, withAlpha(glow, 0.6));
    outline(cr, 5);
    setColour(cr, withAlpha(line, 0.9));
    outline(cr, 2.5);
    cairo_restore(cr);
}

} // namespace

namespace {

struct TileRow {
    const char* stem;
    int n;
    Material m;
    Piece p;
    Feature f;
    uint32_t seed; // the wood grain's noise
};

const std::vector<TileRow>& tileRows() {
    using S = Shape;
    static const std::vector<TileRow> rows = [] {
        std::vector<TileRow> r = {
            {"tile/b_normal", 0, Material::Maple, {S::Curve, 1}, Feature::None, 0},
            {"tile/b_normal", 1, Material::Maple, {S::Curve, 0}, Feature::None, 0},
            {"tile/b_normal", 2, Material::Maple, {S::Curve, 2}, Feature::None, 0},
            {"tile/b_normal", 3, Material::Maple, {S::Curve, 3}, Feature::None, 0},
            {"tile/b_normal", 4, Material::Maple, {S::Straight, 1}, Feature::None, 0},
            {"tile/b_normal", 5, Material::Maple, {S::Straight, 0}, Feature::None, 0},
            {"tile/b_normal", 6, Material::Maple, {S::Blank, 0}, Feature::None, 0},
            {"tile/b_lock", 0, Material::Slate, {S::Straight, 1}, Feature::None, 0},
            {"tile/b_lock", 1, Material::Slate, {S::Blank, 0}, Feature::None, 0},
            {"tile/b_lock", 2, Material::Slate, {S::Straight, 0}, Feature::None, 0},
            {"tile/b_lock", 3, Material::Slate, {S::Curve, 3}, Feature::None, 0},
            {"tile/b_lock", 4, Material::Slate, {S::Curve, 2}, Feature::None, 0},
            {"tile/b_lock", 5, Material::Slate, {S::Curve, 0}, Feature::None, 0},
            {"tile/b_lock", 6, Material::Slate, {S::Curve, 1}, Feature::None, 0},
            {"tile/b_start", 0, Material::Maple, {S::End, 1}, Feature::Start, 0},
            {"tile/b_start", 1, Material::Maple, {S::End, 3}, Feature::Start, 0},
            {"tile/b_start", 2, Material::Maple, {S::End, 0}, Feature::Start, 0},
            {"tile/b_start", 3, Material::Maple, {S::End, 2}, Feature::Start, 0},
            {"tile/b_goal", 0, Material::Maple, {S::End, 1}, Feature::Goal, 0},
            {"tile/b_goal", 1, Material::Maple, {S::End, 0}, Feature::Goal, 0},
            {"tile/b_goal", 2, Material::Maple, {S::End, 2}, Feature::Goal, 0},
            {"tile/b_goal", 3, Material::Maple, {S::End, 3}, Feature::Goal, 0},
        };
        uint32_t seed = 11;
        for (TileRow& row : r)
            row.seed = seed += 7;
        return r;
    }();
    return rows;
}

FrameArt tileFrame(const std::string& name, const TileRow& r) {
    return {name, kTile, kTile, [r](cairo_t* cr) { drawTile(cr, r.m, r.p, r.f, r.seed); }};
}

} // namespace

void addTileFrames(std::vector<FrameArt>& out) {
    for (const TileRow& r : tileRows())
        out.push_back(tileFrame(numbered(r.stem, r.n), r));
}

// The home screen's demonstration track draws these copies from the main sheet, so the
// first screen needs no second sheet in video memory.
void addHomeTrackFrames(std::vector<FrameArt>& out) {
    for (const char* wanted : {"tile/b_start02.png", "tile/b_normal05.png", "tile/b_goal02.png"})
        for (const TileRow& r : tileRows())
            if (numbered(r.stem, r.n) == wanted)
                out.push_back(tileFrame("ui/home_" + std::string(wanted + 5), r));
}

void addGuideFrames(std::vector<FrameArt>& out) {
    using S = Shape;
    const Piece pieces[10] = {{S::End, 1},   {S::Curve, 1}, {S::Straight, 1}, {S::Curve, 2},
                              {S::Curve, 3}, {S::Curve, 0}, {S::Straight, 0}, {S::End, 2},
                              {S::End, 3},   {S::End, 0}};
    for (int i = 0; i < 10; ++i) {
        const Piece p = pieces[i];
        out.push_back(
            {numbered("guide/b_guide", i), kTile, kTile, [p](cairo_t* cr) { drawGuide(cr, p); }});
    }
}

void addBoardPieceFrames(std::vector<FrameArt>& out) {
    out.push_back(
        {"res/3star_medium.png", 56, 56, [](cairo_t* cr) { drawStar(cr, 28, 28.5, 25, true); }});
    out.push_back({"res/ball00.png", 52, 52, [](cairo_t* cr) { drawMarble(cr, 26, 25, 23); }});
}

} // namespace art
