#include "Gallery.h"

#include "Canvas.h"
#include "Fonts.h"
#include "Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

namespace {

struct Found {
    const PackedSheet* sheet = nullptr;
    const Placed* frame = nullptr;
};

Found find(const SheetSet& all, const std::string& name) {
    for (const PackedSheet& s : all.sheets)
        for (const Placed& p : s.frames)
            if (p.name == name) return {&s, &p};
    std::fprintf(stderr, "art: sample uses a missing frame %s\n", name.c_str());
    return {};
}

// Draws frame `name` centred on (cx, cy) (points) at its natural size times `scale`.
void blit(cairo_t* cr, const SheetSet& all, const std::string& name, double cx, double cy,
          double sx = 1, double sy = 1) {
    const Found f = find(all, name);
    if (!f.frame) return;
    const Placed* p = f.frame;
    cairo_surface_t* sub =
        cairo_surface_create_for_rectangle(f.sheet->image, p->x, p->y, p->w, p->h);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx / kScale, sy / kScale);
    cairo_translate(cr, -p->w / 2.0, -p->h / 2.0);
    cairo_set_source_surface(cr, sub, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, p->w, p->h);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(sub);
}

// The backdrop as the screens draw it: the colour stretched over W x H points, the lattice
// repeated from the top-left corner at twice its size.
void backdrop(cairo_t* cr, const SheetSet& all, double W, double H) {
    const Found colour = find(all, "ui/bg.png"), lattice = find(all, "ui/bg_pattern.png");
    if (!colour.frame || !lattice.frame) return;
    blit(cr, all, "ui/bg.png", W / 2, H / 2, W * kScale / colour.frame->w,
         H * kScale / colour.frame->h);
    const double cell = 2.0 * lattice.frame->w / kScale;
    for (double top = 0; top < H; top += cell)
        for (double left = 0; left < W; left += cell)
            blit(cr, all, "ui/bg_pattern.png", left + cell / 2, top + cell / 2, 2, 2);
}

// Digits from the "ui/digits.png" map, centred on (cx, cy), at `scale` of their size.
void number(cairo_t* cr, const SheetSet& all, int value, double cx, double cy, double scale) {
    const Found f = find(all, "ui/digits.png");
    if (!f.frame) return;
    const Placed* p = f.frame;
    const std::string text = std::to_string(value);
    const double cell = 28 * scale;
    double x = cx - cell * text.size() / 2;
    for (char ch : text) {
        const int d = ch - '0';
        cairo_surface_t* sub = cairo_surface_create_for_rectangle(
            f.sheet->image, p->x + d * 28 * kScale, p->y, 28 * kScale, 40 * kScale);
        cairo_save(cr);
        cairo_translate(cr, x, cy - 20 * scale);
        cairo_scale(cr, scale / kScale, scale / kScale);
        cairo_set_source_surface(cr, sub, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(sub);
        x += cell;
    }
}

void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    centredTextPath(cr, Font::Text, size, text, cx, cy);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
}

} // namespace

bool writeSheetGallery(const PackedSheet& sheet, const std::string& path, double pixelsPerPoint) {
    // Shelf layout: frames left to right, a new shelf when the row is full.
    const double maxRow = 1800, gap = 16, label = 22, f = pixelsPerPoint / kScale;
    struct Cell {
        const Placed* p;
        double x, y, w, h;
    };
    std::vector<Cell> cells;
    double x = gap, y = gap, shelf = 0, width = 0;
    for (const Placed& p : sheet.frames) {
        cairo_text_extents_t e;
        cairo_t* probe = cairo_create(sheet.image);
        cairo_set_font_face(probe, fontFace(Font::Text));
        cairo_set_font_size(probe, 13);
        cairo_text_extents(probe, p.name.c_str(), &e);
        cairo_destroy(probe);
        const double w = std::max(p.w * f, e.width + 8), h = p.h * f + label;
        if (x + w + gap > maxRow && x > gap) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        cells.push_back({&p, x, y, w, h});
        x += w + gap;
        width = std::max(width, x);
        shelf = std::max(shelf, h);
    }
    const int W = static_cast<int>(std::ceil(width)),
              H = static_cast<int>(std::ceil(y + shelf + gap));
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(img);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    for (const Cell& c : cells) {
        const double fw = c.p->w * f, fh = c.p->h * f, fx = c.x + (c.w - fw) / 2;
        cairo_rectangle(cr, fx - 0.5, c.y - 0.5, fw + 1, fh + 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_surface_t* sub =
            cairo_surface_create_for_rectangle(sheet.image, c.p->x, c.p->y, c.p->w, c.p->h);
        cairo_save(cr);
        cairo_translate(cr, fx, c.y);
        cairo_scale(cr, f, f);
        cairo_set_source_surface(cr, sub, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(sub);
        centredTextPath(cr, Font::Text, 13, c.p->name, c.x + c.w / 2, c.y + fh + label / 2 + 1);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const bool ok = writePng(img, path);
    cairo_surface_destroy(img);
    return ok;
}

bool writeBoardSample(const SheetSet& all, const std::string& path, bool withGuide) {
    // One phone screen's middle: the window background, the board panel and a level whose
    // track runs from the start (top left) round to the goal (bottom left).
    const double W = 720, H = 760;
    cairo_surface_t* img =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = cairo_create(img);
    cairo_scale(cr, 1, 1); // one pixel per point, as on a 720-pixel-wide phone
    backdrop(cr, all, W, H);
    const double bx = W / 2, by = H / 2;
    blit(cr, all, "ui/board.png", bx, by);
    const double gx = bx - 294 + 30, gy = by - 294 + 30;
    struct Cell {
        int i, j;
        const char* tile;
        const char* guide;
        int star; // 0 none, 1 centred, 2..5 curve code + 2
    };
    const Cell cells[] = {
        {0, 0, "tile/b_start02.png", "guide/b_guide09.png", 0},
        {1, 0, "tile/b_normal05.png", "guide/b_guide06.png", 1},
        {2, 0, "tile/b_normal00.png", "guide/b_guide01.png", 0},
        {3, 0, "tile/b_normal06.png", nullptr, 0},
        {0, 1, "tile/b_lock01.png", nullptr, 0},
        {1, 1, "tile/b_normal03.png", nullptr, 0},
        {2, 1, "tile/b_lock00.png", "guide/b_guide02.png", 1},
        {3, 1, "tile/b_lock05.png", nullptr, 0},
        {0, 2, "tile/b_normal01.png", "guide/b_guide05.png", 2},
        {1, 2, "tile/b_normal05.png", "guide/b_guide06.png", 0},
        {2, 2, "tile/b_normal02.png", "guide/b_guide03.png", 0},
        {3, 2, "tile/b_normal04.png", nullptr, 0},
        {0, 3, "tile/b_goal03.png", "guide/b_guide08.png", 0},
        {2, 3, "tile/b_normal05.png", nullptr, 0},
        {3, 3, "tile/b_normal00.png", nullptr, 0},
    };
    const double starShift[4][2] = {{18, 18}, {-18, 18}, {-18, -18}, {18, -18}};
    for (const Cell& c : cells) {
        const double cx = gx + c.i * 132 + 66, cy = gy + c.j * 132 + 66;
        blit(cr, all, c.tile, cx, cy);
        if (withGuide && c.guide) blit(cr, all, c.guide, cx, cy);
        if (c.star == 1) blit(cr, all, "res/3star_medium.png", cx, cy);
        if (c.star >= 2)
            blit(cr, all, "res/3star_medium.png", cx + starShift[c.star - 2][0],
                 cy + starShift[c.star - 2][1]);
    }
    blit(cr, all, "res/ball00.png", gx + 66, gy + 66);
    cairo_destroy(cr);
    const bool ok = writePng(img, path);
    cairo_surface_destroy(img);
    return ok;
}

} // namespace art

namespace art {

bool writeScreenSamples(const SheetSet& all, const std::string& dir) {
    // My own mock placements, only to judge the pictures together; the layouts decide the
    // real ones.
    const double W = 720, H = 1280;
    bool ok = true;
    {
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 720, 1280);
        cairo_t* cr = cairo_create(img);
        backdrop(cr, all, W, H);
        blit(cr, all, "ui/header.png", W / 2, 85);
        blit(cr, all, "ui/btn_pause.png", 72, 78);
        blit(cr, all, "ui/star_header.png", 296, 84);
        blit(cr, all, "ui/star_header.png", 360, 70);
        blit(cr, all, "ui/star_header_empty.png", 424, 84);
        blit(cr, all, "ui/btn_shop.png", 604, 78);
        number(cr, all, 25, 606, 77, 0.8);
        const char* plates[3] = {"MOVES", "TARGET", "BEST"};
        const int values[3] = {7, 12, 14};
        for (int i = 0; i < 3; ++i) {
            blit(cr, all, "ui/panel_small.png", 130 + i * 230, 232);
            caption(cr, plates[i], 130 + i * 230, 212, 17);
            number(cr, all, values[i], 130 + i * 230, 246, 0.8);
        }
        blit(cr, all, "ui/board.png", W / 2, 640);
        const char* names[16] = {
            "tile/b_start02.png",  "tile/b_normal05.png", "tile/b_normal00.png",
            "tile/b_lock01.png",   "tile/b_normal06.png", "tile/b_lock03.png",
            "tile/b_normal04.png", "tile/b_normal01.png", nullptr,
            "tile/b_normal02.png", "tile/b_normal05.png", "tile/b_lock02.png",
            "tile/b_goal02.png",   "tile/b_normal03.png", "tile/b_normal05.png",
            "tile/b_normal06.png"};
        for (int k = 0; k < 16; ++k)
            if (names[k])
                blit(cr, all, names[k], W / 2 - 264 + (k % 4) * 132 + 66,
                     640 - 264 + (k / 4) * 132 + 66);
        blit(cr, all, "res/3star_medium.png", W / 2 - 264 + 132 + 66, 640 - 264 + 66);
        blit(cr, all, "res/ball00.png", W / 2 - 264 + 66, 640 - 264 + 66);
        blit(cr, all, "ui/footer.png", W / 2, H - 75);
        const char* buttons[4] = {"ui/btn_undo.png", "ui/btn_redo.png", "ui/btn_hint.png",
                                  "ui/btn_replay.png"};
        for (int i = 0; i < 4; ++i)
            blit(cr, all, buttons[i], 120 + i * 160, H - 72);
        cairo_destroy(cr);
        ok = writePng(img, dir + "/screen_game.png") && ok;
        cairo_surface_destroy(img);
    }
    {
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 720, 1280);
        cairo_t* cr = cairo_create(img);
        backdrop(cr, all, W, H);
        blit(cr, all, "ui/header.png", W / 2, 85);
        blit(cr, all, "ui/btn_back.png", 72, 78);
        blit(cr, all, "ui/btn_shop.png", 604, 78);
        number(cr, all, 120, 606, 77, 0.8);
        for (int w = 0; w < 4; ++w) {
            blit(cr, all, "ui/btn_world" + std::to_string(w + 1) + ".png", W / 2, 330 + w * 200);
            const std::string progress = std::to_string(w == 0   ? 37
                                                        : w == 1 ? 5
                                                                 : 0) +
                                         (w == 3 ? "/80" : "/90");
            centredTextPath(cr, Font::Title, 30, progress, W / 2 - 270 + 457,
                            330 + w * 200 - 85 + 80);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        }
        blit(cr, all, "ui/btn_free.png", W / 2, 1160);
        caption(cr, "FREE", W / 2 + 30, 1158, 30);
        cairo_destroy(cr);
        ok = writePng(img, dir + "/screen_worlds.png") && ok;
        cairo_surface_destroy(img);
    }
    {
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 720, 1280);
        cairo_t* cr = cairo_create(img);
        backdrop(cr, all, W, H);
        for (int k = 0; k < 20; ++k) {
            const double x = 120 + (k % 4) * 160, y = 260 + (k / 4) * 170;
            blit(cr, all, "ui/level_item.png", x, y);
            number(cr, all, k + 1, x, y - 14, 1.0);
            for (int s = 0; s < 3; ++s)
                blit(cr, all, "ui/star_small.png", x - 34 + s * 34, y + 36 - (s == 1 ? 6 : 0));
            if (k >= 13) blit(cr, all, "ui/level_locked.png", x, y);
        }
        blit(cr, all, "ui/dialog.png", W / 2, 900, 0.75, 0.75);
        blit(cr, all, "ui/ribbon.png", W / 2, 900 - 270, 0.75, 0.75);
        caption(cr, "LEVEL 12", W / 2, 900 - 275, 30);
        blit(cr, all, "ui/star_big.png", W / 2 - 100, 900 - 130, 0.75, 0.75);
        blit(cr, all, "ui/star_big.png", W / 2, 900 - 150, 0.75, 0.75);
        blit(cr, all, "ui/star_big_empty.png", W / 2 + 100, 900 - 130, 0.75, 0.75);
        blit(cr, all, "ui/btn_menu.png", W / 2 - 130, 1080, 0.9, 0.9);
        blit(cr, all, "ui/btn_replay.png", W / 2, 1080, 0.9, 0.9);
        blit(cr, all, "ui/btn_next.png", W / 2 + 130, 1080, 0.9, 0.9);
        blit(cr, all, "ui/btn_wide.png", W / 2, 960, 0.75, 0.75);
        caption(cr, "CONTINUE", W / 2, 956, 26);
        cairo_destroy(cr);
        ok = writePng(img, dir + "/screen_levels.png") && ok;
        cairo_surface_destroy(img);
    }
    return ok;
}

} // namespace art

namespace art {

namespace {

double setting(const std::vector<BurstEntry>& s, const char* key) {
    for (const BurstEntry& e : s)
        if (std::string(e.key) == key) return e.value;
    return 0;
}

struct Spark {
    double x, y, vx, vy, age, life, size0, size1;
    Rgba c0, c1;
};

// A small gravity-mode emitter run at 60 steps a second, enough to judge the burst's look.
std::vector<Spark> simulate(const std::vector<BurstEntry>& s, double until) {
    uint32_t seed = 12345;
    auto rnd = [&] { // -1 .. 1
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 8388608.0 - 1.0;
    };
    auto col = [&](const char* base, Rgba& out) {
        const std::string b = base;
        auto v = [&](const char* ch) {
            return setting(s, (b + "Color" + ch).c_str()) +
                   setting(s, (b + "ColorVariance" + ch).c_str()) * rnd();
        };
        out = {v("Red"), v("Green"), v("Blue"), v("Alpha")};
    };
    const double life = setting(s, "particleLifespan"),
                 lifeVar = setting(s, "particleLifespanVariance");
    const double rate = setting(s, "maxParticles") / life, dt = 1.0 / 60;
    std::vector<Spark> live;
    double emitted = 0;
    for (double t = 0; t < until; t += dt) {
        if (t < setting(s, "duration")) {
            emitted += rate * dt;
            while (emitted >= 1 && live.size() < setting(s, "maxParticles")) {
                emitted -= 1;
                Spark p{};
                const double a =
                    (setting(s, "angle") + setting(s, "angleVariance") * rnd()) * M_PI / 180;
                const double v = setting(s, "speed") + setting(s, "speedVariance") * rnd();
                p.x = setting(s, "sourcePositionVariancex") * rnd();
                p.y = setting(s, "sourcePositionVariancey") * rnd();
                p.vx = v * std::cos(a);
                p.vy = v * std::sin(a);
                p.life = life + lifeVar * rnd();
                p.size0 = setting(s, "startParticleSize") +
                          setting(s, "startParticleSizeVariance") * rnd();
                p.size1 = setting(s, "finishParticleSize") +
                          setting(s, "finishParticleSizeVariance") * rnd();
                col("start", p.c0);
                col("finish", p.c1);
                live.push_back(p);
            }
        }
        for (Spark& p : live) {
            const double len = std::hypot(p.x, p.y);
            const double rx = len > 0 ? p.x / len : 0, ry = len > 0 ? p.y / len : 0;
            const double ra = setting(s, "radialAcceleration");
            p.vx += (setting(s, "gravityx") + rx * ra) * dt;
            p.vy += (setting(s, "gravityy") + ry * ra) * dt;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.age += dt;
        }
        std::erase_if(live, [](const Spark& p) { return p.age >= p.life; });
    }
    return live;
}

} // namespace

bool writeBurstPreview(const SheetSet& all, const std::string& path) {
    // Four moments of the star burst over a track tile, drawn at the game's emitter scale.
    const double times[4] = {0.08, 0.2, 0.35, 0.55}, scale = 5, cell = 300;
    const std::vector<BurstEntry> settings = burstEntries();
    cairo_surface_t* spark = makeSpark();
    cairo_surface_t* img = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(cell * 4), static_cast<int>(cell));
    cairo_t* cr = cairo_create(img);
    cairo_set_source_rgb(cr, 0.09, 0.19, 0.22);
    cairo_paint(cr);
    for (int i = 0; i < 4; ++i) {
        const double cx = cell * i + cell / 2, cy = cell / 2;
        blit(cr, all, "tile/b_normal05.png", cx, cy);
        for (const Spark& p : simulate(settings, times[i])) {
            const double f = p.age / p.life;
            const Rgba c = mix(p.c0, p.c1, f);
            const double size = (p.size0 + (p.size1 - p.size0) * f) * scale;
            if (size <= 0 || c.a <= 0) continue;
            cairo_save(cr);
            cairo_set_operator(cr, setting(settings, "blendFuncDestination") == 1
                                       ? CAIRO_OPERATOR_ADD
                                       : CAIRO_OPERATOR_OVER);
            cairo_translate(cr, cx + p.x * scale - size / 2, cy - p.y * scale - size / 2);
            cairo_scale(cr, size / 32, size / 32);
            cairo_set_source_rgba(cr, c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            cairo_mask_surface(cr, spark, 0, 0);
            cairo_restore(cr);
        }
        char label[32];
        std::snprintf(label, sizeof label, "%.2f s", times[i]);
        caption(cr, label, cx, cell - 14, 14);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(spark);
    const bool ok = writePng(img, path);
    cairo_surface_destroy(img);
    return ok;
}

} // namespace art
