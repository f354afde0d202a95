// Screen furniture: background, board tray, bars, logo, plates, dialog, ribbon, level items,
// stars, gems and the digit map.
#include "Canvas.h"
#include "Catalog.h"
#include "Fonts.h"
#include "Props.h"
#include "Texture.h"

#include <cmath>
#include <string>

namespace art {

namespace {

// The backdrop comes in two pictures: its colour (a gradient and a soft light, no detail, so a
// small picture stretched to the window shows it as well as a big one) and a faint lattice of
// track pieces, which the screens repeat over it. Both were one 720 x 1280 pixel picture.
constexpr double kBackW = 360, kBackH = 640; // the backdrop's own points, as the screens scale it
constexpr double kColourW = 45, kColourH = 80;
constexpr double kLatticeCell = 45;
constexpr int kLatticeCells = 4; // cells per side of the repeated picture

void backdropColour(cairo_t* cr) {
    cairo_scale(cr, kColourW / kBackW, kColourH / kBackH);
    const double w = kBackW, h = kBackH;
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, hex(0x0C2B4E));
    addStop(g, 0.55, hex(0x0E4F66));
    addStop(g, 1, hex(0x0B6A70));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Soft light in the upper middle, darker corners.
    backdropLight(cr, w, h, {0.6, 0.95, 1, 0.10});
}

// Squares with quarter arcs, turning cell by cell; the turns repeat every four cells each way,
// so the picture tiles without a seam.
void backdropLattice(cairo_t* cr) {
    const double cell = kLatticeCell;
    cairo_set_line_width(cr, 1.6);
    for (int j = 0; j < kLatticeCells; ++j) {
        for (int i = 0; i < kLatticeCells; ++i) {
            const double x = i * cell, y = j * cell;
            roundedRect(cr, x + 3, y + 3, cell - 6, cell - 6, 8);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.016);
            cairo_stroke(cr);
            const int turn = (i * 7 + j * 3 + (i * j) % 5) % 4;
            const double cx = x + ((turn == 0 || turn == 3) ? cell : 0);
            const double cy = y + ((turn == 0 || turn == 1) ? cell : 0);
            const double a0 = turn * M_PI / 2 + M_PI;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, cell / 2, a0, a0 + M_PI / 2);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.024);
            cairo_stroke(cr);
        }
    }
}

// The walnut tray the tiles sit in: a bevelled rim 30 points wide around a sunken bed with
// a faint slot for each of the 16 cells.
void boardPanel(cairo_t* cr) {
    const double s = 588, r = 34, in = 3;
    softShadow(
        cr,
        [&](cairo_t* k) { roundedRect(k, in, in + 1, s - 2 * in, s - 2 * in, r), cairo_fill(k); },
        0, 2, 3, {0, 0, 0, 0.6});
    roundedRect(cr, in, in, s - 2 * in, s - 2 * in, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, s, s);
    addStop(g, 0, hex(0x5A3A22));
    addStop(g, 0.5, hex(0x3C2515));
    addStop(g, 1, hex(0x24150B));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    innerShadow(cr, [&](cairo_t* k) { roundedRect(k, in, in, s - 2 * in, s - 2 * in, r); }, 0, -3,
                3, {0, 0, 0, 0.45});
    innerShadow(cr, [&](cairo_t* k) { roundedRect(k, in, in, s - 2 * in, s - 2 * in, r); }, 0, 2, 2,
                {1, 0.85, 0.6, 0.25});
    // Sunken bed, a little larger than the 528-point grid.
    const double b = 30 - 4, bs = 528 + 8;
    roundedRect(cr, b, b, bs, bs, 16);
    fillVertical(cr, b, b + bs, hex(0x0E1D22), hex(0x173038));
    // Cell slots
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            roundedRect(cr, 30 + i * 132 + 5, 30 + j * 132 + 5, 122, 122, 16);
            setColour(cr, {1, 1, 1, 0.035});
            cairo_fill(cr);
            roundedRect(cr, 30 + i * 132 + 5.5, 30 + j * 132 + 5.5, 121, 121, 15.5);
            cairo_set_line_width(cr, 1);
            setColour(cr, {1, 1, 1, 0.05});
            cairo_stroke(cr);
        }
    innerShadow(cr, [&](cairo_t* k) { roundedRect(k, b, b, bs, bs, 16); }, 0, 5, 6,
                {0, 0, 0, 0.85});
    roundedRect(cr, b - 1, b - 1, bs + 2, bs + 2, 17);
    cairo_set_line_width(cr, 1.5);
    cairo_pattern_t* lip = cairo_pattern_create_linear(0, b, 0, b + bs);
    addStop(lip, 0, {0, 0, 0, 0.5});
    addStop(lip, 1, {1, 0.85, 0.6, 0.35});
    cairo_set_source(cr, lip);
    cairo_stroke(cr);
    cairo_pattern_destroy(lip);
}

// Top and bottom bars: dark glassy teal with a lit edge toward the screen's middle.
void bar(cairo_t* cr, double w, double h, bool top) {
    const double r = 40, body = h - 10;
    const double y = top ? -r : 10;
    auto shape = [&](cairo_t* k) { roundedRect(k, -20, y, w + 40, body + r, r); };
    softShadow(cr, [&](cairo_t* k) { shape(k), cairo_fill(k); }, 0, top ? 3 : -3, 4,
               {0, 0, 0, 0.55});
    shape(cr);
    const double y0 = top ? 0 : 10, y1 = top ? body : h;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(g, 0, top ? hex(0x0A2540, 0.96) : hex(0x103A58, 0.96));
    addStop(g, 1, top ? hex(0x123F5E, 0.96) : hex(0x0A2540, 0.96));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Lit rim along the inner edge
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    shape(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, hex(0x4FD6E0, 0.45));
    cairo_stroke(cr);
    shape(cr);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, {1, 1, 1, 0.35});
    cairo_stroke(cr);
    cairo_restore(cr);
}

void title(cairo_t* cr) {
    const std::string text = "Tilewend";
    const double cx = 280, cy = 110, size = 128;
    auto word = [&](cairo_t* k, double dy) {
        centredTextPath(k, Font::Title, size, text, cx, cy + dy);
    };
    // Deep outline and a chunky extrusion give the toy-block look.
    softShadow(cr,
               [&](cairo_t* k) {
                   word(k, 10);
                   cairo_set_line_width(k, 16);
                   cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
                   cairo_stroke_preserve(k);
                   cairo_fill(k);
               },
               0, 4, 5, {0, 0, 0, 0.55});
    for (int d = 10; d >= 1; --d) {
        word(cr, d);
        cairo_set_line_width(cr, 16);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, hex(0x3B1D0C));
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    word(cr, 0);
    cairo_set_line_width(cr, 16);
    setColour(cr, hex(0x4A250F));
    cairo_stroke(cr);
    word(cr, 0);
    cairo_set_line_width(cr, 7);
    setColour(cr, hex(0xA0602A));
    cairo_stroke(cr);
    word(cr, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - size * 0.4, 0, cy + size * 0.4);
    addStop(g, 0, hex(0xFFF1B8));
    addStop(g, 0.45, hex(0xFFC94A));
    addStop(g, 1, hex(0xE98A1C));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Gloss across the top of the letters
    cairo_save(cr);
    word(cr, 0);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 560, cy - size * 0.08);
    fillVertical(cr, cy - size * 0.4, cy - size * 0.08, {1, 1, 1, 0.55}, {1, 1, 1, 0.1});
    cairo_restore(cr);
    // A groove swinging under the word, the track the marble came along.
    cairo_move_to(cr, 70, 206);
    cairo_curve_to(cr, 200, 224, 340, 224, 470, 206);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 14);
    setColour(cr, hex(0x3B1D0C));
    cairo_stroke(cr);
    cairo_move_to(cr, 70, 206);
    cairo_curve_to(cr, 200, 224, 340, 224, 470, 206);
    cairo_set_line_width(cr, 6);
    setColour(cr, hex(0xFFC94A));
    cairo_stroke(cr);
    // The dot of the "i" is a small marble, as if it had rolled in from the track below.
    cairo_save(cr);
    centredTextPath(cr, Font::Title, size, text, cx, cy); // selects font and size
    cairo_new_path(cr);
    cairo_text_extents_t whole;
    cairo_text_extents(cr, text.c_str(), &whole);
    const double left = cx - whole.width / 2 - whole.x_bearing;
    const double baseline = cy - whole.y_bearing - whole.height / 2;
    cairo_text_extents_t before, dotless;
    cairo_text_extents(cr, "T", &before);
    cairo_text_extents(cr, "\xc4\xb1", &dotless); // U+0131, the dotless i
    cairo_text_extents_t withDot;
    cairo_text_extents(cr, "i", &withDot);
    const double ix = left + before.x_advance + withDot.x_bearing + withDot.width / 2;
    const double dotTop = baseline + withDot.y_bearing;
    const double dotBottom = baseline + dotless.y_bearing;
    const double r = (dotBottom - dotTop) * 0.5;
    cairo_restore(cr);
    drawMarble(cr, ix, dotTop + (dotBottom - dotTop) * 0.4, r);
}

void smallPlate(cairo_t* cr) {
    const auto shape = [](cairo_t* k) { roundedRect(k, 3, 3, 194, 78, 24); };
    shape(cr);
    fillVertical(cr, 3, 81, hex(0x061A2B, 0.85), hex(0x0B2A40, 0.85));
    innerShadow(cr, shape, 0, 3, 3, {0, 0, 0, 0.7});
    roundedRect(cr, 3.5, 3.5, 193, 77, 23.5);
    cairo_set_line_width(cr, 1.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 81);
    addStop(g, 0, {0, 0, 0, 0.3});
    addStop(g, 1, {0.6, 0.95, 1, 0.35});
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

void dialog(cairo_t* cr) {
    const double w = 620, h = 760, in = 6, r = 48, rim = 18;
    auto outer = [&](cairo_t* k) { roundedRect(k, in, in, w - 2 * in, h - 2 * in - 4, r); };
    softShadow(cr, [&](cairo_t* k) { outer(k), cairo_fill(k); }, 0, 4, 5, {0, 0, 0, 0.6});
    // Maple frame
    cairo_save(cr);
    outer(cr);
    cairo_clip(cr);
    cairo_surface_t* tex =
        makeMaple(static_cast<int>(w * kScale), static_cast<int>(h * kScale), 71);
    paintPixels(cr, tex);
    cairo_surface_destroy(tex);
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(light, 0, {1, 1, 1, 0.35});
    addStop(light, 0.5, {1, 1, 1, 0});
    addStop(light, 1, {0.2, 0.08, 0, 0.35});
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    cairo_restore(cr);
    outer(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, hex(0x5A3212, 0.8));
    cairo_stroke(cr);
    // Deep teal inner panel
    auto inner = [&](cairo_t* k) {
        roundedRect(k, in + rim, in + rim, w - 2 * (in + rim), h - 2 * (in + rim) - 4, r - rim);
    };
    inner(cr);
    fillVertical(cr, in + rim, h - in - rim, hex(0x13476A), hex(0x0C2C47));
    innerShadow(cr, inner, 0, 5, 6, {0, 0, 0, 0.7});
    cairo_save(cr);
    inner(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.5);
    for (double y = in + rim + 30; y < h; y += 40) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    setColour(cr, {1, 1, 1, 0.025});
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRect(cr, in + rim - 1, in + rim - 1, w - 2 * (in + rim) + 2, h - 2 * (in + rim) - 2,
                r - rim + 1);
    cairo_set_line_width(cr, 2);
    setColour(cr, hex(0xFFF0C8, 0.6));
    cairo_stroke(cr);
}

void ribbon(cairo_t* cr) {
    const Rgba red = hex(0xE8424A), dark = hex(0x9E1F2E);
    // Tails behind the band, notched at their ends, with the fold shadow.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        if (side == 1) {
            cairo_translate(cr, 540, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 4, 36);
        cairo_line_to(cr, 80, 36);
        cairo_line_to(cr, 80, 108);
        cairo_line_to(cr, 4, 108);
        cairo_line_to(cr, 26, 72);
        cairo_close_path(cr);
        fillVertical(cr, 36, 108, darker(red, 0.15), darker(red, 0.4));
        cairo_move_to(cr, 58, 92);
        cairo_line_to(cr, 80, 108);
        cairo_line_to(cr, 80, 92);
        cairo_close_path(cr);
        setColour(cr, darker(dark, 0.4));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    auto band = [](cairo_t* k) {
        cairo_move_to(k, 58, 14);
        cairo_curve_to(k, 200, 4, 340, 4, 482, 14);
        cairo_line_to(k, 482, 92);
        cairo_curve_to(k, 340, 82, 200, 82, 58, 92);
        cairo_close_path(k);
    };
    softShadow(cr, [&](cairo_t* k) { band(k), cairo_fill(k); }, 0, 3, 3, {0, 0, 0, 0.45});
    band(cr);
    fillVertical(cr, 6, 92, lighter(red, 0.2), darker(red, 0.1));
    cairo_save(cr);
    band(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 58, 24);
    cairo_curve_to(cr, 200, 14, 340, 14, 482, 24);
    cairo_move_to(cr, 58, 82);
    cairo_curve_to(cr, 200, 72, 340, 72, 482, 82);
    cairo_set_line_width(cr, 2);
    double dash = 6;
    cairo_set_dash(cr, &dash, 1, 0);
    setColour(cr, {1, 0.9, 0.85, 0.55});
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_rectangle(cr, 0, 0, 540, 40);
    fillVertical(cr, 6, 44, {1, 1, 1, 0.3}, {1, 1, 1, 0});
    cairo_restore(cr);
    band(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, dark);
    cairo_stroke(cr);
}

void levelItem(cairo_t* cr) {
    const Rgba c = hex(0xFF9E2C);
    const auto shape = [](cairo_t* k, double dy) { roundedRect(k, 6, 5 + dy, 118, 112, 26); };
    softShadow(cr, [&](cairo_t* k) { shape(k, 7), cairo_fill(k); }, 0, 2, 3, {0, 0, 0, 0.5});
    shape(cr, 7);
    setColour(cr, darker(c, 0.4));
    cairo_fill(cr);
    shape(cr, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 5, 0, 117);
    addStop(g, 0, hex(0xFFD35C));
    addStop(g, 0.55, c);
    addStop(g, 1, hex(0xF07A1E));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    shape(cr, 0);
    cairo_clip(cr);
    roundedRect(cr, 14, 11, 102, 46, 20);
    fillVertical(cr, 11, 57, {1, 1, 1, 0.45}, {1, 1, 1, 0.05});
    innerShadow(cr, [&](cairo_t* k) { shape(k, 0); }, 0, -3, 3, {0.6, 0.25, 0, 0.5});
    cairo_restore(cr);
    shape(cr, 0);
    cairo_set_line_width(cr, 2);
    setColour(cr, hex(0x9A4A0A));
    cairo_stroke(cr);
}

void levelLocked(cairo_t* cr) {
    // Opaque, so the level number underneath does not show through the plate.
    const auto shape = [](cairo_t* k) { roundedRect(k, 6, 5, 118, 119, 26); };
    shape(cr);
    fillVertical(cr, 5, 124, hex(0x1A2C3C, 1.0), hex(0x0C1824, 1.0));
    innerShadow(cr, shape, 0, 3, 4, {0, 0, 0, 0.6});
    shape(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, {1, 1, 1, 0.12});
    cairo_stroke(cr);
    drawPadlock(cr, 65, 68, 34);
}

void digits(cairo_t* cr) {
    // One row of ten 28 x 40 cells. The glyphs share one baseline and are centred in their
    // cells; a dark edge keeps the white figures readable on light and dark plates alike.
    cairo_set_font_face(cr, fontFace(Font::Title));
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);
    const double size = 41;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t zero;
    cairo_text_extents(cr, "0", &zero);
    const double baseline = 20 + zero.height / 2 + 1;
    for (int d = 0; d < 10; ++d) {
        const char s[2] = {static_cast<char>('0' + d), 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, s, &e);
        const double x = d * 28 + 14 - e.width / 2 - e.x_bearing;
        // The cells are one width, so a bare "1" leaves a gap each side ("1 5"); a foot
        // makes it as wide as its neighbours, as tabular figures do.
        auto figure = [&](double y) {
            cairo_move_to(cr, x, y);
            cairo_text_path(cr, s);
            if (d != 1) return;
            // Wound against the glyph's outline would cut a hole where the two overlap:
            // drawn the other way round, the foot joins the stem.
            const double x0 = d * 28 + 14 - 10.0, x1 = x0 + 20.0;
            cairo_move_to(cr, x0, y - 5.0);
            cairo_line_to(cr, x0, y);
            cairo_line_to(cr, x1, y);
            cairo_line_to(cr, x1, y - 5.0);
            cairo_close_path(cr);
        };
        figure(baseline + 1.8);
        cairo_set_line_width(cr, 3.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, hex(0x2A1606, 0.75));
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        figure(baseline);
        cairo_set_line_width(cr, 3.2);
        setColour(cr, hex(0x2A1606, 0.9));
        cairo_stroke_preserve(cr);
        setColour(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    }
}

} // namespace

void addUiFrames(std::vector<FrameArt>& out) {
    out.push_back({"ui/bg.png", kColourW, kColourH, backdropColour});
    out.push_back({"ui/bg_pattern.png", kLatticeCell * kLatticeCells, kLatticeCell * kLatticeCells,
                   backdropLattice});
    out.push_back({"ui/board.png", 588, 588, boardPanel});
    out.push_back({"ui/header.png", 720, 170, [](cairo_t* cr) { bar(cr, 720, 170, true); }});
    out.push_back({"ui/footer.png", 720, 150, [](cairo_t* cr) { bar(cr, 720, 150, false); }});
    out.push_back({"ui/title.png", 560, 240, title});
    out.push_back({"ui/panel_small.png", 200, 84, smallPlate});
    out.push_back({"ui/dialog.png", 620, 760, dialog});
    out.push_back({"ui/ribbon.png", 540, 120, ribbon});
    out.push_back({"ui/level_item.png", 130, 130, levelItem});
    out.push_back({"ui/level_locked.png", 130, 130, levelLocked});
    out.push_back(
        {"ui/star_small.png", 34, 34, [](cairo_t* cr) { drawStar(cr, 17, 17, 15.5, true); }});
    out.push_back(
        {"ui/star_header.png", 54, 54, [](cairo_t* cr) { drawStar(cr, 27, 27, 24, true); }});
    out.push_back(
        {"ui/star_header_empty.png", 54, 54, [](cairo_t* cr) { drawStar(cr, 27, 27, 24, false); }});
    out.push_back(
        {"ui/star_big.png", 130, 130, [](cairo_t* cr) { drawStar(cr, 65, 66, 58, true); }});
    out.push_back(
        {"ui/star_big_empty.png", 130, 130, [](cairo_t* cr) { drawStar(cr, 65, 66, 58, false); }});
    out.push_back({"ui/ruby.png", 48, 48, [](cairo_t* cr) { drawRuby(cr, 24, 23, 21); }});
    out.push_back({"ui/ruby_big.png", 110, 110, [](cairo_t* cr) { drawRuby(cr, 55, 52, 48); }});
    out.push_back({"ui/digits.png", 280, 40, digits});
}

} // namespace art
