#include "engine/assets/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace tw::fontcheck {
namespace {

// Real fonts nest composite glyphs two or three deep and use a handful of components; the
// limits keep a hostile file from making the rasteriser recurse or copy without end.
constexpr int kMaxCompositeDepth = 8;
constexpr size_t kMaxComponents = 64;
constexpr uint64_t kMaxGlyphVertices = 65536;

struct Span {
    uint64_t off = 0, len = 0;
};

// Big-endian reads inside one stretch of the file; callers check `has` before reading.
struct Bytes {
    const unsigned char* p = nullptr;
    uint64_t n = 0;
    bool has(uint64_t at, uint64_t len) const { return at <= n && len <= n - at; }
    uint32_t u8(uint64_t at) const { return at < n ? p[at] : 0; }
    uint32_t u16(uint64_t at) const { return has(at, 2) ? uint32_t(p[at] << 8 | p[at + 1]) : 0; }
    uint32_t u32(uint64_t at) const { return u16(at) << 16 | u16(at + 2); }
    Bytes sub(Span s) const { return has(s.off, s.len) ? Bytes{p + s.off, s.len} : Bytes{}; }
};

struct FontFile {
    Bytes file;
    std::map<std::string, Span> tables; // the first of each tag, as the rasteriser looks up
    uint32_t glyphs = 0;
    std::string why;

    bool bad(std::string problem) {
        if (why.empty()) why = std::move(problem);
        return false;
    }
    bool present(const char* tag) const { return tables.count(tag) != 0; }
    Bytes table(const char* tag) const {
        auto it = tables.find(tag);
        return it == tables.end() ? Bytes{} : file.sub(it->second);
    }
};

bool readDirectory(FontFile& f) {
    const Bytes& d = f.file;
    if (!d.has(0, 12)) return f.bad("shorter than a font header");
    const uint32_t version = d.u32(0);
    if (version == 0x74746366) return f.bad("a font collection, not a single font");
    if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F)
        return f.bad("not a TrueType or OpenType font");
    const uint32_t count = d.u16(4);
    const uint64_t directoryEnd = 12 + 16 * uint64_t(count);
    if (!d.has(0, directoryEnd)) return f.bad("table directory cut short");
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t rec = 12 + 16 * uint64_t(i);
        const Span s{d.u32(rec + 8), d.u32(rec + 12)};
        const std::string tag(reinterpret_cast<const char*>(d.p + rec), 4);
        if (!d.has(s.off, s.len)) return f.bad("table '" + tag + "' lies beyond the file");
        if (s.off < directoryEnd) return f.bad("table '" + tag + "' overlaps the directory");
        f.tables.emplace(tag, s);
    }
    for (const char* need : {"cmap", "head", "hhea", "hmtx", "maxp"})
        if (!f.present(need)) return f.bad(std::string("no '") + need + "' table");
    return true;
}

bool checkMetrics(FontFile& f) {
    const Bytes head = f.table("head"), maxp = f.table("maxp");
    const Bytes hhea = f.table("hhea"), hmtx = f.table("hmtx");
    if (!head.has(0, 54)) return f.bad("'head' table too short");
    const uint32_t unitsPerEm = head.u16(18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return f.bad("units per em out of range");
    if (!maxp.has(0, 6)) return f.bad("'maxp' table too short");
    f.glyphs = maxp.u16(4);
    if (f.glyphs == 0) return f.bad("no glyphs");
    if (!hhea.has(0, 36)) return f.bad("'hhea' table too short");
    const uint64_t longMetrics = hhea.u16(34);
    if (longMetrics == 0) return f.bad("no horizontal metrics");
    const uint64_t shortOnes = f.glyphs > longMetrics ? f.glyphs - longMetrics : 0;
    if (!hmtx.has(0, 4 * longMetrics + 2 * shortOnes)) return f.bad("'hmtx' table too short");
    return true;
}

// The segment search trusts the header's search fields, so they must be the ones the
// segment count implies; every glyph-array entry a segment reaches must lie in the table.
bool checkCmapFormat4(FontFile& f, const Bytes& cmap, uint64_t at) {
    const uint32_t segX2 = cmap.u16(at + 6);
    const uint64_t segs = segX2 / 2;
    if (segs == 0 || segX2 % 2) return f.bad("character map has a bad segment count");
    if (!cmap.has(at, 16 + 8 * segs)) return f.bad("character map segments cut short");
    uint32_t power = 1, log2 = 0;
    while (power * 2 <= segs) {
        power *= 2;
        ++log2;
    }
    if (cmap.u16(at + 8) != 2 * power || cmap.u16(at + 10) != log2 ||
        cmap.u16(at + 12) != segX2 - 2 * power)
        return f.bad("character map search fields disagree with its segments");
    for (uint64_t i = 0; i < segs; ++i) {
        const uint32_t end = cmap.u16(at + 14 + 2 * i);
        const uint32_t start = cmap.u16(at + 16 + 2 * segs + 2 * i);
        const uint64_t rangeAt = at + 16 + 6 * segs + 2 * i;
        const uint32_t rangeOffset = cmap.u16(rangeAt);
        if (rangeOffset == 0 || start > end) continue;
        if (!cmap.has(rangeAt + rangeOffset, 2 * (uint64_t(end - start) + 1)))
            return f.bad("character map glyph array beyond the table");
    }
    return true;
}

bool checkCmapSubtable(FontFile& f, const Bytes& cmap, uint64_t at) {
    if (!cmap.has(at, 4)) return f.bad("character map subtable beyond the table");
    switch (cmap.u16(at)) {
    case 0:
        if (cmap.u16(at + 2) < 6 || !cmap.has(at, cmap.u16(at + 2)))
            return f.bad("byte character map cut short");
        return true;
    case 4:
        return checkCmapFormat4(f, cmap, at);
    case 6:
        if (!cmap.has(at, 10) || !cmap.has(at + 10, 2 * uint64_t(cmap.u16(at + 8))))
            return f.bad("trimmed character map cut short");
        return true;
    case 12:
    case 13:
        if (!cmap.has(at, 16) || !cmap.has(at + 16, 12 * uint64_t(cmap.u32(at + 12))))
            return f.bad("character map groups cut short");
        return true;
    default:
        return f.bad("character map format " + std::to_string(cmap.u16(at)) + " is not read");
    }
}

// The rasteriser takes the last Unicode map in the list (Windows BMP or full, or any
// Unicode-platform one); that one is checked.
bool checkCmap(FontFile& f) {
    const Bytes cmap = f.table("cmap");
    if (!cmap.has(0, 4)) return f.bad("'cmap' table too short");
    const uint64_t count = cmap.u16(2);
    if (!cmap.has(4, 8 * count)) return f.bad("character map list cut short");
    uint64_t chosen = 0;
    bool found = false;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t rec = 4 + 8 * i;
        const uint32_t platform = cmap.u16(rec), encoding = cmap.u16(rec + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            chosen = cmap.u32(rec + 4);
            found = true;
        }
    }
    if (!found) return f.bad("no Unicode character map");
    return checkCmapSubtable(f, cmap, chosen);
}

// One glyph outline's own bytes: a simple outline's points and flags, or a composite's
// component records (whose glyph numbers come back in `parts`).
// How far a coordinate of one axis reaches from the origin, as the rasteriser stores it (16
// bits, wrapped).
int64_t axisReach(const Bytes& g, uint64_t at, const std::vector<uint8_t>& flags, int shortBit,
                  int sameBit) {
    int64_t sum = 0, reach = 0;
    for (uint8_t flag : flags) {
        if (flag & shortBit) {
            const int64_t d = g.u8(at++);
            sum += (flag & sameBit) ? d : -d;
        } else if (!(flag & sameBit)) {
            sum += int16_t(g.u16(at));
            at += 2;
        }
        const int64_t stored = int16_t(uint16_t(sum & 0xFFFF));
        reach = std::max(reach, stored < 0 ? -stored : stored);
    }
    return reach;
}

bool checkSimpleGlyph(FontFile& f, const Bytes& g, uint64_t& vertices, int64_t& reach) {
    const uint64_t contours = g.u16(0);
    if (!g.has(10, 2 * contours + 2)) return f.bad("glyph contours cut short");
    uint32_t previousEnd = 0;
    for (uint64_t c = 0; c < contours; ++c) {
        const uint32_t end = g.u16(10 + 2 * c);
        if (c > 0 && end <= previousEnd) return f.bad("glyph contours out of order");
        previousEnd = end;
    }
    const uint64_t points = uint64_t(previousEnd) + 1;
    uint64_t at = 12 + 2 * contours + g.u16(10 + 2 * contours);
    std::vector<uint8_t> flags;
    flags.reserve(points);
    while (flags.size() < points) {
        if (!g.has(at, 1)) return f.bad("glyph flags cut short");
        const uint8_t flag = uint8_t(g.u8(at++));
        uint32_t repeat = 0;
        if (flag & 8) {
            if (!g.has(at, 1)) return f.bad("glyph flags cut short");
            repeat = g.u8(at++);
        }
        for (uint32_t k = 0; k <= repeat && flags.size() < points; ++k)
            flags.push_back(flag);
    }
    uint64_t xBytes = 0, yBytes = 0;
    for (uint8_t flag : flags) {
        xBytes += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
        yBytes += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
    }
    if (!g.has(at, xBytes + yBytes)) return f.bad("glyph coordinates cut short");
    reach = std::max(axisReach(g, at, flags, 2, 16), axisReach(g, at + xBytes, flags, 4, 32));
    // A contour that starts off the curve borrows its next point as the start; a lone such
    // point has none.
    for (uint64_t c = 0, first = 0; c < contours; ++c) {
        const uint64_t end = g.u16(10 + 2 * c);
        if (end == first && !(flags[first] & 1))
            return f.bad("glyph contour of one off-curve point");
        first = end + 1;
    }
    vertices = points + 2 * contours;
    return true;
}

// One part of a composite glyph: which glyph, and the placement the rasteriser applies to its
// points (x' = m (a x + c y + e), y' = n (b x + d y + f), m and n the column lengths).
struct Part {
    uint32_t glyph = 0;
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Part readPart(const Bytes& g, uint64_t at, uint32_t flags) {
    Part p;
    p.glyph = g.u16(at + 2);
    auto f2dot14 = [&](uint64_t where) { return int16_t(g.u16(where)) / 16384.0; };
    uint64_t scale = at + 4;
    if (flags & 1) {
        p.e = int16_t(g.u16(at + 4));
        p.f = int16_t(g.u16(at + 6));
        scale += 4;
    } else {
        p.e = int8_t(g.u8(at + 4));
        p.f = int8_t(g.u8(at + 5));
        scale += 2;
    }
    if (flags & 8) {
        p.a = p.d = f2dot14(scale);
    } else if (flags & 64) {
        p.a = f2dot14(scale);
        p.d = f2dot14(scale + 2);
    } else if (flags & 128) {
        p.a = f2dot14(scale);
        p.b = f2dot14(scale + 2);
        p.c = f2dot14(scale + 4);
        p.d = f2dot14(scale + 6);
    }
    return p;
}

bool checkCompositeGlyph(FontFile& f, const Bytes& g, std::vector<Part>& parts) {
    uint64_t at = 10;
    for (bool more = true; more;) {
        if (!g.has(at, 4)) return f.bad("composite glyph cut short");
        const uint32_t flags = g.u16(at), part = g.u16(at + 2);
        if (!(flags & 2)) return f.bad("composite glyph placed by points is not read");
        uint64_t size = 4 + ((flags & 1) ? 4 : 2);
        size += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
        if (!g.has(at, size)) return f.bad("composite glyph cut short");
        if (part >= f.glyphs) return f.bad("composite glyph names a glyph the font lacks");
        parts.push_back(readPart(g, at, flags));
        if (parts.size() > kMaxComponents) return f.bad("composite glyph has too many parts");
        at += size;
        more = flags & 32;
    }
    return true;
}

struct Outlines {
    std::vector<uint64_t> vertices;       // per glyph, once known
    std::vector<int64_t> reach;           // per glyph: how far a coordinate gets from 0
    std::vector<std::vector<Part>> parts; // per composite glyph
    std::vector<uint8_t> state;           // 0 unseen, 1 being summed, 2 done
};

// A composite's outline is its parts' outlines placed and copied together, nested parts
// included; every placed coordinate must still fit the rasteriser's 16 bits.
bool sumParts(FontFile& f, Outlines& o, uint32_t glyph, int depth) {
    if (o.state[glyph] == 2) return true;
    if (o.state[glyph] == 1) return f.bad("composite glyph contains itself");
    if (depth > kMaxCompositeDepth) return f.bad("composite glyphs nested too deep");
    o.state[glyph] = 1;
    for (const Part& p : o.parts[glyph]) {
        if (!sumParts(f, o, p.glyph, depth + 1)) return false;
        o.vertices[glyph] += o.vertices[p.glyph];
        if (o.vertices[glyph] > kMaxGlyphVertices) return f.bad("composite glyph too large");
        const double r = double(o.reach[p.glyph]);
        const double x =
            std::hypot(p.a, p.b) * ((std::fabs(p.a) + std::fabs(p.c)) * r + std::fabs(p.e));
        const double y =
            std::hypot(p.c, p.d) * ((std::fabs(p.b) + std::fabs(p.d)) * r + std::fabs(p.f));
        if (!(x < 32767 && y < 32767)) return f.bad("composite glyph placed out of range");
        o.reach[glyph] = std::max(o.reach[glyph], int64_t(std::ceil(std::max(x, y))));
    }
    o.state[glyph] = 2;
    return true;
}

bool checkGlyf(FontFile& f) {
    if (!f.present("loca")) return f.bad("'glyf' without 'loca'");
    const Bytes loca = f.table("loca"), glyf = f.table("glyf");
    const uint32_t format = f.table("head").u16(50);
    if (format > 1) return f.bad("unknown glyph location format");
    const uint64_t entry = format ? 4 : 2;
    if (!loca.has(0, entry * (uint64_t(f.glyphs) + 1))) return f.bad("'loca' table too short");
    auto location = [&](uint64_t g) {
        return format ? uint64_t(loca.u32(4 * g)) : 2 * uint64_t(loca.u16(2 * g));
    };
    Outlines o{std::vector<uint64_t>(f.glyphs), std::vector<int64_t>(f.glyphs),
               std::vector<std::vector<Part>>(f.glyphs), std::vector<uint8_t>(f.glyphs)};
    for (uint32_t g = 0; g < f.glyphs; ++g) {
        const uint64_t from = location(g), to = location(g + 1);
        if (to < from || !glyf.has(from, to - from)) return f.bad("glyph lies beyond 'glyf'");
        if (to == from) continue;
        const Bytes outline = glyf.sub({from, to - from});
        if (!outline.has(0, 10)) return f.bad("glyph header cut short");
        const int16_t contours = int16_t(outline.u16(0));
        if (contours > 0 && !checkSimpleGlyph(f, outline, o.vertices[g], o.reach[g])) return false;
        if (contours < 0 && !checkCompositeGlyph(f, outline, o.parts[g])) return false;
    }
    for (uint32_t g = 0; g < f.glyphs; ++g)
        if (!sumParts(f, o, g, 0)) return false;
    return true;
}

// A CFF INDEX: a count, an offset size, count + 1 ascending offsets from 1, then the data.
struct Index {
    uint64_t end = 0;
    std::vector<Span> items; // inside the CFF table
};

bool readIndex(FontFile& f, const Bytes& cff, uint64_t at, Index& out, const char* what) {
    const std::string name(what);
    if (!cff.has(at, 2)) return f.bad(name + " index beyond the CFF table");
    const uint64_t count = cff.u16(at);
    if (count == 0) {
        out.end = at + 2;
        return true;
    }
    const uint32_t offSize = cff.u8(at + 2);
    if (offSize < 1 || offSize > 4) return f.bad(name + " index has a bad offset size");
    if (!cff.has(at + 3, (count + 1) * offSize)) return f.bad(name + " index cut short");
    auto offset = [&](uint64_t i) {
        uint64_t v = 0;
        for (uint32_t k = 0; k < offSize; ++k)
            v = v << 8 | cff.u8(at + 3 + i * offSize + k);
        return v;
    };
    const uint64_t base = at + 2 + (count + 1) * offSize;
    if (offset(0) != 1) return f.bad(name + " index does not start at 1");
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t from = offset(i), to = offset(i + 1);
        if (to < from) return f.bad(name + " index offsets go backwards");
        out.items.push_back({base + from, to - from});
    }
    out.end = base + offset(count);
    if (out.end > cff.n) return f.bad(name + " index data beyond the CFF table");
    return true;
}

// A DICT's operators with their operands; only the first of each operator counts, as the
// rasteriser looks operators up.
struct Operand {
    bool integer = true;
    uint32_t value = 0; // as the rasteriser reads it: unsigned, negatives wrap
};
using Dict = std::map<uint32_t, std::vector<Operand>>;

bool readOperand(const Bytes& d, uint64_t& at, Operand& op) {
    const uint32_t b0 = d.u8(at++);
    auto need = [&](uint64_t n) { return d.has(at, n); };
    if (b0 >= 32 && b0 <= 246)
        op.value = b0 - 139;
    else if (b0 >= 247 && b0 <= 250 && need(1))
        op.value = (b0 - 247) * 256 + d.u8(at++) + 108;
    else if (b0 >= 251 && b0 <= 254 && need(1))
        op.value = 0u - ((b0 - 251) * 256 + d.u8(at++) + 108);
    else if (b0 == 28 && need(2))
        op.value = d.u16(at), at += 2;
    else if (b0 == 29 && need(4))
        op.value = d.u32(at), at += 4;
    else if (b0 == 30) {
        op.integer = false;
        for (;;) {
            if (!need(1)) return false;
            const uint32_t v = d.u8(at++);
            if ((v & 0xF) == 0xF || (v >> 4) == 0xF) return true;
        }
    } else
        return false;
    return true;
}

bool readDict(FontFile& f, const Bytes& d, Dict& out, const char* what) {
    std::vector<Operand> operands;
    for (uint64_t at = 0; at < d.n;) {
        if (d.u8(at) >= 28) {
            Operand op;
            if (!readOperand(d, at, op)) return f.bad(std::string(what) + " has a bad operand");
            operands.push_back(op);
            continue;
        }
        uint32_t key = d.u8(at++);
        if (key == 12) {
            if (!d.has(at, 1)) return f.bad(std::string(what) + " cut short");
            key = 0x100 | d.u8(at++);
        }
        out.emplace(key, std::move(operands));
        operands.clear();
    }
    return true;
}

// The integer operands of `key` the rasteriser reads (0 where absent); a real there is refused.
bool integers(FontFile& f, const Dict& dict, uint32_t key, size_t count, uint32_t* out) {
    auto it = dict.find(key);
    for (size_t i = 0; i < count; ++i) {
        out[i] = 0;
        if (it == dict.end() || i >= it->second.size()) continue;
        if (!it->second[i].integer) return f.bad("CFF offset given as a real number");
        out[i] = it->second[i].value;
    }
    return true;
}

bool checkPrivate(FontFile& f, const Bytes& cff, const Dict& top) {
    uint32_t priv[2];
    if (!integers(f, top, 18, 2, priv)) return false;
    if (!priv[0] || !priv[1]) return true; // no private dictionary: no local subroutines
    if (!cff.has(priv[1], priv[0])) return f.bad("CFF private dictionary beyond the table");
    Dict dict;
    if (!readDict(f, cff.sub({priv[1], priv[0]}), dict, "CFF private dictionary")) return false;
    uint32_t subrs = 0;
    if (!integers(f, dict, 19, 1, &subrs)) return false;
    Index local;
    return !subrs || readIndex(f, cff, uint64_t(priv[1]) + subrs, local, "local subroutine");
}

bool checkCff(FontFile& f) {
    if (!f.present("CFF ")) return f.bad("neither TrueType nor CFF outlines");
    const Bytes cff = f.table("CFF ");
    if (!cff.has(0, 4) || cff.u8(2) < 4) return f.bad("CFF header cut short");
    Index names, tops, strings, globals, charstrings;
    if (!readIndex(f, cff, cff.u8(2), names, "name") ||
        !readIndex(f, cff, names.end, tops, "top dictionary") ||
        !readIndex(f, cff, tops.end, strings, "string") ||
        !readIndex(f, cff, strings.end, globals, "global subroutine"))
        return false;
    if (tops.items.empty()) return f.bad("CFF without a top dictionary");
    Dict top;
    if (!readDict(f, cff.sub(tops.items[0]), top, "CFF top dictionary")) return false;
    uint32_t charstringsAt = 0, type = 2, fdArray = 0;
    if (!integers(f, top, 17, 1, &charstringsAt) || !integers(f, top, 0x124, 1, &fdArray))
        return false;
    if (top.count(0x106) && (!integers(f, top, 0x106, 1, &type) || type != 2))
        return f.bad("CFF charstring type is not 2");
    if (fdArray) return f.bad("CID-keyed CFF fonts are not read");
    if (!charstringsAt) return f.bad("CFF without charstrings");
    if (!readIndex(f, cff, charstringsAt, charstrings, "charstring")) return false;
    if (charstrings.items.size() < f.glyphs) return f.bad("fewer charstrings than glyphs");
    return checkPrivate(f, cff, top);
}

// Kerning: the pair tables are searched with the counts they give.
bool checkCoverage(const Bytes& t, uint64_t at, int64_t& maxIndex) {
    maxIndex = -1;
    if (!t.has(at, 4)) return false;
    const uint64_t n = t.u16(at + 2);
    switch (t.u16(at)) {
    case 1:
        maxIndex = int64_t(n) - 1;
        return t.has(at + 4, 2 * n);
    case 2:
        if (!t.has(at + 4, 6 * n)) return false;
        for (uint64_t i = 0; i < n; ++i) {
            const uint64_t r = at + 4 + 6 * i;
            if (t.u16(r + 2) >= t.u16(r))
                maxIndex = std::max<int64_t>(maxIndex, t.u16(r + 4) + t.u16(r + 2) - t.u16(r));
        }
        return true;
    default:
        return true;
    }
}

bool checkClassDef(const Bytes& t, uint64_t at) {
    if (!t.has(at, 4)) return false;
    switch (t.u16(at)) {
    case 1:
        return t.has(at, 6) && t.has(at + 6, 2 * uint64_t(t.u16(at + 4)));
    case 2:
        return t.has(at + 4, 6 * uint64_t(t.u16(at + 2)));
    default:
        return true;
    }
}

bool checkPairSubtable(const Bytes& gpos, uint64_t t) {
    int64_t maxIndex = -1;
    if (!gpos.has(t, 8) || !checkCoverage(gpos, t + gpos.u16(t + 2), maxIndex)) return false;
    if (maxIndex < 0 || gpos.u16(t + 4) != 4 || gpos.u16(t + 6) != 0) return true; // not read
    const uint32_t format = gpos.u16(t);
    if (format == 1) {
        const uint64_t sets = gpos.u16(t + 8);
        if (maxIndex >= int64_t(sets) || !gpos.has(t + 10, 2 * sets)) return false;
        for (uint64_t i = 0; i < sets; ++i) {
            const uint64_t set = t + gpos.u16(t + 10 + 2 * i);
            if (!gpos.has(set, 2) || !gpos.has(set + 2, 4 * uint64_t(gpos.u16(set)))) return false;
        }
    } else if (format == 2) {
        if (!gpos.has(t, 16) || !checkClassDef(gpos, t + gpos.u16(t + 8)) ||
            !checkClassDef(gpos, t + gpos.u16(t + 10)))
            return false;
        return gpos.has(t + 16, 2 * uint64_t(gpos.u16(t + 12)) * gpos.u16(t + 14));
    }
    return true;
}

bool checkGpos(const Bytes& gpos) {
    if (!gpos.has(0, 4)) return false;
    if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return true; // another version: not read
    if (!gpos.has(0, 10)) return false;
    const uint64_t list = gpos.u16(8);
    if (!gpos.has(list, 2) || !gpos.has(list + 2, 2 * uint64_t(gpos.u16(list)))) return false;
    for (uint64_t i = 0; i < gpos.u16(list); ++i) {
        const uint64_t lookup = list + gpos.u16(list + 2 + 2 * i);
        if (!gpos.has(lookup, 6)) return false;
        if (gpos.u16(lookup) != 2) continue; // only pair adjustments are read
        const uint64_t subtables = gpos.u16(lookup + 4);
        if (!gpos.has(lookup + 6, 2 * subtables)) return false;
        for (uint64_t s = 0; s < subtables; ++s)
            if (!checkPairSubtable(gpos, lookup + gpos.u16(lookup + 6 + 2 * s))) return false;
    }
    return true;
}

bool checkKern(const Bytes& kern) {
    if (!kern.has(0, 12)) return false;
    if (kern.u16(2) < 1 || kern.u16(8) != 1) return true; // not read
    return kern.has(18, 6 * uint64_t(kern.u16(10)));
}

} // namespace

Verdict check(const unsigned char* data, size_t size) {
    FontFile f;
    f.file = Bytes{data, size};
    Verdict v;
    if (!readDirectory(f) || !checkMetrics(f) || !checkCmap(f) ||
        !(f.present("glyf") ? checkGlyf(f) : checkCff(f))) {
        v.problem = f.why;
        return v;
    }
    if (f.present("GPOS") && !checkGpos(f.table("GPOS")))
        v.kerningProblem = "its 'GPOS' pair tables are damaged";
    else if (f.present("kern") && !checkKern(f.table("kern")))
        v.kerningProblem = "its 'kern' table is damaged";
    return v;
}

} // namespace tw::fontcheck
