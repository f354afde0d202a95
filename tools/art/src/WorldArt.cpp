// Each world's own look, tinted by the screens at draw time so one picture serves all four:
// a neutral backdrop colour, a wash over the top bar, the statistics' card, and each world's
// emblem for the level select's title and the statistics.
#include "Canvas.h"
#include "Catalog.h"

#include <string>

namespace art {

namespace {

// The backdrop's colour in grey: the same gradient and light as ui/bg.png, so a world's tint
// gives it the world's colour at the backdrop's usual depth.
constexpr double kBackW = 360, kBackH = 640, kColourW = 45, kColourH = 80;

void neutralBackdrop(cairo_t* cr) {
    cairo_scale(cr, kColourW / kBackW, kColourH / kBackH);
    const double w = kBackW, h = kBackH;
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x3A3A3A), hex(0x8C8C8C));
    backdropLight(cr, w, h, {1, 1, 1, 0.12});
}

// The top bar's shape (ui/header.png, 720 x 170) in white, at half its size: a tint and an
// opacity lay the world's colour over the bar. Strongest along the lit lower edge.
constexpr double kWashScale = 0.5;

void headerWash(cairo_t* cr) {
    cairo_scale(cr, kWashScale, kWashScale);
    const double w = 720, r = 40, body = 160;
    roundedRect(cr, -20, -r, w + 40, body + r, r);
    fillVertical(cr, 0, body, {1, 1, 1, 0.55}, {1, 1, 1, 1});
}

// A dark glassy card with a faint rim, at half its size (640 x 140 as shown).
void statsCard(cairo_t* cr) {
    const double w = 320, h = 70, r = 14;
    roundedRect(cr, 1, 1, w - 2, h - 2, r);
    fillVertical(cr, 1, h - 1, hex(0x0A2540, 0.82), hex(0x0B3049, 0.82));
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, r - 0.5);
    cairo_set_line_width(cr, 1);
    setColour(cr, hex(0x4FD6E0, 0.35));
    cairo_stroke(cr);
}

} // namespace

void addWorldLookFrames(std::vector<FrameArt>& out) {
    out.push_back({"ui/bg_world.png", kColourW, kColourH, neutralBackdrop});
    out.push_back({"ui/header_wash.png", 720 * kWashScale, 170 * kWashScale, headerWash});
    out.push_back({"ui/stats_card.png", 320, 70, statsCard});
    for (int i = 0; i < 4; ++i)
        out.push_back({"ui/world_emblem" + std::to_string(i + 1) + ".png", 64, 64,
                       [i](cairo_t* cr) { worldMedallion(cr, i, 32, 32, 29); }});
}

bool isWorldLookBackdropFrame(const std::string& name) {
    return name == "ui/bg_world.png" || name == "ui/header_wash.png" || name == "ui/stats_card.png";
}

} // namespace art
