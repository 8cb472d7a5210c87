// Build-time generator of the unit's fonts.
//
//   font_gen <TrueType source> <output directory> <shard count>
//
// From one bold sans-serif TrueType face it makes
//   - every bitmap font of graphics/g_fonts.def, rendered one bit deep with FreeType's hinting:
//     the core height of the font is the height of a capital (a digit in the numeric fonts),
//     the nominal width the advance of a digit, no glyph wider than the font's max width;
//     written to g_fonts_data_<n>.cpp (the fonts spread over <shard count> files);
//   - the built-in TrueType face, written to g_truetype_face.cpp: the glyphs of every character
//     of the character map (core/u_unicode.h) plus .notdef, composites flattened, narrowed
//     horizontally, without hinting programs, with three character maps in this order: the
//     8-bit code of font set 0 and of font set 1 (platform 1, encoding 0, format 6) and Unicode
//     (platform 3, encoding 1, format 4).
// The characters of both come from the one character map, so the bitmap fonts, the face and
// the text conversion agree by construction. Any missing glyph fails the build.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/u_unicode.h"

namespace {

[[noreturn]] void vFail(const std::string &text) {
    std::fprintf(stderr, "font_gen: %s\n", text.c_str());
    std::fflush(stderr);
    std::exit(1);
}

// ---------------------------------------------------------------------------------------------
// Character coverage

enum Coverage { COVER_SET0, COVER_SET1, COVER_ASCII, COVER_NUMERIC, COVER_NUMERIC_HEX };

struct FontEntry {
    const char *pName;
    int h, asc, desc, maxw, sp;
    Coverage cov;
    int nominal;
};

const FontEntry kFonts[] = {
#define G_FONT(name, h, asc, desc, maxw, sp, coverage, nominal) \
    {#name, h, asc, desc, maxw, sp, COVER_##coverage, nominal},
#include "graphics/g_fonts.def"
#undef G_FONT
};

constexpr U16 kDegreeSign = 0x00B0;
constexpr U8 kDegreeCode = 0xBA;

// The Unicode value behind each 8-bit code of a font set: the first row of the map that gives
// the code, as the text conversion finds it.
std::map<U8, U16> mapCodesOfSet(int nSet) {
    std::map<U8, U16> codes;
    for (const UNICODE_TABLE_ROW &row : Unicode_Table_Hex) {
        const U8 code = row.charMap[nSet];
        if (code != 0 && codes.find(code) == codes.end()) codes[code] = row.uniValue;
    }
    return codes;
}

std::map<U8, U16> mapCodesOf(Coverage cov) {
    switch (cov) {
        case COVER_SET0: return mapCodesOfSet(0);
        case COVER_SET1: return mapCodesOfSet(1);
        case COVER_ASCII: {
            std::map<U8, U16> codes;
            for (int c = 0x20; c <= 0x7E; ++c) codes[static_cast<U8>(c)] = static_cast<U16>(c);
            codes[kDegreeCode] = kDegreeSign;
            return codes;
        }
        case COVER_NUMERIC:
        case COVER_NUMERIC_HEX: {
            std::map<U8, U16> codes;
            for (char c : std::string(" \"'-./0123456789:")) codes[static_cast<U8>(c)] = static_cast<U8>(c);
            codes[kDegreeCode] = kDegreeSign;
            if (cov == COVER_NUMERIC_HEX)
                for (char c = 'a'; c <= 'f'; ++c) codes[static_cast<U8>(c)] = static_cast<U8>(c);
            return codes;
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Bitmap fonts

struct Glyph {
    std::vector<U8> bits;  // h rows of (w + 7) / 8 bytes
    int w = 0;
};

struct Rendered {
    int advance = 0, left = 0, top = 0, width = 0, rows = 0, pitch = 0;
    std::vector<U8> mono;
};

class Renderer {
  public:
    explicit Renderer(FT_Face face) : m_face(face) {}

    Rendered render(U16 uni, int xppem, int yppem) {
        if (FT_Set_Pixel_Sizes(m_face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(yppem)) != 0)
            vFail("cannot set pixel size");
        const FT_UInt gi = FT_Get_Char_Index(m_face, uni);
        if (gi == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "the face has no glyph for U+%04X", uni);
            vFail(text);
        }
        if (FT_Load_Glyph(m_face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) vFail("cannot render a glyph");
        const FT_GlyphSlot slot = m_face->glyph;
        Rendered r;
        r.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        r.left = slot->bitmap_left;
        r.top = slot->bitmap_top;
        r.width = static_cast<int>(slot->bitmap.width);
        r.rows = static_cast<int>(slot->bitmap.rows);
        r.pitch = std::abs(slot->bitmap.pitch);
        if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && r.rows > 0) vFail("unexpected pixel mode");
        r.mono.assign(slot->bitmap.buffer, slot->bitmap.buffer + static_cast<size_t>(r.pitch) * r.rows);
        return r;
    }

  private:
    FT_Face m_face;
};

bool bInk(const Rendered &r, int col, int row) {
    return (r.mono[static_cast<size_t>(row) * r.pitch + col / 8] >> (7 - col % 8)) & 1;
}

struct BitmapFont {
    const FontEntry *pEntry = nullptr;
    int xppem = 0, yppem = 0;
    std::map<U8, Glyph> glyphs;
};

BitmapFont makeBitmapFont(Renderer &renderer, const FontEntry &entry) {
    BitmapFont font;
    font.pEntry = &entry;
    const int core = entry.h - entry.asc - entry.desc;
    if (core <= 0) vFail(std::string("bad metrics of ") + entry.pName);
    const bool bNumeric = entry.cov == COVER_NUMERIC || entry.cov == COVER_NUMERIC_HEX;
    const U16 reference = bNumeric ? U16('0') : U16('H');

    // Height: the largest size whose reference glyph stands at most core rows above the baseline.
    for (int y = 1; y <= core * 3; ++y) {
        if (renderer.render(reference, y, y).top <= core) font.yppem = y;
    }
    if (font.yppem == 0) vFail(std::string("no size fits ") + entry.pName);
    // Width: the widest horizontal size whose digits advance by at most the nominal width.
    const int digitWidth = std::min(entry.nominal, entry.maxw);
    for (int x = 1; x <= font.yppem; ++x) {
        if (renderer.render('0', x, font.yppem).advance <= digitWidth) font.xppem = x;
    }
    if (font.xppem == 0) font.xppem = 1;

    const int baselineRow = entry.h - entry.desc;  // cell row just below the baseline
    for (const auto &[code, uni] : mapCodesOf(entry.cov)) {
        // A glyph too wide for the font is rendered narrower until it fits.
        Rendered r;
        for (int x = font.xppem; x >= 1; --x) {
            r = renderer.render(uni, x, font.yppem);
            const int shift = std::max(0, -r.left);
            if (std::max(r.advance, r.left + shift + r.width) <= entry.maxw) break;
        }
        const int shift = std::max(0, -r.left);
        int w = std::max(r.advance, r.width > 0 ? r.left + shift + r.width : 0);
        w = std::clamp(w, 1, entry.maxw);
        Glyph g;
        g.w = w;
        const int bytesPerRow = (w + 7) / 8;
        g.bits.assign(static_cast<size_t>(bytesPerRow) * entry.h, 0);
        // In the numeric fonts a sign that would leave the cell (the slash below the baseline)
        // is moved into it when it fits.
        int firstRow = baselineRow - r.top;
        if (bNumeric && r.rows <= entry.h) firstRow = std::clamp(firstRow, 0, entry.h - r.rows);
        for (int row = 0; row < r.rows; ++row) {
            const int cellRow = firstRow + row;  // ink beyond the cell is cut
            for (int col = 0; col < r.width; ++col) {
                if (!bInk(r, col, row)) continue;
                const int cellCol = r.left + shift + col;
                if (cellRow < 0 || cellRow >= entry.h || cellCol < 0 || cellCol >= w) continue;
                g.bits[static_cast<size_t>(cellRow) * bytesPerRow + cellCol / 8] |= U8(0x80 >> (cellCol % 8));
            }
        }
        font.glyphs[code] = std::move(g);
    }
    return font;
}

void vWriteBytes(std::ostream &out, const std::vector<U8> &bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0) out << "\n   ";
        out << ' ' << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << '\n';
}

void vWriteBitmapFont(std::ostream &out, const BitmapFont &font) {
    const FontEntry &entry = *font.pEntry;
    const std::string n = entry.pName;
    // Equal glyphs share their rows.
    std::vector<U8> bits;
    std::map<std::vector<U8>, size_t> offsets;
    std::vector<std::pair<U8, std::pair<size_t, int>>> entries;
    for (const auto &[code, g] : font.glyphs) {
        auto it = offsets.find(g.bits);
        size_t off;
        if (it == offsets.end()) {
            off = bits.size();
            bits.insert(bits.end(), g.bits.begin(), g.bits.end());
            offsets[g.bits] = off;
        } else {
            off = it->second;
        }
        entries.push_back({code, {off, g.w}});
    }
    out << "// " << n << ": " << font.glyphs.size() << " glyphs, rendered at " << font.xppem << " x "
        << font.yppem << " pixels per em.\n";
    out << "namespace " << n << "_data {\nconst U8 bits[] = {";
    vWriteBytes(out, bits);
    out << "};\nconst CHAR_DESC glyphs[] = {\n";
    for (const auto &e : entries) out << "    {bits + " << e.second.first << ", " << e.second.second << "},\n";
    out << "};\nconst CHAR_DESC *const table[256] = {\n";
    size_t next = 0;
    for (int code = 0; code < 256; ++code) {
        if (next < entries.size() && entries[next].first == code) {
            out << "    &glyphs[" << next << "],\n";
            ++next;
        } else {
            out << "    nullptr,\n";
        }
    }
    out << "};\n}  // namespace " << n << "_data\n";
    out << "const FONT_DEF " << n << "_font_def = {{" << n << "_data::table}, " << entry.h << ", " << entry.asc
        << ", " << entry.desc << ", " << entry.maxw << ", " << entry.sp << "};\n";
    out << "const FONT_DEF *const " << n << "_font_def_ptr = &" << n << "_font_def;\n\n";
}

// ---------------------------------------------------------------------------------------------
// TrueType face

U16 u16At(const std::vector<U8> &d, size_t o) {
    if (o + 2 > d.size()) vFail("truncated font data");
    return static_cast<U16>((d[o] << 8) | d[o + 1]);
}
S16 s16At(const std::vector<U8> &d, size_t o) { return static_cast<S16>(u16At(d, o)); }
U32 u32At(const std::vector<U8> &d, size_t o) {
    return (static_cast<U32>(u16At(d, o)) << 16) | u16At(d, o + 2);
}

void vPut16(std::vector<U8> &d, int v) {
    d.push_back(static_cast<U8>((v >> 8) & 0xFF));
    d.push_back(static_cast<U8>(v & 0xFF));
}
void vPut32(std::vector<U8> &d, U32 v) {
    vPut16(d, static_cast<int>(v >> 16));
    vPut16(d, static_cast<int>(v & 0xFFFF));
}
void vSet16(std::vector<U8> &d, size_t o, int v) {
    d[o] = static_cast<U8>((v >> 8) & 0xFF);
    d[o + 1] = static_cast<U8>(v & 0xFF);
}
void vSet32(std::vector<U8> &d, size_t o, U32 v) {
    vSet16(d, o, static_cast<int>(v >> 16));
    vSet16(d, o + 2, static_cast<int>(v & 0xFFFF));
}

class SourceFace {
  public:
    explicit SourceFace(std::vector<U8> data) : m_d(std::move(data)) {
        const int n = u16At(m_d, 4);
        for (int i = 0; i < n; ++i) {
            const size_t rec = 12 + 16 * static_cast<size_t>(i);
            std::string tag(reinterpret_cast<const char *>(&m_d[rec]), 4);
            const size_t off = u32At(m_d, rec + 8), len = u32At(m_d, rec + 12);
            if (off + len > m_d.size()) vFail("table " + tag + " out of range");
            m_tables[tag] = {off, len};
        }
        for (const char *t : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "OS/2", "post", "name"})
            if (m_tables.find(t) == m_tables.end()) vFail(std::string("source face lacks table ") + t);
        m_numGlyphs = u16At(m_d, table("maxp") + 4);
        m_numHMetrics = u16At(m_d, table("hhea") + 34);
        m_longLoca = s16At(m_d, table("head") + 50) != 0;
    }

    size_t table(const std::string &tag) const { return m_tables.at(tag).first; }
    size_t tableLength(const std::string &tag) const { return m_tables.at(tag).second; }
    std::vector<U8> tableCopy(const std::string &tag) const {
        const auto [off, len] = m_tables.at(tag);
        return std::vector<U8>(m_d.begin() + static_cast<long>(off), m_d.begin() + static_cast<long>(off + len));
    }
    const std::vector<U8> &data() const { return m_d; }
    int numGlyphs() const { return m_numGlyphs; }

    int advance(int gid) const {
        const int i = std::min(gid, m_numHMetrics - 1);
        return u16At(m_d, table("hmtx") + 4 * static_cast<size_t>(i));
    }

    // The byte range of a glyph within the file (empty for a glyph without outline).
    std::pair<size_t, size_t> glyphRange(int gid) const {
        if (gid < 0 || gid >= m_numGlyphs) vFail("glyph index out of range");
        const size_t loca = table("loca");
        size_t a, b;
        if (m_longLoca) {
            a = u32At(m_d, loca + 4 * static_cast<size_t>(gid));
            b = u32At(m_d, loca + 4 * static_cast<size_t>(gid) + 4);
        } else {
            a = 2 * static_cast<size_t>(u16At(m_d, loca + 2 * static_cast<size_t>(gid)));
            b = 2 * static_cast<size_t>(u16At(m_d, loca + 2 * static_cast<size_t>(gid) + 2));
        }
        if (b < a || b > tableLength("glyf")) vFail("bad glyph location");
        return {table("glyf") + a, b - a};
    }

  private:
    std::vector<U8> m_d;
    std::map<std::string, std::pair<size_t, size_t>> m_tables;
    int m_numGlyphs = 0, m_numHMetrics = 0;
    bool m_longLoca = false;
};

struct Point {
    double x, y;
    bool on;
};
struct Outline {
    std::vector<Point> pts;
    std::vector<int> ends;  // index of the last point of each contour
};

Outline loadOutline(const SourceFace &src, int gid, int depth) {
    if (depth > 8) vFail("composite glyphs nested too deep");
    Outline o;
    const auto [start, len] = src.glyphRange(gid);
    if (len == 0) return o;
    const std::vector<U8> &d = src.data();
    const int nContours = s16At(d, start);
    size_t p = start + 10;
    if (nContours >= 0) {
        for (int c = 0; c < nContours; ++c) {
            o.ends.push_back(u16At(d, p));
            p += 2;
        }
        const int nPoints = nContours > 0 ? o.ends.back() + 1 : 0;
        p += 2 + u16At(d, p);  // instructions are dropped
        std::vector<U8> flags;
        while (static_cast<int>(flags.size()) < nPoints) {
            if (p >= d.size()) vFail("truncated glyph");
            const U8 f = d[p++];
            flags.push_back(f);
            if (f & 0x08) {
                int repeat = d[p++];
                while (repeat-- > 0) flags.push_back(f);
            }
        }
        flags.resize(static_cast<size_t>(nPoints));
        std::vector<int> xs(static_cast<size_t>(nPoints)), ys(static_cast<size_t>(nPoints));
        int v = 0;
        for (int i = 0; i < nPoints; ++i) {
            const U8 f = flags[static_cast<size_t>(i)];
            if (f & 0x02) {
                v += (f & 0x10) ? d[p] : -d[p];
                ++p;
            } else if (!(f & 0x10)) {
                v += s16At(d, p);
                p += 2;
            }
            xs[static_cast<size_t>(i)] = v;
        }
        v = 0;
        for (int i = 0; i < nPoints; ++i) {
            const U8 f = flags[static_cast<size_t>(i)];
            if (f & 0x04) {
                v += (f & 0x20) ? d[p] : -d[p];
                ++p;
            } else if (!(f & 0x20)) {
                v += s16At(d, p);
                p += 2;
            }
            ys[static_cast<size_t>(i)] = v;
        }
        for (int i = 0; i < nPoints; ++i)
            o.pts.push_back({double(xs[size_t(i)]), double(ys[size_t(i)]), (flags[size_t(i)] & 1) != 0});
        return o;
    }
    // Composite: every component's points, transformed, become contours of this glyph.
    for (;;) {
        const U16 flags = u16At(d, p);
        const int child = u16At(d, p + 2);
        p += 4;
        int arg1, arg2;
        if (flags & 0x0001) {
            arg1 = (flags & 0x0002) ? s16At(d, p) : u16At(d, p);
            arg2 = (flags & 0x0002) ? s16At(d, p + 2) : u16At(d, p + 2);
            p += 4;
        } else {
            arg1 = (flags & 0x0002) ? static_cast<S8>(d[p]) : d[p];
            arg2 = (flags & 0x0002) ? static_cast<S8>(d[p + 1]) : d[p + 1];
            p += 2;
        }
        double a = 1, b = 0, c = 0, dd = 1;
        if (flags & 0x0008) {
            a = dd = s16At(d, p) / 16384.0;
            p += 2;
        } else if (flags & 0x0040) {
            a = s16At(d, p) / 16384.0;
            dd = s16At(d, p + 2) / 16384.0;
            p += 4;
        } else if (flags & 0x0080) {
            a = s16At(d, p) / 16384.0;
            b = s16At(d, p + 2) / 16384.0;
            c = s16At(d, p + 4) / 16384.0;
            dd = s16At(d, p + 6) / 16384.0;
            p += 8;
        }
        Outline part = loadOutline(src, child, depth + 1);
        for (Point &pt : part.pts) {
            const double x = pt.x, y = pt.y;
            pt.x = a * x + c * y;
            pt.y = b * x + dd * y;
        }
        double dx, dy;
        if (flags & 0x0002) {
            dx = arg1;
            dy = arg2;
            if (flags & 0x0800) {  // scaled component offset
                dx = a * arg1 + c * arg2;
                dy = b * arg1 + dd * arg2;
            }
        } else {
            if (arg1 >= static_cast<int>(o.pts.size()) || arg2 >= static_cast<int>(part.pts.size()))
                vFail("bad matched points in a composite glyph");
            dx = o.pts[size_t(arg1)].x - part.pts[size_t(arg2)].x;
            dy = o.pts[size_t(arg1)].y - part.pts[size_t(arg2)].y;
        }
        const int base = static_cast<int>(o.pts.size());
        for (Point &pt : part.pts) o.pts.push_back({pt.x + dx, pt.y + dy, pt.on});
        for (int e : part.ends) o.ends.push_back(base + e);
        if (!(flags & 0x0020)) break;
    }
    return o;
}

// Horizontal scale of the built-in face: a narrow cut of the bold face.
constexpr double kNarrow = 0.85;

struct FaceGlyph {
    std::vector<U8> data;  // glyf entry
    int advance = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0, nPoints = 0, nContours = 0;
};

FaceGlyph makeFaceGlyph(const SourceFace &src, int gid) {
    const Outline o = loadOutline(src, gid, 0);
    FaceGlyph g;
    g.advance = static_cast<int>(std::lround(src.advance(gid) * kNarrow));
    if (o.pts.empty()) return g;
    std::vector<int> xs, ys;
    for (const Point &pt : o.pts) {
        xs.push_back(static_cast<int>(std::lround(pt.x * kNarrow)));
        ys.push_back(static_cast<int>(std::lround(pt.y)));
    }
    g.xMin = *std::min_element(xs.begin(), xs.end());
    g.xMax = *std::max_element(xs.begin(), xs.end());
    g.yMin = *std::min_element(ys.begin(), ys.end());
    g.yMax = *std::max_element(ys.begin(), ys.end());
    g.nPoints = static_cast<int>(xs.size());
    g.nContours = static_cast<int>(o.ends.size());
    std::vector<U8> &d = g.data;
    vPut16(d, g.nContours);
    vPut16(d, g.xMin);
    vPut16(d, g.yMin);
    vPut16(d, g.xMax);
    vPut16(d, g.yMax);
    for (int e : o.ends) vPut16(d, e);
    vPut16(d, 0);  // no instructions
    std::vector<U8> flags, xb, yb;
    int px = 0, py = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        U8 f = o.pts[i].on ? 0x01 : 0x00;
        const int dx = xs[i] - px, dy = ys[i] - py;
        px = xs[i];
        py = ys[i];
        if (dx == 0) {
            f |= 0x10;
        } else if (std::abs(dx) < 256) {
            f |= 0x02 | (dx > 0 ? 0x10 : 0);
            xb.push_back(static_cast<U8>(std::abs(dx)));
        } else {
            vPut16(xb, dx);
        }
        if (dy == 0) {
            f |= 0x20;
        } else if (std::abs(dy) < 256) {
            f |= 0x04 | (dy > 0 ? 0x20 : 0);
            yb.push_back(static_cast<U8>(std::abs(dy)));
        } else {
            vPut16(yb, dy);
        }
        flags.push_back(f);
    }
    // Flags with the repeat compression.
    for (size_t i = 0; i < flags.size();) {
        size_t run = 1;
        while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
        if (run > 2) {
            d.push_back(flags[i] | 0x08);
            d.push_back(static_cast<U8>(run - 1));
        } else {
            for (size_t k = 0; k < run; ++k) d.push_back(flags[i]);
        }
        i += run;
    }
    d.insert(d.end(), xb.begin(), xb.end());
    d.insert(d.end(), yb.begin(), yb.end());
    while (d.size() % 4) d.push_back(0);
    return g;
}

std::vector<U8> makeFormat6(const std::map<U8, U16> &codes, const std::map<U16, int> &gidOf) {
    std::vector<U8> t;
    vPut16(t, 6);
    vPut16(t, 10 + 2 * 256);
    vPut16(t, 0);  // language
    vPut16(t, 0);  // first code
    vPut16(t, 256);
    for (int code = 0; code < 256; ++code) {
        auto it = codes.find(static_cast<U8>(code));
        vPut16(t, it == codes.end() ? 0 : gidOf.at(it->second));
    }
    return t;
}

std::vector<U8> makeFormat4(const std::map<U16, int> &gidOf) {
    struct Segment {
        int start, end, delta;
    };
    std::vector<Segment> segs;
    for (const auto &[code, gid] : gidOf) {
        if (!segs.empty() && segs.back().end + 1 == code && segs.back().delta == gid - code) {
            segs.back().end = code;
        } else {
            segs.push_back({code, code, gid - code});
        }
    }
    segs.push_back({0xFFFF, 0xFFFF, 1});
    const int segCount = static_cast<int>(segs.size());
    int entrySelector = 0;
    while ((2 << entrySelector) <= segCount) ++entrySelector;
    const int searchRange = 2 << entrySelector;
    std::vector<U8> t;
    vPut16(t, 4);
    vPut16(t, 16 + 8 * segCount);
    vPut16(t, 0);
    vPut16(t, 2 * segCount);
    vPut16(t, searchRange);
    vPut16(t, entrySelector);
    vPut16(t, 2 * segCount - searchRange);
    for (const Segment &s : segs) vPut16(t, s.end);
    vPut16(t, 0);
    for (const Segment &s : segs) vPut16(t, s.start);
    for (const Segment &s : segs) vPut16(t, s.delta & 0xFFFF);
    for (int i = 0; i < segCount; ++i) vPut16(t, 0);
    return t;
}

std::vector<U8> utf16be(const std::string &s) {
    std::vector<U8> out;
    for (unsigned char c : s) vPut16(out, c);
    return out;
}

// The source's name string (Windows, US English) with that id, as stored (UTF-16BE).
std::vector<U8> sourceName(const SourceFace &src, int id) {
    const std::vector<U8> &d = src.data();
    const size_t t = src.table("name");
    const int count = u16At(d, t + 2);
    const size_t strings = t + u16At(d, t + 4);
    for (int i = 0; i < count; ++i) {
        const size_t r = t + 6 + 12 * static_cast<size_t>(i);
        if (u16At(d, r) == 3 && u16At(d, r + 2) == 1 && u16At(d, r + 4) == 0x409 && u16At(d, r + 6) == id) {
            const size_t len = u16At(d, r + 8), off = u16At(d, r + 10);
            return std::vector<U8>(d.begin() + static_cast<long>(strings + off),
                                   d.begin() + static_cast<long>(strings + off + len));
        }
    }
    return {};
}

U32 checksum(const std::vector<U8> &t) {
    U32 sum = 0;
    for (size_t i = 0; i < t.size(); i += 4) {
        U32 w = 0;
        for (size_t k = 0; k < 4; ++k) w = (w << 8) | (i + k < t.size() ? t[i + k] : 0);
        sum += w;
    }
    return sum;
}

std::vector<U8> makeFace(const SourceFace &src, FT_Face srcFace) {
    // Glyph order: .notdef, then every character of the map in Unicode order.
    std::set<U16> unicodes;
    for (const UNICODE_TABLE_ROW &row : Unicode_Table_Hex) unicodes.insert(row.uniValue);
    std::vector<int> srcGids{0};
    std::map<U16, int> gidOf;
    for (U16 u : unicodes) {
        const FT_UInt gi = FT_Get_Char_Index(srcFace, u);
        if (gi == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "the source face has no glyph for U+%04X", u);
            vFail(text);
        }
        gidOf[u] = static_cast<int>(srcGids.size());
        srcGids.push_back(static_cast<int>(gi));
    }
    const int numGlyphs = static_cast<int>(srcGids.size());

    std::vector<FaceGlyph> glyphs;
    for (int gid : srcGids) glyphs.push_back(makeFaceGlyph(src, gid));

    std::vector<U8> glyf, loca, hmtx;
    int xMin = 0x7FFF, yMin = 0x7FFF, xMax = -0x8000, yMax = -0x8000, maxPoints = 0, maxContours = 0;
    int advMax = 0, minLsb = 0x7FFF, minRsb = 0x7FFF, maxExtent = -0x8000;
    long advSum = 0, advCount = 0;
    for (const FaceGlyph &g : glyphs) {
        vPut32(loca, static_cast<U32>(glyf.size()));
        glyf.insert(glyf.end(), g.data.begin(), g.data.end());
        vPut16(hmtx, g.advance);
        vPut16(hmtx, g.data.empty() ? 0 : g.xMin);
        advMax = std::max(advMax, g.advance);
        if (g.advance > 0) {
            advSum += g.advance;
            ++advCount;
        }
        if (g.data.empty()) continue;
        xMin = std::min(xMin, g.xMin);
        yMin = std::min(yMin, g.yMin);
        xMax = std::max(xMax, g.xMax);
        yMax = std::max(yMax, g.yMax);
        maxPoints = std::max(maxPoints, g.nPoints);
        maxContours = std::max(maxContours, g.nContours);
        minLsb = std::min(minLsb, g.xMin);
        minRsb = std::min(minRsb, g.advance - g.xMax);
        maxExtent = std::max(maxExtent, g.xMax);
    }
    vPut32(loca, static_cast<U32>(glyf.size()));

    std::map<std::string, std::vector<U8>> tables;
    tables["glyf"] = glyf;
    tables["loca"] = loca;
    tables["hmtx"] = hmtx;

    std::vector<U8> head = src.tableCopy("head");
    head.resize(54);
    vSet32(head, 8, 0);
    vSet16(head, 36, xMin);
    vSet16(head, 38, yMin);
    vSet16(head, 40, xMax);
    vSet16(head, 42, yMax);
    vSet16(head, 50, 1);  // long offsets
    if (u16At(head, 18) != 2048) vFail("the source face is not of 2048 units per em");
    tables["head"] = head;

    std::vector<U8> hhea = src.tableCopy("hhea");
    hhea.resize(36);
    vSet16(hhea, 10, advMax);
    vSet16(hhea, 12, minLsb);
    vSet16(hhea, 14, minRsb);
    vSet16(hhea, 16, maxExtent);
    vSet16(hhea, 34, numGlyphs);
    tables["hhea"] = hhea;

    std::vector<U8> maxp;
    vPut32(maxp, 0x00010000);
    vPut16(maxp, numGlyphs);
    vPut16(maxp, maxPoints);
    vPut16(maxp, maxContours);
    for (int i = 0; i < 2; ++i) vPut16(maxp, 0);  // composite points and contours
    vPut16(maxp, 2);                              // zones
    for (int i = 0; i < 8; ++i) vPut16(maxp, 0);  // no hinting, no composites
    tables["maxp"] = maxp;

    std::vector<U8> os2 = src.tableCopy("OS/2");
    vSet16(os2, 2, advCount ? static_cast<int>(advSum / advCount) : 0);
    vSet16(os2, 64, *unicodes.begin());
    vSet16(os2, 66, *unicodes.rbegin());
    tables["OS/2"] = os2;

    std::vector<U8> post = src.tableCopy("post");
    post.resize(32);
    vSet32(post, 0, 0x00030000);  // no glyph names
    tables["post"] = post;

    // Three character maps: font set 0, font set 1 (8-bit), Unicode.
    const std::vector<U8> map0 = makeFormat6(mapCodesOfSet(0), gidOf);
    const std::vector<U8> map1 = makeFormat6(mapCodesOfSet(1), gidOf);
    const std::vector<U8> mapU = makeFormat4(gidOf);
    std::vector<U8> cmap;
    vPut16(cmap, 0);
    vPut16(cmap, 3);
    const U32 base = 4 + 3 * 8;
    vPut16(cmap, 1), vPut16(cmap, 0), vPut32(cmap, base);
    vPut16(cmap, 1), vPut16(cmap, 0), vPut32(cmap, base + static_cast<U32>(map0.size()));
    vPut16(cmap, 3), vPut16(cmap, 1), vPut32(cmap, base + static_cast<U32>(map0.size() + map1.size()));
    cmap.insert(cmap.end(), map0.begin(), map0.end());
    cmap.insert(cmap.end(), map1.begin(), map1.end());
    cmap.insert(cmap.end(), mapU.begin(), mapU.end());
    tables["cmap"] = cmap;

    // Names: the face is a modified version and carries a name of its own; the source's
    // copyright, version and licence go with it.
    std::vector<std::pair<int, std::vector<U8>>> names = {
        {0, sourceName(src, 0)},
        {1, utf16be("Pelmor Sans Narrow")},
        {2, utf16be("Bold")},
        {3, utf16be("Pelmor Sans Narrow Bold")},
        {4, utf16be("Pelmor Sans Narrow Bold")},
        {5, sourceName(src, 5)},
        {6, utf16be("PelmorSansNarrow-Bold")},
        {13, sourceName(src, 13)},
        {14, sourceName(src, 14)},
    };
    names.erase(std::remove_if(names.begin(), names.end(), [](const auto &n) { return n.second.empty(); }),
                names.end());
    std::vector<U8> name, strings;
    vPut16(name, 0);
    vPut16(name, static_cast<int>(names.size()));
    vPut16(name, 6 + 12 * static_cast<int>(names.size()));
    for (const auto &[id, text] : names) {
        vPut16(name, 3), vPut16(name, 1), vPut16(name, 0x409), vPut16(name, id);
        vPut16(name, static_cast<int>(text.size()));
        vPut16(name, static_cast<int>(strings.size()));
        strings.insert(strings.end(), text.begin(), text.end());
    }
    name.insert(name.end(), strings.begin(), strings.end());
    tables["name"] = name;

    // The file: offset table, table records in tag order, tables on 4-byte boundaries.
    const int numTables = static_cast<int>(tables.size());
    int sel = 0;
    while ((2 << sel) <= numTables) ++sel;
    std::vector<U8> font;
    vPut32(font, 0x00010000);
    vPut16(font, numTables);
    vPut16(font, 16 << sel);
    vPut16(font, sel);
    vPut16(font, numTables * 16 - (16 << sel));
    size_t offset = 12 + 16 * static_cast<size_t>(numTables);
    size_t headOffset = 0;
    std::vector<U8> body;
    for (auto &[tag, t] : tables) {
        font.insert(font.end(), tag.begin(), tag.end());
        vPut32(font, checksum(t));
        vPut32(font, static_cast<U32>(offset + body.size()));
        vPut32(font, static_cast<U32>(t.size()));
        if (tag == "head") headOffset = offset + body.size();
        body.insert(body.end(), t.begin(), t.end());
        while (body.size() % 4) body.push_back(0);
    }
    font.insert(font.end(), body.begin(), body.end());
    vSet32(font, headOffset + 8, 0xB1B0AFBAu - checksum(font));
    return font;
}

// The generated face must open in FreeType with the three maps in order, each 8-bit code of
// each font set giving the glyph of its character.
void vCheckFace(FT_Library lib, const std::vector<U8> &faceData) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, faceData.data(), static_cast<FT_Long>(faceData.size()), 0, &face) != 0)
        vFail("the generated face does not open");
    if (face->num_charmaps != 3 || face->charmaps[0]->platform_id != 1 || face->charmaps[1]->platform_id != 1 ||
        face->charmaps[2]->platform_id != 3 || face->charmaps[2]->encoding_id != 1)
        vFail("the generated face has the wrong character maps");
    for (int set = 0; set < 2; ++set) {
        for (const auto &[code, uni] : mapCodesOfSet(set)) {
            FT_Set_Charmap(face, face->charmaps[2]);
            const FT_UInt want = FT_Get_Char_Index(face, uni);
            FT_Set_Charmap(face, face->charmaps[set]);
            const FT_UInt got = FT_Get_Char_Index(face, code);
            if (want == 0 || got != want) vFail("the generated face's 8-bit maps disagree with the character map");
        }
    }
    FT_Set_Pixel_Sizes(face, 0, 40);
    if (FT_Load_Char(face, 'A', FT_LOAD_RENDER) != 0 || face->glyph->bitmap.rows == 0)
        vFail("the generated face does not render");
    FT_Done_Face(face);
}

void vWriteFile(const std::string &path, const std::string &text) {
    // Unchanged output keeps its time stamp, so dependants are not rebuilt.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text) return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) vFail("cannot write " + path);
}

const char *kPreamble =
    "// Generated by tools/font_gen.cpp at build time; do not edit.\n"
    "#include \"graphics/g_fonts.h\"\n"
    "#include \"graphics/g_truetype.h\"\n\n";

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) vFail("usage: font_gen <TrueType source> <output directory> <shard count>");
    const std::string outDir = argv[2];
    const int shards = std::max(1, std::atoi(argv[3]));

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) vFail(std::string("cannot read ") + argv[1]);
    std::vector<U8> srcData((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) vFail("FreeType does not start");
    if (FT_New_Memory_Face(lib, srcData.data(), static_cast<FT_Long>(srcData.size()), 0, &face) != 0)
        vFail(std::string("cannot open ") + argv[1]);

    // Bitmap fonts, spread over the shards by size.
    Renderer renderer(face);
    std::vector<std::string> shardText(static_cast<size_t>(shards), kPreamble);
    std::vector<size_t> shardSize(static_cast<size_t>(shards), 0);
    for (const FontEntry &entry : kFonts) {
        const BitmapFont font = makeBitmapFont(renderer, entry);
        std::ostringstream text;
        vWriteBitmapFont(text, font);
        const size_t k = static_cast<size_t>(std::min_element(shardSize.begin(), shardSize.end()) - shardSize.begin());
        shardText[k] += text.str();
        shardSize[k] += text.str().size();
    }
    for (int k = 0; k < shards; ++k)
        vWriteFile(outDir + "/g_fonts_data_" + std::to_string(k) + ".cpp", shardText[static_cast<size_t>(k)]);

    // The TrueType face.
    const SourceFace src(srcData);
    const std::vector<U8> faceData = makeFace(src, face);
    vCheckFace(lib, faceData);
    std::ostringstream text;
    text << kPreamble << "// Pelmor Sans Narrow Bold, " << faceData.size() << " bytes.\nnamespace {\nconst U8 s_au8Face[] = {";
    vWriteBytes(text, faceData);
    text << "};\n}  // namespace\n\nconst FONT_DEF truetype_font_def = {{.pu8TTFdata = s_au8Face}, 0, 0, 0, "
         << faceData.size() << ", 0};\n";
    vWriteFile(outDir + "/g_truetype_face.cpp", text.str());

    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
