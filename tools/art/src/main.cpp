// art: draws every picture of the game and writes the sprite sheets, the star burst and,
// on request, the review gallery. See tools/art/README.md.
#include "Atlas.h"
#include "Catalog.h"
#include "Fonts.h"
#include "Gallery.h"
#include "Particles.h"
#include "Quantise.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* kUsage =
    "usage: art [--out DIR] [--gallery DIR] [--title-font FILE] [--text-font FILE]\n"
    "  --out DIR      write the sheets, res/break.plist and res/spark.png under DIR (assets)\n"
    "  --gallery DIR  write one review picture per sheet, sample boards and mock screens into "
    "DIR\n";

struct Options {
    std::string out, gallery;
    std::string titleFont = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
    std::string textFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string* target = a == "--out"          ? &o.out
                              : a == "--gallery"    ? &o.gallery
                              : a == "--title-font" ? &o.titleFont
                              : a == "--text-font"  ? &o.textFont
                                                    : nullptr;
        if (!target || i + 1 >= argc) {
            std::fprintf(stderr, "art: unknown or incomplete option '%s'\n%s", a.c_str(), kUsage);
            return false;
        }
        *target = argv[++i];
    }
    if (o.out.empty() && o.gallery.empty()) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string fileOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeSheet(const std::string& out, const art::SheetArt& art, const art::PackedSheet& sheet) {
    const std::string plist = out + "/" + art.plistPath;
    const std::string png = plist.substr(0, plist.size() - std::strlen(".plist")) + ".png";
    art::QuantiseReport q;
    if (!art::makeDirs(folderOf(plist)) ||
        !(art.fullColour ? art::writeFullColourPng(sheet.image, png)
                         : art::writeQuantisedPng(sheet.image, png, q)) ||
        !art::writeText(plist, art::sheetPlist(sheet, fileOf(png))))
        return false;
    if (art.fullColour)
        std::printf("%s: %d x %d, full colour\n", art.plistPath.c_str(), sheet.width, sheet.height);
    else if (q.paletted)
        std::printf("%s: %d x %d, palette, quality %d, mean square error %.2f\n",
                    art.plistPath.c_str(), sheet.width, sheet.height, q.quality, q.meanSquareError);
    else
        std::printf("%s: %d x %d, full colour (a palette would show)\n", art.plistPath.c_str(),
                    sheet.width, sheet.height);
    return true;
}

bool writeBurst(const std::string& out) {
    if (!art::makeDirs(out + "/res") ||
        !art::writeText(out + "/res/break.plist", art::breakPlist()))
        return false;
    cairo_surface_t* spark = art::makeSpark();
    const bool ok = art::writePng(spark, out + "/res/spark.png");
    cairo_surface_destroy(spark);
    return ok;
}

bool writeGallery(const std::string& dir, const std::vector<art::PackedSheet>& sheets) {
    const art::SheetSet all{sheets};
    return art::makeDirs(dir) && art::writeSheetGallery(sheets[1], dir + "/tiles.png", 2) &&
           art::writeSheetGallery(sheets[2], dir + "/guides.png", 2) &&
           art::writeSheetGallery(sheets[0], dir + "/ui.png", 1) &&
           art::writeSheetGallery(sheets[3], dir + "/ui_2.png", 1) &&
           art::writeSheetGallery(sheets[4], dir + "/backdrop.png", 1) &&
           art::writeBoardSample(all, dir + "/board_sample.png", false) &&
           art::writeBoardSample(all, dir + "/board_hint.png", true) &&
           art::writeScreenSamples(all, dir) && art::writeBurstPreview(all, dir + "/burst.png");
}

bool run(const Options& o) {
    const std::vector<art::SheetArt> arts = art::catalog();
    std::vector<art::PackedSheet> sheets(arts.size());
    for (size_t i = 0; i < arts.size(); ++i)
        if (!art::packSheet(arts[i], sheets[i])) return false;
    if (!o.out.empty()) {
        for (size_t i = 0; i < arts.size(); ++i)
            if (!writeSheet(o.out, arts[i], sheets[i])) return false;
        if (!writeBurst(o.out)) return false;
    }
    return o.gallery.empty() || writeGallery(o.gallery, sheets);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    art::quantiseOnOneThread();
    if (!art::loadFonts(o.titleFont, o.textFont)) return 1;
    const bool ok = run(o);
    art::unloadFonts();
    return ok ? 0 : 1;
}
