// Build-time generator of the chart library's three built-in bitmap fonts.
//
// Reads the public-domain misc-fixed fonts (PCF, gzip-compressed, Unicode encoded) and writes
// the glyph tables of "Duvaridas06x09" (from 6x9), "Duvaridas06x11" (from 6x10, one blank row
// added above the cell) and "Duvaridas09x15" (from 9x15) as C++ arrays.
//
// usage: chartfont_gen <out.cpp> <6x9.pcf.gz> <6x10.pcf.gz> <9x15.pcf.gz>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &what) {
    std::fprintf(stderr, "chartfont_gen: %s\n", what.c_str());
    std::exit(1);
}

std::vector<uint8_t> readGz(const char *path) {
    gzFile f = gzopen(path, "rb");
    if (!f) fail(std::string("cannot open ") + path);
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    gzclose(f);
    if (n < 0) fail(std::string("cannot read ") + path);
    return out;
}

// One glyph as ink pixels relative to the baseline: x from the origin, y upward.
struct Glyph {
    int left = 0, right = 0, ascent = 0, descent = 0;
    std::vector<std::vector<bool>> rows; // top row first, width right - left
};

struct PcfFont {
    int ascent = 0, descent = 0;
    std::map<uint32_t, Glyph> glyphs; // by Unicode code point
};

class Reader {
public:
    Reader(const std::vector<uint8_t> &d, size_t pos, bool msb) : d_(d), pos_(pos), msb_(msb) {}
    uint32_t u32() {
        need(4);
        const uint8_t *p = &d_[pos_];
        pos_ += 4;
        return msb_ ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                    : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    int16_t s16() {
        need(2);
        const uint8_t *p = &d_[pos_];
        pos_ += 2;
        return static_cast<int16_t>(msb_ ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
    }
    uint8_t u8() {
        need(1);
        return d_[pos_++];
    }
    size_t pos() const { return pos_; }

private:
    void need(size_t n) const {
        if (pos_ + n > d_.size()) fail("truncated font file");
    }
    const std::vector<uint8_t> &d_;
    size_t pos_;
    bool msb_;
};

constexpr uint32_t PCF_ACCELERATORS = 1u << 1, PCF_METRICS = 1u << 2, PCF_BITMAPS = 1u << 3,
                   PCF_BDF_ENCODINGS = 1u << 5, PCF_BDF_ACCELERATORS = 1u << 8;
constexpr uint32_t PCF_COMPRESSED_METRICS = 0x100;

PcfFont readPcf(const char *path) {
    const std::vector<uint8_t> d = readGz(path);
    if (d.size() < 8 || std::memcmp(d.data(), "\1fcp", 4) != 0) fail(std::string("not a PCF font: ") + path);
    Reader head(d, 4, false);
    const uint32_t count = head.u32();
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> toc; // type -> format, offset
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t type = head.u32(), format = head.u32();
        head.u32(); // size
        const uint32_t offset = head.u32();
        toc[type] = {format, offset};
    }
    auto table = [&](uint32_t type) {
        auto it = toc.find(type);
        if (it == toc.end()) fail(std::string("missing PCF table in ") + path);
        // Each table starts with its format word (always least significant byte first); the
        // format's byte-order bit tells how the rest of the table is stored.
        const uint32_t format = Reader(d, it->second.second, false).u32();
        return std::pair<Reader, uint32_t>(Reader(d, it->second.second + 4, (format & 4) != 0), format);
    };

    PcfFont font;
    {
        auto [r, format] = table(toc.count(PCF_BDF_ACCELERATORS) ? PCF_BDF_ACCELERATORS : PCF_ACCELERATORS);
        (void)format;
        for (int i = 0; i < 8; ++i) r.u8();
        font.ascent = r.s32();
        font.descent = r.s32();
    }
    std::vector<Glyph> metrics;
    {
        auto [r, format] = table(PCF_METRICS);
        if (format & PCF_COMPRESSED_METRICS) {
            const int n = r.s16();
            for (int i = 0; i < n; ++i) {
                Glyph g;
                g.left = r.u8() - 0x80;
                g.right = r.u8() - 0x80;
                r.u8(); // width
                g.ascent = r.u8() - 0x80;
                g.descent = r.u8() - 0x80;
                metrics.push_back(g);
            }
        } else {
            const int32_t n = r.s32();
            for (int32_t i = 0; i < n; ++i) {
                Glyph g;
                g.left = r.s16();
                g.right = r.s16();
                r.s16(); // width
                g.ascent = r.s16();
                g.descent = r.s16();
                r.s16(); // attributes
                metrics.push_back(g);
            }
        }
    }
    {
        auto [r, format] = table(PCF_BITMAPS);
        const int32_t n = r.s32();
        if (n != static_cast<int32_t>(metrics.size())) fail("glyph count mismatch");
        std::vector<uint32_t> offsets(n);
        for (auto &o : offsets) o = r.u32();
        uint32_t sizes[4];
        for (auto &s : sizes) s = r.u32();
        const size_t base = r.pos();
        const int pad = 1 << (format & 3);
        const bool msbBit = (format & 8) != 0;
        const bool msbByte = (format & 4) != 0;
        const int unit = 1 << ((format >> 4) & 3);
        if (base + sizes[format & 3] > d.size()) fail("truncated bitmaps");
        for (int32_t i = 0; i < n; ++i) {
            Glyph &g = metrics[i];
            const int w = g.right - g.left, h = g.ascent + g.descent;
            const int stride = ((w + 7) / 8 + pad - 1) / pad * pad;
            g.rows.assign(h > 0 ? h : 0, std::vector<bool>(w > 0 ? w : 0));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    size_t byteIndex = static_cast<size_t>(y) * stride + x / 8;
                    // Bytes are swapped within each scan unit when byte and bit order differ.
                    if (msbByte != msbBit && unit > 1) byteIndex = byteIndex / unit * unit + (unit - 1 - byteIndex % unit);
                    const size_t at = base + offsets[i] + byteIndex;
                    if (at >= d.size()) fail("glyph outside the bitmap table");
                    const uint8_t byte = d[at];
                    const int bit = msbBit ? 7 - (x % 8) : x % 8;
                    g.rows[y][x] = (byte >> bit) & 1;
                }
        }
    }
    {
        auto [r, format] = table(PCF_BDF_ENCODINGS);
        (void)format;
        const int min2 = r.s16(), max2 = r.s16(), min1 = r.s16(), max1 = r.s16();
        r.s16(); // default char
        for (int b1 = min1; b1 <= max1; ++b1)
            for (int b2 = min2; b2 <= max2; ++b2) {
                const uint16_t index = static_cast<uint16_t>(r.s16());
                if (index == 0xFFFF || index >= metrics.size()) continue;
                font.glyphs[static_cast<uint32_t>(b1 << 8 | b2)] = metrics[index];
            }
    }
    return font;
}

// Windows-1252 code of the built-in fonts -> Unicode code point of the source glyph.
uint32_t unicodeOf(int code) {
    switch (code) {
    case 0x18: return 0x2191; // arrow up
    case 0x19: return 0x2193; // arrow down
    case 0x7F: return 0x00B0; // degree sign
    case 0x82: return 0x201A;
    case 0x8A: return 0x0160;
    case 0x8C: return 0x0152;
    case 0x9A: return 0x0161;
    case 0x9C: return 0x0153;
    default: return static_cast<uint32_t>(code);
    }
}

std::vector<int> fullCodes() {
    std::vector<int> codes = {0x18, 0x19};
    for (int c = 0x21; c <= 0x7F; ++c) codes.push_back(c);
    for (int c : {0x82, 0x8A, 0x8C, 0x9A, 0x9C}) codes.push_back(c);
    for (int c = 0xA1; c <= 0xA5; ++c) codes.push_back(c);
    for (int c : {0xA7, 0xA9, 0xB0, 0xB1, 0xB5, 0xB6, 0xBF}) codes.push_back(c);
    for (int c = 0xC0; c <= 0xFF; ++c) codes.push_back(c);
    return codes;
}

struct Target {
    const char *symbol;
    int width, height, descender;
    std::vector<int> codes;
    size_t expectedBytes;
};

std::vector<uint8_t> buildTable(const PcfFont &src, const Target &t, const char *srcName) {
    if (src.descent > t.descender || src.ascent > t.height - t.descender)
        fail(std::string(srcName) + " does not fit the cell of " + t.symbol);
    const int rowSize = (t.width + 7) / 8;
    const int blockSize = 1 + t.height * rowSize;
    constexpr int header = 1028;
    std::vector<uint8_t> out(header + blockSize * (1 + t.codes.size()), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    for (int i = 0; i < 256; ++i) put32(4 * i, header); // every code starts on the blank glyph
    put32(1024, 0xFFFFFFFFu);
    out[header] = static_cast<uint8_t>(t.width);
    size_t block = header + blockSize;
    for (int code : t.codes) {
        auto it = src.glyphs.find(unicodeOf(code));
        if (it == src.glyphs.end()) fail(std::string(srcName) + " has no glyph for code " + std::to_string(code));
        const Glyph &g = it->second;
        put32(4 * code, static_cast<uint32_t>(block));
        out[block] = static_cast<uint8_t>(t.width);
        for (size_t y = 0; y < g.rows.size(); ++y)
            for (size_t x = 0; x < g.rows[y].size(); ++x) {
                if (!g.rows[y][x]) continue;
                const int col = g.left + static_cast<int>(x);
                const int row = t.descender + g.ascent - 1 - static_cast<int>(y); // from the bottom
                if (col < 0 || col >= t.width || row < 0 || row >= t.height)
                    fail(std::string(srcName) + ": ink outside the cell for code " + std::to_string(code));
                out[block + 1 + row * rowSize + col / 8] |= static_cast<uint8_t>(1u << (col % 8));
            }
        block += blockSize;
    }
    if (out.size() != t.expectedBytes)
        fail(std::string(t.symbol) + ": table of " + std::to_string(out.size()) + " bytes, expected " +
             std::to_string(t.expectedBytes));
    return out;
}

void writeTable(FILE *f, const char *symbol, const std::vector<uint8_t> &data) {
    std::fprintf(f, "const UCHAR %s[%zu] = {", symbol, data.size());
    for (size_t i = 0; i < data.size(); ++i) std::fprintf(f, "%s%u,", i % 24 == 0 ? "\n    " : "", data[i]);
    std::fprintf(f, "\n};\n\n");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) fail("usage: chartfont_gen <out.cpp> <6x9.pcf.gz> <6x10.pcf.gz> <9x15.pcf.gz>");
    const std::vector<Target> targets = {
        {"gl_aucDuvaridas06x09", 6, 9, 2, {'+', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', 0x7F}, 1188},
        {"gl_aucDuvaridas06x11", 6, 11, 2, fullCodes(), 3176},
        {"gl_aucDuvaridas09x15", 9, 15, 3, fullCodes(), 6577},
    };
    std::vector<std::vector<uint8_t>> tables;
    for (size_t i = 0; i < targets.size(); ++i) tables.push_back(buildTable(readPcf(argv[2 + i]), targets[i], argv[2 + i]));

    const std::string tmp = std::string(argv[1]) + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "w");
    if (!f) fail("cannot write " + tmp);
    std::fprintf(f, "// Generated by chartfont_gen from the misc-fixed fonts 6x9, 6x10 and 9x15 (public domain).\n"
                    "// Do not edit.\n#include \"charts/fnt_duvaridas.h\"\n\n");
    for (size_t i = 0; i < targets.size(); ++i) writeTable(f, targets[i].symbol, tables[i]);
    if (std::fclose(f) != 0 || std::rename(tmp.c_str(), argv[1]) != 0) fail("cannot write " + std::string(argv[1]));
    return 0;
}
