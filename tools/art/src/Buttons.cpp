// Buttons: round toy buttons with white icons, pills, the shop counter and the world buttons.
#include "Canvas.h"
#include "Catalog.h"
#include "Fonts.h"
#include "Props.h"

#include <cmath>
#include <string>

namespace art {

namespace {

using Icon = std::function<void(cairo_t*)>; // builds and fills or strokes in the current source

// A moulded plastic shape: soft shadow, a darker base showing under the face, the face with
// a top-lit gradient, a thin dark outline and a gloss on its upper half. `shape(cr, dy)`
// builds the outline moved down by dy.
void moulded(cairo_t* cr, const std::function<void(cairo_t*, double)>& shape, double top,
             double bottom, Rgba colour, double depth) {
    // The shadow is cast by the base, not the face: the silhouette is already down by `depth`,
    // then moves another 2.5. The mask has its own context, so the path on `cr` stays empty for
    // the next call.
    softShadow(cr, [&](cairo_t* k) { shape(k, depth), cairo_fill(k); }, 0, 2.5, 3, {0, 0, 0, 0.45});
    shape(cr, depth);
    setColour(cr, darker(colour, 0.38));
    cairo_fill(cr);
    shape(cr, 0);
    // The gradient runs between the face's own top and bottom, so callers pass the extent of
    // `shape(cr, 0)` without the depth. A wrong extent would shift the plain colour, set at half
    // way, off the middle of the face.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(g, 0, lighter(colour, 0.35));
    addStop(g, 0.5, colour);
    addStop(g, 1, darker(colour, 0.12));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Gloss: the upper part of the face, fading out toward the middle.
    cairo_save(cr);
    // The gloss and the inner shadow are both held inside the face by this clip. Clipping consumes
    // the path, which is why the outline is built again for each later step.
    shape(cr, 0);
    cairo_clip(cr);
    cairo_save(cr);
    const double mid = top + (bottom - top) * 0.5;
    // Far wider than any button drawn here, because the clip trims it to the face. Only its lower
    // edge at `mid` matters.
    cairo_rectangle(cr, -1000, top - 10, 3000, mid - top + 10);
    fillVertical(cr, top, mid, {1, 1, 1, 0.42}, {1, 1, 1, 0.04});
    cairo_restore(cr);
    // The negative dy moves the shadow up from the lower edge, so the bottom of the face darkens
    // and looks rounded.
    innerShadow(
        cr, [&](cairo_t* k) { shape(k, 0); }, 0, -2.5, 2.5, withAlpha(darker(colour, 0.3), 0.55));
    cairo_restore(cr);
    // Stroked after the clip is gone: half of the line lies outside the face and would otherwise
    // be cut away.
    shape(cr, 0);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, darker(colour, 0.5));
    cairo_stroke(cr);
}

// Runs the icon twice, first in black on the shadow's mask and then in white on the picture. An
// icon must therefore not set a source of its own, and must leave no path behind. `colour` is that
// of the surface below and only tints the shadow.
void whiteIcon(cairo_t* cr, const Icon& icon, Rgba colour) {
    softShadow(
        cr,
        [&](cairo_t* k) {
            cairo_set_source_rgba(k, 0, 0, 0, 1);
            icon(k);
        },
        0, 2.2, 1.2, withAlpha(darker(colour, 0.55), 0.75));
    setColour(cr, {1, 1, 1, 1});
    icon(cr);
}

void roundButton(cairo_t* cr, Rgba colour, const Icon& icon, bool struck) {
    const double cx = 55, cy = 52, r = 47;
    moulded(
        cr, [&](cairo_t* k, double dy) { circle(k, cx, cy + dy, r); }, cy - r, cy + r, colour, 5);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.9, 0.9);
    if (struck) {
        const Icon base = icon;
        whiteIcon(
            cr,
            [&](cairo_t* k) {
                // The strike is part of the icon here so that it casts a shadow too. This stroke
                // alone would merge with the icon; the steps after it separate the two.
                base(k);
                // The strike is cut out of the icon with a gap, then drawn over it.
                cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
                cairo_move_to(k, -25, -25);
                cairo_line_to(k, 25, 25);
                cairo_set_line_width(k, 8);
                cairo_stroke(k);
            },
            colour);
        cairo_move_to(cr, -25, -25);
        cairo_line_to(cr, 25, 25);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 15);
        setColour(cr, colour);
        cairo_stroke(cr);
        cairo_move_to(cr, -25, -25);
        cairo_line_to(cr, 25, 25);
        cairo_set_line_width(cr, 8);
        setColour(cr, {1, 1, 1, 1});
        cairo_stroke(cr);
    } else {
        whiteIcon(cr, icon, colour);
    }
    cairo_restore(cr);
}

// --- Icons, drawn around (0, 0) within about +-28 points ---

void strokeRound(cairo_t* cr, double width) {
    // Uses up the current path, so the next shape starts afresh. The cap and join stay set on the
    // context afterwards, and each round cap adds half the width to the line's end.
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void iconPause(cairo_t* cr) {
    roundedRect(cr, -17, -20, 12, 40, 4);
    roundedRect(cr, 5, -20, 12, 40, 4);
    cairo_fill(cr);
}

// The glass is one outline: up from the left of the neck, over the top by a half circle of radius
// 19, and back down to the right. With y pointing down, the angles from pi to 2 pi pass over the
// top.
void iconBulb(cairo_t* cr) {
    cairo_move_to(cr, -8, 12);
    cairo_curve_to(cr, -9, 4, -19, 0, -19, -10);
    cairo_arc(cr, 0, -10, 19, M_PI, 2 * M_PI);
    cairo_curve_to(cr, 19, 0, 9, 4, 8, 12);
    cairo_close_path(cr);
    cairo_fill(cr);
    roundedRect(cr, -9, 15, 18, 5, 2.5);
    roundedRect(cr, -7, 22, 14, 5, 2.5);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // The half step centres the five rays over the bulb: they stand at 198, 234, 270, 306 and
        // 342 degrees, the middle one pointing straight up.
        const double a = M_PI + M_PI * (i + 0.5) / 5;
        cairo_move_to(cr, 25 * std::cos(a), -10 + 25 * std::sin(a));
        cairo_line_to(cr, 30 * std::cos(a), -10 + 30 * std::sin(a));
    }
    strokeRound(cr, 3.5);
}

// At angle 0 the head points right, its tip `size` ahead of (x, y) and its back 0.6 of `size`
// behind. It fills whatever path is current, so a shaft has to be stroked before this is called.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, size, 0);
    cairo_line_to(cr, -size * 0.6, -size * 0.95);
    cairo_line_to(cr, -size * 0.6, size * 0.95);
    cairo_close_path(cr);
    // Restoring brings back the old matrix but keeps the path, which cairo holds apart from the
    // saved state.
    cairo_restore(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    // The stroke over the fill rounds the corners and makes the head 1.5 larger all round.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void iconReplay(cairo_t* cr) {
    // A clockwise loop open at the top, its arrow head carrying on toward the gap.
    const double r = 18, cy = 3, deg = M_PI / 180;
    // Angles grow clockwise on screen, so the loop runs from 305 degrees (-55) round to 222 and
    // leaves 83 degrees open around the top.
    cairo_arc(cr, 0, cy, r, -55 * deg, 222 * deg);
    strokeRound(cr, 8);
    // The head sits 10 degrees past the loop's end, covering its round cap, and turns a quarter
    // circle from the radius to point along the direction of travel.
    const double a = 232 * deg;
    arrowHead(cr, r * std::cos(a), cy + r * std::sin(a), a + M_PI / 2, 11);
}

void iconUndo(cairo_t* cr) {
    cairo_move_to(cr, -14, -10);
    cairo_line_to(cr, 6, -10);
    // The half circle starts at (6, -10), where the upper line ends, and finishes at (6, 18),
    // where the lower line begins. Moving either line means changing the centre or the radius as
    // well.
    cairo_arc(cr, 6, 4, 14, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, -6, 18);
    strokeRound(cr, 8);
    arrowHead(cr, -18, -10, M_PI, 11);
}

void iconRedo(cairo_t* cr) {
    cairo_save(cr);
    // Mirrors the undo icon about x = 0, so the pair stays matched when the undo icon is edited.
    cairo_scale(cr, -1, 1);
    iconUndo(cr);
    cairo_restore(cr);
}

// The shaft stops at -6, inside the head, whose back edge lies at -12 + 0.6 * 14 = -3.6. The round
// end of the shaft is thus hidden and the tip reaches -26.
void iconBack(cairo_t* cr) {
    cairo_move_to(cr, 20, 0);
    cairo_line_to(cr, -6, 0);
    strokeRound(cr, 9);
    arrowHead(cr, -12, 0, M_PI, 14);
}

// The stroke of 6 pushes the triangle's tip from 12 to about 15, so it touches the bar that starts
// at 14.
void iconNext(cairo_t* cr) {
    cairo_move_to(cr, -16, -19);
    cairo_line_to(cr, 12, 0);
    cairo_line_to(cr, -16, 19);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 6);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    roundedRect(cr, 14, -20, 8, 40, 3);
    cairo_fill(cr);
}

void iconHome(cairo_t* cr) {
    cairo_move_to(cr, 0, -24);
    cairo_line_to(cr, 26, 0);
    cairo_line_to(cr, -26, 0);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 5);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // With the even-odd rule the door inside the body becomes a hole. The roof was filled before
    // this: it overlaps the top of the body, and in one shared path that overlap would be cut out
    // as well.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cr, -17, -4, 34, 26, 3);
    roundedRect(cr, -5.5, 6, 11, 17, 2);
    cairo_fill(cr);
    // The rule must go back to winding, as the caller draws on with the same context and nothing
    // else resets it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, 11, -22, 7, 14, 1.5);
    cairo_fill(cr);
}

// A page of a wall calendar: two rings over its top band, six days cut out below it.
void iconCalendar(cairo_t* cr) {
    // The page and the six day cells form one path, so each cell, lying wholly inside the page, is
    // cut out. The columns start at -16, -4 and 8, the rows at -1 and 11.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cr, -23, -17, 46, 42, 6);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            roundedRect(cr, -16 + i * 12, -1 + j * 12, 8, 8, 1.5);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Both rings begin above the page's top edge at -17. Their lower parts merge with the white
    // band, so only the upper ends show.
    cairo_move_to(cr, -11, -26);
    cairo_line_to(cr, -11, -13);
    cairo_move_to(cr, 11, -26);
    cairo_line_to(cr, 11, -13);
    strokeRound(cr, 6);
}

// Nine squares of 12 at a pitch of 15 run from -21 to -21 + 30 + 12 = 21, which keeps the grid
// centred. A new size or pitch needs a new start value.
void iconMenu(cairo_t* cr) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            roundedRect(cr, -21 + i * 15, -21 + j * 15, 12, 12, 3);
    cairo_fill(cr);
}

// Three bars rising to the right over a base line: the statistics.
void iconChart(cairo_t* cr) {
    // Each bar's top is found from its height so that all three stand on y = 17, with tops at -1,
    // -13 and -25. The base line starts at 20, leaving a gap of 3.
    const double heights[3] = {18, 30, 42};
    for (int i = 0; i < 3; ++i)
        roundedRect(cr, -22 + i * 16, 17 - heights[i], 12, heights[i], 3);
    cairo_fill(cr);
    roundedRect(cr, -26, 20, 52, 5, 2.5);
    cairo_fill(cr);
}

void iconClose(cairo_t* cr) {
    cairo_move_to(cr, -15, -15);
    cairo_line_to(cr, 15, 15);
    cairo_move_to(cr, 15, -15);
    cairo_line_to(cr, -15, 15);
    strokeRound(cr, 10);
}

void iconMusic(cairo_t* cr) {
    // Rotation and squash apply while the circle is being built, which turns it into a tilted
    // oval. The matrix is restored before the fill.
    auto head = [&](double x, double y) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.45);
        cairo_scale(cr, 1.0, 0.72);
        circle(cr, 0, 0, 8.5);
        cairo_restore(cr);
        cairo_fill(cr);
    };
    head(-12, 15);
    head(14, 10);
    roundedRect(cr, -6, -20, 5, 36, 1.5);
    roundedRect(cr, 20, -25, 5, 36, 1.5);
    cairo_fill(cr);
    // The beam's upper edge joins the tops of the two stems, (-6, -20) and (25, -25), and the beam
    // is 10 thick. Its points repeat the stems' numbers and have to move with them.
    cairo_move_to(cr, -6, -20);
    cairo_line_to(cr, 25, -25);
    cairo_line_to(cr, 25, -15);
    cairo_line_to(cr, -6, -10);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The note under the strike: smaller and moved down and to the left, so both heads sit clear
// of the slash (which runs top left to bottom right, as on the other struck buttons) and the
// cut crosses only the stems and the beam.
void iconMusicStruck(cairo_t* cr) {
    cairo_save(cr);
    // The shift comes before the scaling, so it is in the button's units and not reduced by 0.82.
    // The right head's centre (14, 10), for example, lands at about (2.5, 20.2).
    cairo_translate(cr, -9, 12);
    cairo_scale(cr, 0.82, 0.82);
    iconMusic(cr);
    cairo_restore(cr);
}

void iconSound(cairo_t* cr) {
    cairo_move_to(cr, -24, -8);
    cairo_line_to(cr, -14, -8);
    cairo_line_to(cr, 0, -20);
    cairo_line_to(cr, 0, 20);
    cairo_line_to(cr, -14, 8);
    cairo_line_to(cr, -24, 8);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // Each sound wave is stroked on its own. Two arcs in one path would be joined by a straight
    // line, because cairo_arc connects to the current point.
    cairo_arc(cr, 2, 0, 11, -M_PI / 3.2, M_PI / 3.2);
    strokeRound(cr, 5);
    cairo_arc(cr, 2, 0, 21, -M_PI / 3.2, M_PI / 3.2);
    strokeRound(cr, 5);
}

// A cog: eight square-cut teeth round a ring, its hole cut through.
void iconGear(cairo_t* cr) {
    const int teeth = 8;
    const double outer = 26, root = 19, hole = 8.5;
    // Eight teeth are 45 degrees apart, so `half` is 11.25 degrees. A tooth takes up 22.5 degrees
    // at the root and the valley after it takes the other 22.5.
    const double half = M_PI / teeth * 0.5; // a tooth's half width, as an angle at the root
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr); // the first line_to starts the outline
    for (int i = 0; i < teeth; ++i) {
        const double a = 2 * M_PI * i / teeth;
        // Root, up the tooth's flank, across its top, down the other flank, root.
        const double corners[][2] = {{root, a - 2 * half},
                                     {root, a - half},
                                     {outer, a - half * 0.7},
                                     {outer, a + half * 0.7},
                                     {root, a + half}};
        for (const auto& [r, angle] : corners)
            cairo_line_to(cr, r * std::cos(angle), r * std::sin(angle));
    }
    cairo_close_path(cr);
    // Without a new sub-path the hole's arc would be joined by a line to the point where the
    // outline closed.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, hole, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.5);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The wide stroke rounds the corners and adds 4 on every side, so the mark is larger than its
// three points suggest.
void iconPlay(cairo_t* cr) {
    cairo_move_to(cr, -20, -25);
    cairo_line_to(cr, 26, 0);
    cairo_line_to(cr, -20, 25);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// A video camera: body with a lens window and the play mark, and the side horn.
void iconVideo(cairo_t* cr) {
    // The play mark lies inside the body and is cut out of it, letting the button show through.
    // The horn is filled separately under the winding rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cr, -22, -14, 32, 28, 6);
    cairo_move_to(cr, -11, -7);
    cairo_line_to(cr, 2, 0);
    cairo_line_to(cr, -11, 7);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_move_to(cr, 12, -4);
    cairo_line_to(cr, 23, -11);
    cairo_line_to(cr, 23, 11);
    cairo_line_to(cr, 12, 4);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// Half the height as the radius gives fully round ends. The given height is that of the face
// alone; the base reaches `depth` further down, and the frame needs room for it and the shadow.
void pill(cairo_t* cr, double x, double y, double w, double h, Rgba colour, double depth) {
    moulded(
        cr, [&](cairo_t* k, double dy) { roundedRect(k, x, y + dy, w, h, h / 2); }, y, y + h,
        colour, depth);
}

// The scale also applies to line widths and to the icon's shadow. At 1.25, the shadow's drop of
// 2.2 becomes 2.75 points.
void iconAt(cairo_t* cr, double x, double y, double scale, const Icon& icon, Rgba colour) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    whiteIcon(cr, icon, colour);
    cairo_restore(cr);
}

// Shared by the pills and the badges. The replay and next buttons spell out the same value in
// their table, so a change here has to be repeated there to keep them alike.
const Rgba kGreen = hex(0x3FC159);

void shopCounter(cairo_t* cr) {
    // A dark plate with the gem on the left and a green plus badge on the right.
    roundedRect(cr, 3, 4, 204, 66, 33);
    setColour(cr, hex(0x061A29, 0.82));
    cairo_fill(cr);
    innerShadow(cr, [](cairo_t* k) { roundedRect(k, 3, 4, 204, 66, 33); }, 0, 3, 3, {0, 0, 0, 0.7});
    roundedRect(cr, 3.5, 4.5, 203, 65, 32.5);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, {1, 1, 1, 0.22});
    cairo_stroke(cr);
    drawRuby(cr, 36, 37, 23);
    // The badge's face is raised by 2 to make room for its base 3 deep: together they run from 11
    // to 62, close to centred on the plate's middle at 37.
    const double px = 173, py = 37, r = 24;
    moulded(
        cr, [&](cairo_t* k, double dy) { circle(k, px, py - 2 + dy, r); }, py - r, py + r, kGreen,
        3);
    iconAt(
        cr, px, py - 2, 1.0,
        [](cairo_t* k) {
            cairo_move_to(k, -11, 0);
            cairo_line_to(k, 11, 0);
            cairo_move_to(k, 0, -11);
            cairo_line_to(k, 0, 11);
            strokeRound(k, 7);
        },
        kGreen);
}

void packRow(cairo_t* cr) {
    // A cream plate: a recessed plate on the left for the pack's own picture (the shop layout
    // puts it there, one per pack), a green badge on the right for its name.
    const Rgba cream = hex(0xFFF1D6);
    moulded(
        cr, [](cairo_t* k, double dy) { roundedRect(k, 4, 4 + dy, 492, 94, 26); }, 4, 98, cream, 6);
    roundedRect(cr, 12, 12, 108, 78, 18);
    setColour(cr, hex(0xE9CFA2, 0.8));
    cairo_fill(cr);
    innerShadow(
        cr, [](cairo_t* k) { roundedRect(k, 12, 12, 108, 78, 18); }, 0, 2, 2, hex(0x7A4A1C, 0.5));
    // The badge is 64 high with a base of 5, so it ends at 87 and stays inside the cream face,
    // which ends at 98.
    pill(cr, 326, 18, 156, 64, kGreen, 5);
}

// Copying a World copies the two text pointers, not the text. They have to point to something that
// outlives the painters, as the string literals in `worldArt` do.
struct World {
    const char* title;
    const char* name;
    Rgba colour;
    Icon emblem;
};

void emblemLeaf(cairo_t* cr) {
    // Two curves between the stem end at (-20, 22) and the tip at (26, -26), one bulging up and
    // left, the other down and right.
    cairo_move_to(cr, -20, 22);
    cairo_curve_to(cr, -30, -10, -5, -28, 26, -26);
    cairo_curve_to(cr, 28, 4, 8, 28, -20, 22);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void emblemSun(cairo_t* cr) {
    circle(cr, 0, 0, 13);
    // The disc is filled before the rays are added, so that the later stroke outlines only the
    // rays.
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_move_to(cr, 19 * std::cos(a), 19 * std::sin(a));
        cairo_line_to(cr, 27 * std::cos(a), 27 * std::sin(a));
    }
    strokeRound(cr, 5.5);
}

void emblemFlake(cairo_t* cr) {
    // Each line crosses the centre, so three of them, 60 degrees apart, make six arms. The inner
    // loop puts a pair of twigs at both ends.
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 3);
        cairo_move_to(cr, 0, -27);
        cairo_line_to(cr, 0, 27);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, 0, s * 15);
            cairo_line_to(cr, 8, s * 22);
            cairo_move_to(cr, 0, s * 15);
            cairo_line_to(cr, -8, s * 22);
        }
        // The path survives the restore, so all the turned lines gather in one path and are
        // stroked together after the loop.
        cairo_restore(cr);
    }
    strokeRound(cr, 5);
}

void emblemFlame(cairo_t* cr) {
    // Runs clockwise from the tip and back to it. The last two curves meet at (-8, -16), which
    // makes the small side tongue.
    cairo_move_to(cr, 0, -28);
    cairo_curve_to(cr, 6, -12, 22, -6, 20, 10);
    cairo_curve_to(cr, 19, 22, 10, 28, 0, 28);
    cairo_curve_to(cr, -10, 28, -20, 22, -20, 10);
    cairo_curve_to(cr, -20, -2, -10, -6, -8, -16);
    cairo_curve_to(cr, -4, -10, -2, -6, 0, -28);
    cairo_close_path(cr);
    cairo_fill(cr);
}

const World& worldArt(int index) {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The caller must keep `index` within 0 to 3, as the loop in `addButtonFrames` does.
    static const World worlds[4] = {
        {"WORLD 1", "MEADOW", hex(0x4DBB35), emblemLeaf},
        {"WORLD 2", "DESERT", hex(0xF2962A), emblemSun},
        {"WORLD 3", "GLACIER", hex(0x2E9BE6), emblemFlake},
        {"WORLD 4", "VOLCANO", hex(0xE0434F), emblemFlame},
    };
    return worlds[index];
}

void worldButton(cairo_t* cr, const World& w) {
    const double x = 6, y = 6, bw = 528, bh = 148;
    moulded(
        cr, [&](cairo_t* k, double dy) { roundedRect(k, x, y + dy, bw, bh, 38); }, y, y + bh,
        w.colour, 8);
    // Emblem medallion
    const double ex = 88, ey = y + bh / 2, er = 52;
    circle(cr, ex, ey, er);
    setColour(cr, withAlpha(darker(w.colour, 0.3), 0.55));
    cairo_fill(cr);
    innerShadow(cr, [&](cairo_t* k) { circle(k, ex, ey, er); }, 0, 3, 3, {0, 0, 0, 0.5});
    circle(cr, ex, ey, er);
    cairo_set_line_width(cr, 3);
    setColour(cr, {1, 1, 1, 0.5});
    cairo_stroke(cr);
    iconAt(cr, ex, ey, 1.3, w.emblem, w.colour);
    // Titles
    cairo_save(cr);
    // The subtitle sits on the button's glossy top: a deep shade of the button's colour
    // reads there, a light tint does not.
    leftTextPath(cr, Font::Title, 26, w.title, 166, y + 44);
    setColour(cr, withAlpha(darker(w.colour, 0.5), 0.95));
    cairo_fill(cr);
    // The name ends a clear gap before the progress plate: a long one is set smaller.
    const double nameLeft = 164, plateLeft = 396, gap = 28;
    double nameSize = 48;
    // This first path is only measured, then thrown away so that it is not filled along with the
    // final name. A name ending at 408 is 244 wide, so its size becomes 48 * 204 / 244, about 40.
    leftTextPath(cr, Font::Title, nameSize, w.name, nameLeft, y + 94);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    if (x1 > plateLeft - gap && x1 > nameLeft)
        nameSize *= (plateLeft - gap - nameLeft) / (x1 - nameLeft);
    // Reads `nameSize` by reference after the fitting, so the shadow and the white letters share
    // the final size.
    auto name = [&](cairo_t* k) {
        leftTextPath(k, Font::Title, nameSize, w.name, nameLeft, y + 94);
    };
    softShadow(
        cr, [&](cairo_t* k) { name(k), cairo_fill(k); }, 0, 3, 1.5,
        withAlpha(darker(w.colour, 0.6), 0.85));
    name(cr);
    setColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    cairo_restore(cr);
    // Progress plate where the screen's "lv_num" label sits.
    roundedRect(cr, 396, y + 47, 122, 54, 27);
    setColour(cr, withAlpha(darker(w.colour, 0.55), 0.5));
    cairo_fill(cr);
    innerShadow(cr, [&](cairo_t* k) { roundedRect(k, 396, y + 47, 122, 54, 27); }, 0, 2.5, 2.5,
                {0, 0, 0, 0.55});
}

// A settings switch: a recessed track with a moulded knob, to the left and grey when off,
// to the right on the round buttons' purple when on.
void settingsSwitch(cairo_t* cr, bool on) {
    // Drawn inside a finger-sized box (130 x 90), so the margin round the track takes taps too.
    const double x = 11, y = 20, w = 108, h = 50, r = h / 2;
    const Rgba track = on ? hex(0xB066E8) : hex(0x8E87A6);
    roundedRect(cr, x, y, w, h, r);
    setColour(cr, darker(track, 0.15));
    cairo_fill(cr);
    innerShadow(cr, [&](cairo_t* k) { roundedRect(k, x, y, w, h, r); }, 0, 3, 3, {0, 0, 0, 0.6});
    // The outline is inset by half its width of 1.5, which keeps the whole stroke inside the
    // track.
    roundedRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r - 0.75);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, darker(track, 0.5));
    cairo_stroke(cr);
    // The knob's centre is at x = 36 when off and 94 when on, leaving 4 points to the track's end
    // either way. It is raised by 2 so that the knob and its base 3 deep, from 22 to 67, look
    // centred in the track.
    const double kr = 21, kx = on ? x + w - r : x + r, ky = y + r - 2;
    moulded(
        cr, [&](cairo_t* k, double dy) { circle(k, kx, ky + dy, kr); }, ky - kr, ky + kr,
        hex(0xF6F2FF), 3);
}

} // namespace

void worldMedallion(cairo_t* cr, int world, double cx, double cy, double r) {
    // `world` counts from 0 and has the same limits as in `worldArt`.
    const World& w = worldArt(world);
    circle(cr, cx, cy, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    addStop(g, 0, lighter(w.colour, 0.25));
    addStop(g, 1, darker(w.colour, 0.2));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    circle(cr, cx, cy, r);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, {1, 1, 1, 0.6});
    cairo_stroke(cr);
    // Keeps the emblem in proportion to any radius. The world button uses the same ratio: 52 / 40
    // = 1.3.
    iconAt(cr, cx, cy, r / 40.0, w.emblem, w.colour);
}

void addButtonFrames(std::vector<FrameArt>& out) {
    struct Round {
        const char* name;
        unsigned colour;
        void (*icon)(cairo_t*);
        bool struck;
    };
    const Round rounds[] = {
        {"ui/btn_pause.png", 0xFF9A22, iconPause, false},
        {"ui/btn_hint.png", 0xF4B400, iconBulb, false},
        {"ui/btn_replay.png", 0x3FC159, iconReplay, false},
        {"ui/btn_undo.png", 0x2F9BEA, iconUndo, false},
        {"ui/btn_redo.png", 0x2F9BEA, iconRedo, false},
        {"ui/btn_back.png", 0xF2644A, iconBack, false},
        {"ui/btn_home.png", 0x2F9BEA, iconHome, false},
        {"ui/btn_menu.png", 0x9A66F0, iconMenu, false},
        {"ui/btn_next.png", 0x3FC159, iconNext, false},
        {"ui/btn_close.png", 0xEE4245, iconClose, false},
        {"ui/btn_music_on.png", 0xB066E8, iconMusic, false},
        {"ui/btn_music_off.png", 0x8E87A6, iconMusicStruck, true},
        {"ui/btn_sound_on.png", 0xB066E8, iconSound, false},
        {"ui/btn_sound_off.png", 0x8E87A6, iconSound, true},
        {"ui/btn_daily.png", 0x2FB9A8, iconCalendar, false},
        {"ui/btn_settings.png", 0xB066E8, iconGear, false},
        {"ui/btn_stats.png", 0x22A89C, iconChart, false},
    };
    // The painter copies `r` because it is stored in `out` and called after this function and its
    // table are gone; a reference would dangle.
    for (const Round& r : rounds)
        out.push_back({r.name, 110, 110,
                       [r](cairo_t* cr) { roundButton(cr, hex(r.colour), r.icon, r.struck); }});

    out.push_back({"ui/btn_play.png", 320, 130, [](cairo_t* cr) {
                       // The face runs from 6 to 116, so its middle is 61, where the icon is
                       // placed. The base adds 8 and ends at 124 of the frame's 130.
                       pill(cr, 6, 6, 308, 110, kGreen, 8);
                       iconAt(cr, 163, 61, 1.25, iconPlay, kGreen);
                   }});
    out.push_back(
        {"ui/btn_wide.png", 300, 100, [](cairo_t* cr) { pill(cr, 5, 5, 290, 82, kGreen, 7); }});
    out.push_back({"ui/btn_shop.png", 210, 76, shopCounter});
    out.push_back({"ui/btn_free.png", 230, 90, [](cairo_t* cr) {
                       pill(cr, 4, 4, 222, 76, kGreen, 6);
                       circle(cr, 42, 42, 29);
                       setColour(cr, withAlpha(darker(kGreen, 0.35), 0.5));
                       cairo_fill(cr);
                       iconAt(cr, 42, 42, 0.95, iconVideo, kGreen);
                   }});
    out.push_back({"ui/btn_pack.png", 500, 110, packRow});
    // Both states share one frame size and one track position, so swapping the pictures moves only
    // the knob.
    out.push_back({"ui/switch_off.png", 130, 90, [](cairo_t* cr) { settingsSwitch(cr, false); }});
    out.push_back({"ui/switch_on.png", 130, 90, [](cairo_t* cr) { settingsSwitch(cr, true); }});

    for (int i = 0; i < 4; ++i) {
        // Worlds count from 0 here but from 1 in the frame names: index 0 becomes
        // "ui/btn_world1.png". The copy is captured by value to live as long as the painter.
        const World w = worldArt(i);
        out.push_back({"ui/btn_world" + std::to_string(i + 1) + ".png", 540, 170,
                       [w](cairo_t* cr) { worldButton(cr, w); }});
    }

    // Shop video icon, available and greyed out.
    for (int i = 0; i < 2; ++i) {
        const Rgba c = i == 0 ? kGreen : hex(0x8C9096);
        out.push_back({i == 0 ? "res/free_ruby_icon.png" : "res/free_ruby_icon1.png", 64, 64,
                       [c, i](cairo_t* cr) {
                           moulded(
                               cr,
                               [](cairo_t* k, double dy) { roundedRect(k, 4, 3 + dy, 56, 54, 16); },
                               3, 57, c, 4);
                           iconAt(cr, 32, 30, 0.9, iconVideo, c);
                           // Drawn last so that the gem lies over the plate and the camera. The
                           // grey version goes without it.
                           if (i == 0) drawRuby(cr, 50, 48, 10);
                       }});
    }
}

} // namespace art
