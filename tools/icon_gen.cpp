// Build-time converter of the unit's pixel art into icon and image records.
//
//   icon_gen <output directory> <art file>...
//
// Writes g_icon_data.h (declarations) and g_icon_data.cpp (records). The art files are text;
// see assets/README for their format. Every run-length plane is checked by decoding it again.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/u_rle.h"

namespace {

std::string s_sWhere;  // file and line being read, for messages

[[noreturn]] void vFail(const std::string &text) {
    std::fprintf(stderr, "icon_gen: %s%s\n", s_sWhere.c_str(), text.c_str());
    std::fflush(stderr);
    std::exit(1);
}

struct Rgba {
    U8 r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

enum class Kind { Icon16, IconImage, Image16, Image32, Image32Plain };

struct Art {
    std::string name;
    Kind kind = Kind::Icon16;
    int iconKind = 0;                  // 0..4 for Icon16
    std::map<char, Rgba> colours;      // images
    std::vector<std::string> rows;     // top row first
    int w() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int h() const { return static_cast<int>(rows.size()); }
};

std::string sTrim(const std::string &s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool bIdentifier(const std::string &s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

Rgba rgbaOf(const std::string &hex) {
    if ((hex.size() != 6 && hex.size() != 8) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        vFail("colour \"" + hex + "\" is not RRGGBB or RRGGBBAA");
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    if (hex.size() == 6) return {U8(v >> 16), U8(v >> 8), U8(v), 255};
    return {U8(v >> 24), U8(v >> 16), U8(v >> 8), U8(v)};
}

std::vector<Art> readArt(const std::string &path) {
    std::ifstream in(path);
    if (!in) vFail("cannot read " + path);
    std::vector<Art> arts;
    Art *cur = nullptr;
    enum { Outside, Colours, Pixels } mode = Outside;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        s_sWhere = path + ":" + std::to_string(lineNo) + ": ";
        const std::string t = sTrim(line);
        if (t.empty() || t[0] == '#') continue;
        std::istringstream words(t);
        std::string w0;
        words >> w0;
        if (mode == Outside) {
            Art art;
            std::string kind, extra;
            words >> art.name >> kind >> extra;
            if (!bIdentifier(art.name)) vFail("bad name \"" + art.name + "\"");
            if (w0 == "icon" && kind.size() == 1 && kind[0] >= '0' && kind[0] <= '4' && extra.empty()) {
                art.kind = Kind::Icon16;
                art.iconKind = kind[0] - '0';
                mode = Pixels;
            } else if (w0 == "icon" && kind == "5" && extra.empty()) {
                art.kind = Kind::IconImage;
                mode = Colours;
            } else if (w0 == "image" && kind == "16" && extra.empty()) {
                art.kind = Kind::Image16;
                mode = Colours;
            } else if (w0 == "image" && kind == "32" && (extra.empty() || extra == "plain")) {
                art.kind = extra.empty() ? Kind::Image32 : Kind::Image32Plain;
                mode = Colours;
            } else {
                vFail("expected \"icon NAME 0..5\" or \"image NAME 16|32 [plain]\"");
            }
            if (mode == Colours) art.colours['.'] = Rgba{};
            arts.push_back(art);
            cur = &arts.back();
            if (mode == Colours) {
                std::getline(in, line), ++lineNo;
                if (sTrim(line) != "colors") vFail("expected \"colors\" after the image line");
            }
            continue;
        }
        if (t == "end") {
            if (cur->rows.empty()) vFail(cur->name + " has no pixels");
            mode = Outside;
            continue;
        }
        if (mode == Colours) {
            if (t == "pixels") {
                mode = Pixels;
                continue;
            }
            std::string hex;
            words >> hex;
            if (w0.size() != 1 || hex.empty()) vFail("expected \"C RRGGBB[AA]\"");
            cur->colours[w0[0]] = rgbaOf(hex);
            continue;
        }
        if (!cur->rows.empty() && t.size() != cur->rows[0].size()) vFail("rows of " + cur->name + " differ in width");
        cur->rows.push_back(t);
    }
    if (mode != Outside) vFail("missing \"end\"");
    return arts;
}

// ---------------------------------------------------------------------------------------------

int nibbleOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c == '.') return -1;
    vFail(std::string("pixel \"") + c + "\" is not 0-9, A-F or .");
}

// Bytes of nibbles, high half first, padded to whole bytes.
std::vector<U8> packNibbles(const std::vector<int> &nibbles) {
    std::vector<U8> out((nibbles.size() + 1) / 2, 0);
    for (size_t i = 0; i < nibbles.size(); ++i) out[i / 2] |= U8((nibbles[i] & 15) << ((i % 2) ? 0 : 4));
    return out;
}

std::vector<U8> packRle(const std::vector<U8> &plain, const std::string &name) {
    std::vector<U8> out(plain.size() + 1, 0);
    const int n = U_RLE_NIBBLE_nCompress(plain.data(), out.data(), static_cast<int>(plain.size()));
    if (n < 0) vFail(name + " does not get shorter by run-length coding: use kind 1 or 2");
    out.resize(static_cast<size_t>(n));
    if (!U_RLE_NIBBLE_bVerify(plain.data(), out.data(), static_cast<int>(plain.size()), n))
        vFail(name + ": the run-length plane does not decode back");
    return out;
}

U16 rgb565(const Rgba &c) {
    const U16 v = static_cast<U16>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
    return v == 0xFFFF ? 0xFFDF : v;  // 0xFFFF marks a run
}

std::string sBytes(const std::vector<U8> &bytes) {
    std::ostringstream out;
    for (size_t i = 0; i < bytes.size(); ++i) out << (i % 24 ? " " : "\n    ") << unsigned(bytes[i]) << ',';
    return out.str();
}

template <typename T>
std::string sWords(const std::vector<T> &words) {
    std::ostringstream out;
    for (size_t i = 0; i < words.size(); ++i) out << (i % 12 ? " " : "\n    ") << "0x" << std::hex << words[i] << ',';
    return out.str();
}

// Image pixels, bottom row first.
std::vector<std::vector<Rgba>> pixelsOf(const Art &art) {
    std::vector<std::vector<Rgba>> rows;
    for (auto it = art.rows.rbegin(); it != art.rows.rend(); ++it) {
        std::vector<Rgba> row;
        for (char c : *it) {
            auto f = art.colours.find(c);
            if (f == art.colours.end()) vFail(art.name + ": colour \"" + c + "\" is not defined");
            Rgba px = f->second;
            if (px.a == 0) px = Rgba{};  // one transparent entry, never a run mark
            row.push_back(px);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<U16> encode16(const Art &art) {
    std::vector<U16> out;
    for (const auto &row : pixelsOf(art)) {
        U16 last = 0;
        for (size_t i = 0; i < row.size();) {
            if (row[i].a != 255) vFail(art.name + ": a 16-bit image has no transparency");
            const U16 c = rgb565(row[i]);
            size_t n = 1;
            while (i + n < row.size() && rgb565(row[i + n]) == c && n < 65535) ++n;
            size_t rest = n;
            if (c != last) {
                out.push_back(c);
                last = c;
                --rest;
            }
            if (rest >= 2) {
                out.push_back(0xFFFF);
                out.push_back(static_cast<U16>(rest));
            } else if (rest == 1) {
                out.push_back(c);
            }
            i += n;
        }
    }
    return out;
}

std::vector<U8> encode32(const Art &art, bool bRuns) {
    std::vector<U8> out;
    auto put = [&](const Rgba &e) { out.insert(out.end(), {e.r, e.g, e.b, e.a}); };
    auto putRun = [&](size_t n) { put(Rgba{90, U8(n & 255), U8(n >> 8), 0}); };
    for (const auto &row : pixelsOf(art)) {
        if (!bRuns) {
            for (const Rgba &px : row) put(px);
            continue;
        }
        Rgba prev{};  // a row starts after a transparent entry
        for (size_t i = 0; i < row.size();) {
            size_t n = 1;
            while (i + n < row.size() && row[i + n] == row[i] && n < 65535) ++n;
            if (row[i] == prev) {
                putRun(n);
            } else {
                put(row[i]);
                prev = row[i];
                if (n > 2) {
                    putRun(n - 1);
                } else if (n == 2) {
                    put(row[i]);
                }
            }
            i += n;
        }
    }
    return out;
}

struct Output {
    std::ostringstream header, source;
};

void vEmitIcon16(Output &o, const Art &art) {
    const int w = art.w(), h = art.h();
    std::vector<int> colour, mask;
    std::set<int> used;
    bool bTransparent = false;
    for (const std::string &row : art.rows) {
        for (char c : row) {
            const int n = nibbleOf(c);
            bTransparent |= n < 0;
            if (n >= 0) used.insert(n);
            colour.push_back(n);
            mask.push_back(n < 0 ? 15 : 0);
        }
    }
    const std::string &n = art.name;
    std::string colourRef = "nullptr", maskRef = "nullptr";
    if (art.iconKind == 2 || art.iconKind == 4) {
        int t = 0;
        while (t < 16 && used.count(t)) ++t;
        if (t == 16) vFail(n + " uses all 16 colours: no index is left for transparency");
        for (int &c : colour) if (c < 0) c = t;
        o.source << "const U8 " << n << "_mask[] = {" << t << "};\n";
        maskRef = n + "_mask";
    } else {
        for (int &c : colour) if (c < 0) c = 0;
    }
    switch (art.iconKind) {
        case 0: {
            // Rows padded to whole 32-bit words.
            const int stride = (w + 7) / 8 * 8;
            auto words = [&](const std::vector<int> &nib) {
                std::vector<U32> out(static_cast<size_t>(stride / 8 * h), 0);
                for (int row = 0; row < h; ++row)
                    for (int x = 0; x < w; ++x) {
                        const size_t i = static_cast<size_t>(x + row * stride);
                        out[i / 8] |= U32(nib[static_cast<size_t>(row * w + x)]) << (28 - 4 * (i % 8));
                    }
                return out;
            };
            auto bitmap = [&](const std::string &id, const std::vector<int> &nib) {
                o.source << "const U32 " << id << "_words[] = {" << sWords(words(nib)) << "\n};\n";
                o.source << "const BITMAP " << id << " = {const_cast<U32 *>(" << id << "_words), " << w << ", " << h
                         << ", 0, " << h - 1 << ", " << w - 1 << ", 0, " << w << ", " << h << ", 0, " << h - 1 << ", "
                         << w - 1 << ", 0, " << stride << ", " << h << "};\n";
            };
            bitmap(n + "_colour", colour);
            colourRef = "&" + n + "_colour";
            if (bTransparent) {
                bitmap(n + "_maskbits", mask);
                maskRef = "&" + n + "_maskbits";
            }
            break;
        }
        case 1:
        case 2:
            o.source << "const U8 " << n << "_colour[] = {" << sBytes(packNibbles(colour)) << "\n};\n";
            colourRef = n + "_colour";
            if (art.iconKind == 1 && bTransparent) {
                o.source << "const U8 " << n << "_maskbits[] = {" << sBytes(packNibbles(mask)) << "\n};\n";
                maskRef = n + "_maskbits";
            }
            break;
        case 3:
        case 4:
            // Two spare bytes after each stream: the decoder may look one byte ahead.
            o.source << "const U8 " << n << "_colour[] = {" << sBytes(packRle(packNibbles(colour), n)) << " 0, 0,\n};\n";
            colourRef = n + "_colour";
            if (art.iconKind == 3 && bTransparent) {
                o.source << "const U8 " << n << "_maskbits[] = {" << sBytes(packRle(packNibbles(mask), n)) << " 0, 0,\n};\n";
                maskRef = n + "_maskbits";
            }
            break;
    }
    static const char *const kKinds[] = {"ICON_PADDED_BITMAPS", "ICON_UNPADDED_BUFFERS", "ICON_TRANSPARENT_COLOR",
                                         "ICON_RLE_BUFFERS", "ICON_RLE_TRANSPARENT_COLOR"};
    o.source << "}  // namespace\nconst ICON " << n << " = {" << colourRef << ", " << maskRef << ", " << w << ", " << h
             << ", " << kKinds[art.iconKind] << "};\nnamespace {\n\n";
    o.header << "extern const ICON " << n << ";  // " << w << " x " << h << ", kind " << art.iconKind << "\n";
}

void vEmitImage(Output &o, const Art &art) {
    const int w = art.w(), h = art.h();
    const std::string &n = art.name;
    const bool b16 = art.kind == Kind::Image16 || (art.kind == Kind::IconImage && w >= 60 && h >= 60);
    const bool bRuns = art.kind == Kind::Image16 || art.kind == Kind::Image32 || b16;
    if (b16) {
        o.source << "const U16 " << n << "_data[] = {" << sWords(encode16(art)) << "\n};\n";
    } else {
        o.source << "const U8 " << n << "_data[] = {" << sBytes(encode32(art, bRuns)) << "\n};\n";
    }
    o.source << "}  // namespace\n";
    if (art.kind == Kind::IconImage) {
        o.source << "const ICON " << n << " = {" << n << "_data, nullptr, " << w << ", " << h << ", ICON_PNG_IMAGE32};\n";
        o.header << "extern const ICON " << n << ";  // " << w << " x " << h << ", kind 5 ("
                 << (b16 ? "16-bit run-length" : "plain 32-bit") << ")\n";
    } else {
        const char *type = b16 ? "IMAGE" : "IMAGE32";
        o.source << "const " << type << " " << n << " = {" << n << "_data, nullptr, " << w << ", " << h << ", "
                 << (bRuns ? 1 : 0) << "};\n";
        o.header << "extern const " << type << " " << n << ";  // " << w << " x " << h
                 << (bRuns ? ", run-length" : ", plain array") << "\n";
    }
    o.source << "namespace {\n\n";
}

void vWriteFile(const std::string &path, const std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text) return;  // unchanged: dependants are not rebuilt
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) vFail("cannot write " + path);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) vFail("usage: icon_gen <output directory> <art file>...");
    std::vector<std::string> files(argv + 2, argv + argc);
    std::sort(files.begin(), files.end());
    Output o;
    o.header << "// Generated by tools/icon_gen.cpp from assets/*.txt; do not edit.\n#pragma once\n\n"
             << "#include \"graphics/g_icon.h\"\n\n";
    o.source << "// Generated by tools/icon_gen.cpp from assets/*.txt; do not edit.\n"
             << "#include \"graphics/g_icon_data.h\"\n\nnamespace {\n\n";
    std::set<std::string> names;
    for (const std::string &file : files) {
        for (const Art &art : readArt(file)) {
            s_sWhere = file + ": ";
            if (!names.insert(art.name).second) vFail(art.name + " is defined twice");
            if (art.kind == Kind::Icon16) {
                vEmitIcon16(o, art);
            } else {
                vEmitImage(o, art);
            }
        }
    }
    o.source << "}  // namespace\n";
    vWriteFile(argv[1] + std::string("/g_icon_data.h"), o.header.str());
    vWriteFile(argv[1] + std::string("/g_icon_data.cpp"), o.source.str());
    return 0;
}
