#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace art {

Rgba hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba lighter(Rgba c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darker(Rgba c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba withAlpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}

void setColour(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void addStop(cairo_pattern_t* p, double offset, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double round) {
    // Corner points alternate outer/inner; each corner is cut by a short curve so the
    // points look moulded rather than sharp.
    double px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        double ang = -M_PI / 2 + i * M_PI / 5;
        double r = (i % 2 == 0) ? outer : inner;
        px[i] = cx + r * std::cos(ang);
        py[i] = cy + r * std::sin(ang);
    }
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        int prev = (i + 9) % 10, next = (i + 1) % 10;
        double t = (i % 2 == 0) ? round : round * 0.5;
        double ax = px[i] + (px[prev] - px[i]) * t, ay = py[i] + (py[prev] - py[i]) * t;
        double bx = px[i] + (px[next] - px[i]) * t, by = py[i] + (py[next] - py[i]) * t;
        if (i == 0)
            cairo_move_to(cr, ax, ay);
        else
            cairo_line_to(cr, ax, ay);
        cairo_curve_to(cr, px[i], py[i], px[i], py[i], bx, by);
    }
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void backdropLight(cairo_t* cr, double w, double h, Rgba glow) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h * 0.38, 40, w / 2, h * 0.45, h * 0.7);
    addStop(v, 0, glow);
    addStop(v, 0.6, {0, 0, 0, 0});
    addStop(v, 1, {0, 0, 0, 0.32});
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
}

namespace {

// One box pass over `count` lines of `len` samples; samples of a line are `step` bytes apart,
// lines `lineStep` bytes apart. Edges clamp, so shapes touching the border do not fade.
void boxPass(uint8_t* data, int len, int count, int step, int lineStep, int radius) {
    std::vector<uint8_t> line(len);
    const int window = 2 * radius + 1;
    for (int l = 0; l < count; ++l) {
        uint8_t* base = data + static_cast<std::ptrdiff_t>(l) * lineStep;
        for (int i = 0; i < len; ++i)
            line[i] = base[static_cast<std::ptrdiff_t>(i) * step];
        int sum = 0;
        for (int k = -radius; k <= radius; ++k)
            sum += line[std::clamp(k, 0, len - 1)];
        for (int i = 0; i < len; ++i) {
            base[static_cast<std::ptrdiff_t>(i) * step] =
                static_cast<uint8_t>((sum + window / 2) / window);
            sum += line[std::min(i + radius + 1, len - 1)] - line[std::max(i - radius, 0)];
        }
    }
}

} // namespace

void blurSurface(cairo_surface_t* s, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int channels = cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8 ? 1 : 4;
    // Three box passes approximate a gaussian of the same radius closely enough for shadows.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int c = 0; c < channels; ++c) {
            boxPass(data + c, w, h, channels, stride, r);
            boxPass(data + c, h, w, stride, channels, r);
        }
    }
    cairo_surface_mark_dirty(s);
}

void softShadow(cairo_t* cr, const Painter& silhouette, double dx, double dy, double blur,
                Rgba colour) {
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t mat;
    cairo_get_matrix(cr, &mat);
    cairo_set_matrix(m, &mat);
    cairo_translate(m, dx, dy);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    silhouette(m);
    cairo_destroy(m);
    const double unit = std::hypot(mat.xx, mat.yx);
    blurSurface(mask, static_cast<int>(std::lround(blur * unit)));

    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColour(cr, colour);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void innerShadow(cairo_t* cr, const Painter& shape, double dx, double dy, double blur,
                 Rgba colour) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    softShadow(
        cr,
        [&](cairo_t* m) {
            cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(m, -4000, -4000, 8000, 8000);
            shape(m);
            cairo_fill(m);
        },
        dx, dy, blur, colour);
    cairo_restore(cr);
}

void paintPixels(cairo_t* cr, cairo_surface_t* image) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(image);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, kScale, kScale);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

Canvas::Canvas(double wPt, double hPt) {
    surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(wPt * kScale)),
                                   static_cast<int>(std::lround(hPt * kScale)));
    cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
}

Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace art
