#pragma once
// Drawing helpers shared by every picture: colours, shapes, gradients and the blurred
// shadows and glows that cairo does not provide on its own.
#include <cairo.h>

#include <functional>

namespace art {

// Every picture is drawn in design points on a surface of twice that many pixels.
inline constexpr double kScale = 2.0;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(unsigned rgb, double alpha = 1.0);
Rgba mix(Rgba a, Rgba b, double t);
Rgba lighter(Rgba c, double t); // toward white
Rgba darker(Rgba c, double t);  // toward black
Rgba withAlpha(Rgba c, double a);

void setColour(cairo_t* cr, Rgba c);
void addStop(cairo_pattern_t* p, double offset, Rgba c);

// Paths (they only build the path; the caller fills, strokes or clips).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
// A five-pointed star with softly rounded points.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double round);

// Fill the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1).
void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom, bool preserve = false);
// The backdrops' light over the rectangle (0, 0, w, h): `glow` in the upper middle, clear
// by six tenths of the way out, the corners darkened.
void backdropLight(cairo_t* cr, double w, double h, Rgba glow);

// `silhouette` paints, in opaque black, the shape whose blurred copy is wanted; the blurred
// copy is painted with `colour`, moved by (dx, dy) points. Used for shadows and glows.
using Painter = std::function<void(cairo_t*)>;
void softShadow(cairo_t* cr, const Painter& silhouette, double dx, double dy, double blur,
                Rgba colour);
// Darkens the inside edge of a shape, as if it were recessed: the shadow falls from the
// edge toward (dx, dy). The caller's path is not used; `shape` builds the shape's path.
void innerShadow(cairo_t* cr, const Painter& shape, double dx, double dy, double blur, Rgba colour);

// Paints a pixel-sized image surface over the whole clip, one surface pixel per device pixel
// of a context scaled to points.
void paintPixels(cairo_t* cr, cairo_surface_t* image);

// Three-pass box blur of an A8 or ARGB32 image surface, radius in pixels.
void blurSurface(cairo_surface_t* s, int radius);

// Makes a new image surface of the given point size (pixels = points x 2) and a context
// already scaled to points; both live as long as the Canvas.
struct Canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Canvas(double wPt, double hPt);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

} // namespace art
