// The hint's arrow: laid on the tile the best next slide moves, pointing at the empty cell.
// Drawn pointing right; the game turns it. A white body with a dark rim reads on maple and on
// slate alike, and the guides' cyan glow says it belongs to the hint.
#include "Canvas.h"
#include "Catalog.h"

namespace art {

namespace {

constexpr double kW = 72, kH = 60;

// Tail at the left, tip at the right, centred on the picture (y down, as cairo draws).
void arrowPath(cairo_t* cr) {
    const double cy = kH / 2, shaft = 11, head = 24;
    const double tail = 9, neck = 38, tip = 64;
    cairo_new_path(cr);
    cairo_move_to(cr, tail, cy - shaft);
    cairo_line_to(cr, neck, cy - shaft);
    cairo_line_to(cr, neck, cy - head);
    cairo_line_to(cr, tip, cy);
    cairo_line_to(cr, neck, cy + head);
    cairo_line_to(cr, neck, cy + shaft);
    cairo_line_to(cr, tail, cy + shaft);
    cairo_close_path(cr);
}

void drawHintArrow(cairo_t* cr) {
    const Rgba glow = hex(0x5FF4FF);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    softShadow(
        cr,
        [](cairo_t* k) {
            arrowPath(k);
            cairo_set_line_width(k, 6);
            cairo_stroke_preserve(k);
            cairo_fill(k);
        },
        0, 0, 5, withAlpha(glow, 0.9));
    softShadow(
        cr,
        [](cairo_t* k) {
            arrowPath(k);
            cairo_fill(k);
        },
        1, 2, 2, hex(0x000000, 0.45));
    arrowPath(cr);
    cairo_set_line_width(cr, 4);
    setColour(cr, hex(0x0B3C4A));
    cairo_stroke_preserve(cr);
    fillVertical(cr, kH / 2 - 24, kH / 2 + 24, hex(0xFFFFFF), hex(0xC9F6FF));
    cairo_restore(cr);
}

} // namespace

void addHintArrowFrame(std::vector<FrameArt>& out) {
    out.push_back({"guide/b_guide_arrow.png", kW, kH, drawHintArrow});
}

} // namespace art
