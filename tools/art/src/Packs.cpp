// The shop's three pack pictures, one for each size of pack: a few loose rubies, a drawstring
// pouch of them, a chest brimming with them. The pack row leaves its left plate empty and the
// shop layout puts one of these on it, so the amounts differ at a glance before the figures
// are read.
#include "Canvas.h"
#include "Catalog.h"
#include "Props.h"

#include <cairo.h>

namespace art {

namespace {

constexpr double kW = 100, kH = 74; // fits the row's plate (108 × 78) with a margin

void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    addStop(p, 0, {0.25, 0.13, 0.03, alpha});
    addStop(p, 1, {0.25, 0.13, 0.03, 0});
    circle(cr, 0, 0, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void handful(cairo_t* cr) {
    groundShadow(cr, 50, 62, 40, 9, 0.45);
    drawRuby(cr, 31, 47, 18);
    drawRuby(cr, 69, 49, 17);
    drawRuby(cr, 50, 30, 19);
}

void pouchBody(cairo_t* cr) {
    // Gathered neck at the top, a full round belly below.
    cairo_move_to(cr, 40, 22);
    cairo_curve_to(cr, 22, 30, 16, 48, 22, 60);
    cairo_curve_to(cr, 28, 70, 72, 70, 78, 60);
    cairo_curve_to(cr, 84, 48, 78, 30, 60, 22);
    cairo_close_path(cr);
}

void pouch(cairo_t* cr) {
    groundShadow(cr, 50, 66, 38, 7, 0.5);
    // Rubies showing over the open neck, behind the cloth.
    drawRuby(cr, 42, 14, 9);
    drawRuby(cr, 57, 13, 9.5);
    softShadow(cr,
               [](cairo_t* k) {
                   pouchBody(k);
                   cairo_fill(k);
               },
               0, 1.5, 2, {0, 0, 0, 0.4});
    pouchBody(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(40, 38, 4, 50, 46, 34);
    addStop(g, 0, hex(0xB57ADB));
    addStop(g, 0.6, hex(0x7D3FA8));
    addStop(g, 1, hex(0x4A1F6B));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.4);
    setColour(cr, hex(0x2E1045));
    cairo_stroke(cr);
    // Folds running down from the gathered neck.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, hex(0x3A1656, 0.7));
    cairo_move_to(cr, 44, 27);
    cairo_curve_to(cr, 40, 36, 36, 42, 34, 50);
    cairo_move_to(cr, 56, 27);
    cairo_curve_to(cr, 60, 36, 64, 42, 66, 50);
    cairo_stroke(cr);
    // The drawstring: a gold cord round the neck, its knot and a hanging end.
    cairo_set_line_width(cr, 3.2);
    setColour(cr, hex(0xF2B526));
    cairo_move_to(cr, 37, 24);
    cairo_curve_to(cr, 45, 28, 55, 28, 63, 24);
    cairo_move_to(cr, 52, 26);
    cairo_curve_to(cr, 56, 32, 62, 36, 66, 35);
    cairo_stroke(cr);
    circle(cr, 52, 26, 3.2);
    setColour(cr, hex(0xFFD75E));
    cairo_fill(cr);
    // Light on the belly's upper left.
    cairo_save(cr);
    cairo_translate(cr, 36, 44);
    cairo_scale(cr, 6, 9);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    setColour(cr, {1, 1, 1, 0.22});
    cairo_fill(cr);
}

void chestFront(cairo_t* cr) {
    roundedRect(cr, 14, 34, 72, 32, 4);
}

void chest(cairo_t* cr) {
    groundShadow(cr, 50, 67, 42, 6, 0.5);
    // The open lid tilted back, its inside dark.
    cairo_move_to(cr, 18, 30);
    cairo_line_to(cr, 22, 8);
    cairo_curve_to(cr, 40, 2, 60, 2, 78, 8);
    cairo_line_to(cr, 82, 30);
    cairo_close_path(cr);
    fillVertical(cr, 4, 30, hex(0x8A4F1D), hex(0x4A2508));
    cairo_move_to(cr, 22, 8);
    cairo_curve_to(cr, 40, 2, 60, 2, 78, 8);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0xE0A424));
    cairo_stroke(cr);
    // The heap of rubies over the rim.
    drawRuby(cr, 30, 30, 10);
    drawRuby(cr, 70, 30, 10);
    drawRuby(cr, 43, 25, 11);
    drawRuby(cr, 58, 25, 11);
    drawRuby(cr, 50, 31, 10);
    // The box: planks, gold bands and a lock plate.
    softShadow(cr,
               [](cairo_t* k) {
                   chestFront(k);
                   cairo_fill(k);
               },
               0, 1.5, 2, {0, 0, 0, 0.4});
    chestFront(cr);
    fillVertical(cr, 34, 66, hex(0xC27A35), hex(0x7A4214), true);
    cairo_set_line_width(cr, 1.4);
    setColour(cr, hex(0x3E1E06));
    cairo_stroke(cr);
    setColour(cr, hex(0x5C300C, 0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 15, 50);
    cairo_line_to(cr, 85, 50);
    cairo_stroke(cr);
    for (double x : {22.0, 78.0 - 8}) {
        roundedRect(cr, x, 34, 8, 32, 1.5);
        fillVertical(cr, 34, 66, hex(0xFFE27A), hex(0xC98A10), true);
        setColour(cr, hex(0x7A4E00));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    roundedRect(cr, 43, 38, 14, 16, 3);
    fillVertical(cr, 38, 54, hex(0xFFE27A), hex(0xC98A10), true);
    setColour(cr, hex(0x7A4E00));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    circle(cr, 50, 45, 2.2);
    setColour(cr, hex(0x3E2600));
    cairo_fill(cr);
}

} // namespace

void addPackFrames(std::vector<FrameArt>& out) {
    out.push_back({"ui/pack_handful.png", kW, kH, handful});
    out.push_back({"ui/pack_pouch.png", kW, kH, pouch});
    out.push_back({"ui/pack_chest.png", kW, kH, chest});
}

} // namespace art
