/*
 * Turns a list of drawing callbacks into one sprite sheet and saves the results. packSheet runs
 * each callback on its own canvas, tries texture sizes in rising area until the packer fits them
 * all, copies the pictures into one image and then spreads their edge pixels into the gaps.
 * sheetPlist describes that result as text, so it needs a sheet that packSheet has already filled.
 * The file helpers report a failure on stderr and return false, leaving the decision to the
 * caller.
 */
#include "Atlas.h"

#include "Canvas.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace art {

PackedSheet::PackedSheet(PackedSheet&& o) noexcept
    : frames(std::move(o.frames)), image(o.image), width(o.width), height(o.height) {
    // The pointer was copied, not moved: without this reset both destructors would release the
    // same surface.
    o.image = nullptr;
}

PackedSheet::~PackedSheet() {
    // The image is null in a sheet that was moved from or not packed yet.
    if (image) cairo_surface_destroy(image);
}

namespace {

// One finished picture waiting to be placed. It holds its own reference on the surface, which
// packSheet gives back on both of its ways out.
struct Drawn {
    std::string name;
    cairo_surface_t* surface;
    int w, h;
};

// Tries one texture size; fills `rects` with positions when every frame fits.
bool tryPack(int w, int h, std::vector<stbrp_rect>& rects) {
    // One node per pixel of width lets the packer place frames without rounding their widths up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
    for (auto& r : rects)
        r.was_packed = 0;
    // The packer returns 1 when all the rects were placed, so a partial fit counts as a failure.
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}

// Copies each frame's outermost pixels out into its half of the padding, so a sprite that is
// filtered or stretched samples its own edge colour there instead of fading into the gap.
// Frames sit at even pixels with even sizes and each owns an even share of the gap, so a
// renderer that halves a sheet (two pixels into one) never mixes two frames in one pixel.
void extrudeEdges(cairo_surface_t* image, const Placed& p) {
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
    // Cairo gives the stride in bytes and may pad a row, so pixels are addressed by stride, not by
    // width.
    const int stride = cairo_image_surface_get_stride(image) / 4;
    const int W = cairo_image_surface_get_width(image), H = cairo_image_surface_get_height(image);
    auto px = [&](int x, int y) -> uint32_t& {
        return data[static_cast<ptrdiff_t>(y) * stride + x];
    };
    constexpr int kOwn = kPadding / 2;
    // With p.x = 10 and p.w = 20, columns 9 and 8 repeat column 10, and columns 30 and 31 repeat
    // column 29. Frames on the sheet's border skip what would fall outside.
    for (int y = p.y; y < p.y + p.h; ++y)
        for (int k = 1; k <= kOwn; ++k) {
            if (p.x - k >= 0) px(p.x - k, y) = px(p.x, y);
            if (p.x + p.w - 1 + k < W) px(p.x + p.w - 1 + k, y) = px(p.x + p.w - 1, y);
        }
    // This pass must come second: it also covers the side columns just filled, and so carries the
    // corner colours into the corners of the gap.
    for (int x = std::max(p.x - kOwn, 0); x < std::min(p.x + p.w + kOwn, W); ++x)
        for (int k = 1; k <= kOwn; ++k) {
            if (p.y - k >= 0) px(x, p.y - k) = px(x, p.y);
            if (p.y + p.h - 1 + k < H) px(x, p.y + p.h - 1 + k) = px(x, p.y + p.h - 1);
        }
    // The pixels were changed behind cairo's back, so it has to be told before it uses the surface
    // again.
    cairo_surface_mark_dirty(image);
}

} // namespace

bool packSheet(const SheetArt& sheet, PackedSheet& out) {
    std::vector<Drawn> drawn;
    for (const FrameArt& f : sheet.frames) {
        Canvas c(f.w, f.h);
        f.draw(c.cr);
        cairo_surface_flush(c.surface);
        // The extra reference keeps the pixels alive after the canvas goes out of scope. The size
        // is read from the surface, so it is in real pixels whatever unit f.w and f.h use.
        drawn.push_back({f.name, cairo_surface_reference(c.surface),
                         cairo_image_surface_get_width(c.surface),
                         cairo_image_surface_get_height(c.surface)});
    }
    // Packing in name order keeps the layout independent of the order in which frames were listed.
    std::sort(drawn.begin(), drawn.end(),
              [](const Drawn& a, const Drawn& b) { return a.name < b.name; });

    std::vector<stbrp_rect> rects(drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // The gap is added on the right and below: a 100 x 50 frame asks for 104 x 54 and sits in
        // the top left corner of that space.
        rects[i].w = drawn[i].w + kPadding;
        rects[i].h = drawn[i].h + kPadding;
    }
    // Smallest area first; on a tie the squarer texture, since some phones cap the side.
    std::vector<std::pair<int, int>> sizes;
    // Sides are any multiple of 64 up to kMaxSheetSide: a sheet needs no mipmaps or wrapping,
    // so nothing asks for powers of two, and every pixel of slack is memory on a phone.
    for (int w = 256; w <= kMaxSheetSide; w += 64)
        for (int h = 64; h <= kMaxSheetSide; h += 64)
            sizes.push_back({w, h});
    // 256 x 256 and 512 x 128 have equal areas, so the first wins by its shorter longest side.
    // Between 512 x 256 and 256 x 512 the wider one comes first.
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        const long aa = 1L * a.first * a.second, bb = 1L * b.first * b.second;
        if (aa != bb) return aa < bb;
        const int sa = std::max(a.first, a.second), sb = std::max(b.first, b.second);
        return sa != sb ? sa < sb : a.first > b.first;
    });
    bool packed = false;
    for (auto [w, h] : sizes) {
        if (tryPack(w, h, rects)) {
            out.width = w;
            out.height = h;
            packed = true;
            break;
        }
    }
    // Nothing in `out` has been changed at this point; the drawn surfaces still have to be
    // released.
    if (!packed) {
        std::fprintf(stderr, "art: the frames of %s do not fit in a %d x %d texture\n",
                     sheet.plistPath.c_str(), kMaxSheetSide, kMaxSheetSide);
        for (auto& d : drawn)
            cairo_surface_destroy(d.surface);
        return false;
    }

    out.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
    cairo_t* cr = cairo_create(out.image);
    // SOURCE copies colour and alpha as they are instead of blending them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    out.frames.clear();
    for (const stbrp_rect& r : rects) {
        // The id leads back to the picture, whatever order the rects are in.
        const Drawn& d = drawn[static_cast<size_t>(r.id)];
        cairo_set_source_surface(cr, d.surface, r.x, r.y);
        cairo_rectangle(cr, r.x, r.y, d.w, d.h);
        cairo_fill(cr);
        out.frames.push_back({d.name, r.x, r.y, d.w, d.h});
    }
    cairo_destroy(cr);
    // Pending drawing must reach memory before extrudeEdges reads and writes the pixels directly.
    cairo_surface_flush(out.image);
    for (const Placed& p : out.frames)
        extrudeEdges(out.image, p);
    std::sort(out.frames.begin(), out.frames.end(),
              [](const Placed& a, const Placed& b) { return a.name < b.name; });
    for (auto& d : drawn)
        cairo_surface_destroy(d.surface);
    return true;
}

// Frames are neither trimmed nor rotated, so the offset is zero and the source size equals the
// frame size. A 110 x 60 frame at (12, 8) is written as {{12,8},{110,60}}, without its padding.
// Names are appended to the string directly, so their length does not count against the buffer.
std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFileName) {
    std::string s;
    char buf[1024];
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    s += "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const Placed& f : sheet.frames) {
        s += "    <key>" + f.name + "</key>\n    <dict>\n";
        std::snprintf(buf, sizeof buf,
                      "      <key>frame</key>\n      <string>{{%d,%d},{%d,%d}}</string>\n"
                      "      <key>offset</key>\n      <string>{0,0}</string>\n"
                      "      <key>rotated</key>\n      <false/>\n"
                      "      <key>sourceColorRect</key>\n      <string>{{0,0},{%d,%d}}</string>\n"
                      "      <key>sourceSize</key>\n      <string>{%d,%d}</string>\n",
                      f.x, f.y, f.w, f.h, f.w, f.h, f.w, f.h);
        s += buf;
        s += "    </dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    std::snprintf(buf, sizeof buf,
                  "    <key>format</key>\n    <integer>2</integer>\n"
                  "    <key>size</key>\n    <string>{%d,%d}</string>\n",
                  sheet.width, sheet.height);
    s += buf;
    s += "    <key>textureFileName</key>\n    <string>" + textureFileName + "</string>\n";
    s += "  </dict>\n</dict>\n</plist>\n";
    return s;
}

bool writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends the same on every platform.
    std::ofstream f(path, std::ios::binary);
    f << text;
    // Closing first flushes the buffer, so a write that fails at the very end is caught by the
    // check below.
    f.close();
    if (!f) {
        std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writePng(cairo_surface_t* s, const std::string& path) {
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool makeDirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (ec) {
        std::fprintf(stderr, "art: cannot create folder %s: %s\n", path.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace art
