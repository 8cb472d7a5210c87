// Icons: the five 16-colour kinds decode the same picture, the quarter turns, the angle form,
// the palette, and the generated icons and images against their pixel art under assets/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/u_rle.h"
#include "graphics/g_icon.h"
#include "graphics/g_icon_data.h"
#include "graphics_test_util.h"

namespace {

constexpr COLOR BG = 0x39E7;
constexpr COLOR PALETTE[16] = {0x0000, 0x424A, 0x8C94, 0xB5B4, 0xFFFF, 0xF800, 0xFC80, 0xFEC0,
                               0xFFEA, 0x0360, 0x07E0, 0x000A, 0x2254, 0x037F, 0x6C9F, 0x8EDF};

// One picture in every 16-colour kind. Rows top first; '.' is transparent.
const std::vector<std::string> ART = {
    "111111..3",
    "2222....3",
    "333333333",
    "44.44.444",
};

int nibble(char c) { return c == '.' ? -1 : (c <= '9' ? c - '0' : c - 'A' + 10); }

std::vector<U8> packNibbles(const std::vector<int> &n) {
    std::vector<U8> out((n.size() + 1) / 2, 0);
    for (size_t i = 0; i < n.size(); ++i) out[i / 2] |= static_cast<U8>((n[i] & 15) << (i % 2 ? 0 : 4));
    return out;
}

std::vector<U8> packRle(const std::vector<U8> &plain) {
    std::vector<U8> out(plain.size() + 2, 0);
    const int n = U_RLE_NIBBLE_nCompress(plain.data(), out.data(), static_cast<int>(plain.size()));
    EXPECT_GT(n, 0);
    out.resize(static_cast<size_t>(n) + 2);
    return out;
}

// The records of one picture in the five kinds, with the storage they point to.
struct Kinds {
    std::vector<int> colour, mask, colourT;  // colourT: transparent pixels hold index 15
    std::vector<U32> words0, mask0;
    BITMAP bmp0{}, bmpMask0{};
    std::vector<U8> stream, streamMask, streamT, rle, rleMask, rleT;
    const U8 transparent[1] = {15};
    ICON icons[5];

    explicit Kinds(const std::vector<std::string> &art) {
        const int w = static_cast<int>(art[0].size()), h = static_cast<int>(art.size());
        for (const std::string &row : art)
            for (char c : row) {
                colour.push_back(std::max(nibble(c), 0));
                mask.push_back(nibble(c) < 0 ? 15 : 0);
                colourT.push_back(nibble(c) < 0 ? 15 : nibble(c));
            }
        const int stride = 16;  // padded rows: two words
        auto words = [&](const std::vector<int> &n) {
            std::vector<U32> out(static_cast<size_t>(stride / 8 * h), 0);
            for (int r = 0; r < h; ++r)
                for (int x = 0; x < w; ++x) {
                    const int i = x + r * stride;
                    out[i / 8] |= static_cast<U32>(n[r * w + x]) << (28 - 4 * (i % 8));
                }
            return out;
        };
        words0 = words(colour);
        mask0 = words(mask);
        for (auto [b, v] : {std::pair{&bmp0, &words0}, std::pair{&bmpMask0, &mask0}}) {
            b->pBuffer = v->data();
            b->pixels_wide = w;
            b->pixels_high = h;
            b->__u32PixelWidthOfBuffer = stride;
            b->__u32PixelHeightOfBuffer = h;
        }
        stream = packNibbles(colour);
        streamMask = packNibbles(mask);
        streamT = packNibbles(colourT);
        rle = packRle(stream);
        rleMask = packRle(streamMask);
        rleT = packRle(streamT);
        icons[0] = {&bmp0, &bmpMask0, w, h, ICON_PADDED_BITMAPS};
        icons[1] = {stream.data(), streamMask.data(), w, h, ICON_UNPADDED_BUFFERS};
        icons[2] = {streamT.data(), transparent, w, h, ICON_TRANSPARENT_COLOR};
        icons[3] = {rle.data(), rleMask.data(), w, h, ICON_RLE_BUFFERS};
        icons[4] = {rleT.data(), transparent, w, h, ICON_RLE_TRANSPARENT_COLOR};
    }
};

// What an icon drawn at rotation 0 should leave: art pixel (x, row) at (ax + x, ay + h - 1 - row).
std::map<std::pair<PIXEL, PIXEL>, COLOR> expected(const std::vector<std::string> &art, PIXEL ax, PIXEL ay,
                                                  const COLOR *palette) {
    std::map<std::pair<PIXEL, PIXEL>, COLOR> m;
    const PIXEL h = static_cast<PIXEL>(art.size());
    for (PIXEL row = 0; row < h; ++row)
        for (PIXEL x = 0; x < static_cast<PIXEL>(art[row].size()); ++x)
            if (nibble(art[row][x]) >= 0) m[{ax + x, ay + h - 1 - row}] = palette[nibble(art[row][x])];
    return m;
}

std::map<std::pair<PIXEL, PIXEL>, COLOR> drawn(const Canvas &c, COLOR bg = BG) {
    std::map<std::pair<PIXEL, PIXEL>, COLOR> m;
    for (const auto &p : c.inked(bg)) m[p] = c.at(p.first, p.second);
    return m;
}

TEST(Icons, EveryKindDecodesTheSamePicture) {
    G_ICON_vSetIconPalette(nullptr);
    const Kinds k(ART);
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        Canvas c(30, 20, BG);
        const POINT at{4, 6};
        G_ICON_vPut(&c.bmp, &k.icons[kind], &at);
        EXPECT_EQ(drawn(c), expected(ART, 4, 6, PALETTE));
    }
    EXPECT_EQ(G_ICON_u32GetWidth(&k.icons[3]), 9u);
    EXPECT_EQ(G_ICON_u32GetHeight(&k.icons[3]), 4u);
    EXPECT_EQ(G_ICON_u32GetWidth(nullptr), 0u);
    EXPECT_EQ(G_ICON_u32GetHeight(nullptr), 0u);
}

TEST(Icons, WhatDrawsNothing) {
    const Kinds k(ART);
    ICON noMask2 = k.icons[2], noMask4 = k.icons[4], badKind = k.icons[1], empty = k.icons[1];
    noMask2.pMask = nullptr;
    noMask4.pMask = nullptr;
    badKind.eCompression = static_cast<ICON_COMPRESSION>(6);
    empty.nWidth = -3;
    Canvas c(30, 20, BG);
    const POINT at{4, 6};
    for (const ICON *p : std::initializer_list<const ICON *>{&noMask2, &noMask4, &badKind, &empty, nullptr})
        G_ICON_vPut(&c.bmp, p, &at);
    EXPECT_TRUE(c.inked(BG).empty());
}

// Icon pixel (x, y) (y up from the icon's bottom) at rotation 0: (ax + x, ay + y); 90:
// (ax + y, ay - x); 180: (ax - x, ay - y); 270: (ax - y, ay + x).
TEST(Icons, QuarterTurnsAboutTheAnchor) {
    G_ICON_vSetIconPalette(nullptr);
    const Kinds k(ART);
    const POINT a{20, 20};
    const auto upright = expected(ART, 0, 0, PALETTE);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        std::map<std::pair<PIXEL, PIXEL>, COLOR> want;
        for (const auto &[p, colour] : upright) {
            const auto [x, y] = p;
            const std::pair<PIXEL, PIXEL> q[4] = {{a.x + x, a.y + y}, {a.x + y, a.y - x}, {a.x - x, a.y - y}, {a.x - y, a.y + x}};
            want[q[r]] = colour;
        }
        for (int kind = 0; kind < 5; ++kind) {
            Canvas c(40, 40, BG);
            G_ICON_vPutRotated(&c.bmp, &k.icons[kind], &a, static_cast<G_ICON_ROTATION>(r));
            EXPECT_EQ(drawn(c), want) << "kind " << kind;
        }
    }
}

// The angle form takes the nearest quarter turn: 0.8 rad (46 degrees) is a quarter turn,
// 0.7 rad (40 degrees) none.
TEST(Icons, AngleFormRoundsToQuarterTurns) {
    const Kinds k(ART);
    const POINT a{20, 20}, centre{0, 0};
    const struct {
        double angle;
        G_ICON_ROTATION rotation;
    } cases[] = {{0.8, G_ICON_ROTATE_90}, {0.7, G_ICON_ROTATE_0}, {2.4, G_ICON_ROTATE_180},
                 {4.0, G_ICON_ROTATE_270}, {-0.8, G_ICON_ROTATE_0}, {7.0, G_ICON_ROTATE_0},
                 {NAN, G_ICON_ROTATE_0}, {1e300, G_ICON_ROTATE_0}};
    for (const auto &tc : cases) {
        Canvas byAngle(40, 40, BG), byTurn(40, 40, BG);
        G_ICON_vPutRotatedAngle(&byAngle.bmp, &k.icons[1], &a, &centre, tc.angle);
        G_ICON_vPutRotated(&byTurn.bmp, &k.icons[1], &a, tc.rotation);
        EXPECT_EQ(byAngle.words, byTurn.words) << tc.angle;
    }
}

// The palette is kept by address: a later change of its entries recolours the next drawing.
TEST(Icons, PaletteIsKeptByAddress) {
    COLOR table[16];
    std::copy(std::begin(PALETTE), std::end(PALETTE), table);
    G_ICON_vSetIconPalette(table);
    const Kinds k(ART);
    const POINT at{0, 0};
    table[3] = 0x1234;
    Canvas c(20, 10, BG);
    G_ICON_vPut(&c.bmp, &k.icons[3], &at);
    COLOR want[16];
    std::copy(std::begin(table), std::end(table), want);
    EXPECT_EQ(drawn(c), expected(ART, 0, 0, want));
    G_ICON_vSetIconPalette(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The generated records against the pixel art they come from.

struct ArtEntry {
    std::string kind, name, extra;
    std::map<char, std::string> colours;
    std::vector<std::string> rows;
};

std::vector<ArtEntry> readArt(const std::string &path) {
    std::ifstream in(path);
    std::vector<ArtEntry> out;
    std::string line;
    enum { Outside, Colours, Pixels } mode = Outside;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string w0;
        if (!(words >> w0) || w0[0] == '#') continue;
        if (mode == Outside) {
            ArtEntry e;
            e.kind = w0;
            words >> e.name >> e.extra;
            std::string plain;
            words >> plain;
            if (!plain.empty()) e.extra += " " + plain;
            mode = (w0 == "image" || e.extra == "5") ? Colours : Pixels;
            out.push_back(e);
        } else if (w0 == "end") {
            mode = Outside;
        } else if (mode == Colours) {
            if (w0 == "pixels") {
                mode = Pixels;
            } else if (w0 != "colors") {
                std::string hex;
                words >> hex;
                out.back().colours[w0[0]] = hex;
            }
        } else {
            out.back().rows.push_back(w0);
        }
    }
    return out;
}

const std::filesystem::path s_assets = std::filesystem::path(__FILE__).parent_path() / "../../assets";

const ICON *iconNamed(const std::string &name) {
    static const std::map<std::string, const ICON *> icons = {
        {"active_side_lt_icon", &active_side_lt_icon}, {"active_side_rt_icon", &active_side_rt_icon},
        {"Alarm_icon", &Alarm_icon},                   {"Setup_icon", &Setup_icon},
        {"Zoom_in_icon", &Zoom_in_icon},               {"confirm_icon", &confirm_icon},
        {"gauge_needle_icon", &gauge_needle_icon},     {"recording_thumbnail_icon", &recording_thumbnail_icon},
    };
    auto it = icons.find(name);
    return it == icons.end() ? nullptr : it->second;
}

TEST(GeneratedIcons, SixteenColourIconsShowTheirPixelArt) {
    G_ICON_vSetIconPalette(nullptr);
    const std::vector<ArtEntry> art = readArt((s_assets / "icons.txt").string());
    ASSERT_GE(art.size(), 5u);
    std::set<std::string> kinds;
    for (const ArtEntry &e : art) {
        SCOPED_TRACE(e.name);
        const ICON *pIcon = iconNamed(e.name);
        ASSERT_NE(pIcon, nullptr);
        EXPECT_EQ(std::to_string(pIcon->eCompression), e.extra);
        kinds.insert(e.extra);
        Canvas c(40, 40, BG);
        const POINT at{3, 5};
        G_ICON_vPut(&c.bmp, pIcon, &at);
        EXPECT_EQ(drawn(c), expected(e.rows, 3, 5, PALETTE));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"0", "1", "2", "3", "4"}));
}

// An art colour as drawn over the background: RGBA with the blend of the given operation.
COLOR artColour(const std::string &hex, COLOR bg, bool divide) {
    const unsigned long v = std::stoul(hex, nullptr, 16);
    const U32 r = hex.size() == 8 ? (v >> 24) & 255 : (v >> 16) & 255;
    const U32 g = hex.size() == 8 ? (v >> 16) & 255 : (v >> 8) & 255;
    const U32 b = hex.size() == 8 ? (v >> 8) & 255 : v & 255;
    const U32 a = hex.size() == 8 ? v & 255 : 255;
    const U32 c5[3] = {r >> 3, g >> 2, b >> 3};
    if (a == 255) {
        const COLOR c = static_cast<COLOR>((c5[0] << 11) | (c5[1] << 5) | c5[2]);
        return c == 0xFFFF ? 0xFFDF : c;
    }
    if (a == 0) return bg;
    const U32 o[3] = {static_cast<U32>(bg >> 11) & 31, static_cast<U32>(bg >> 5) & 63, static_cast<U32>(bg) & 31};
    U32 out[3];
    for (int i = 0; i < 3; ++i) out[i] = divide ? (a * c5[i] + (255 - a) * o[i]) / 255 : (a * c5[i] + (255 - a) * o[i]) >> 8;
    return static_cast<COLOR>((out[0] << 11) | (out[1] << 5) | out[2]);
}

TEST(GeneratedIcons, ImagesShowTheirPixelArt) {
    const std::vector<ArtEntry> art = readArt((s_assets / "pictures.txt").string());
    const std::map<std::string, std::function<void(BITMAP *, const POINT *)>> draw = {
        {"gauge_face_image", [](BITMAP *b, const POINT *p) { G_IMAGE_vPut(b, &gauge_face_image, p); }},
        {"gauge_arc_image32", [](BITMAP *b, const POINT *p) { G_IMAGE32_vPut(b, &gauge_arc_image32, p); }},
        {"gauge_pointer_image32", [](BITMAP *b, const POINT *p) { G_IMAGE32_vPut(b, &gauge_pointer_image32, p); }},
        {"gauge_needle_icon", [](BITMAP *b, const POINT *p) { G_ICON_vPut(b, &gauge_needle_icon, p); }},
        {"recording_thumbnail_icon", [](BITMAP *b, const POINT *p) { G_ICON_vPut(b, &recording_thumbnail_icon, p); }},
    };
    ASSERT_EQ(art.size(), draw.size());
    for (const ArtEntry &e : art) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(draw.count(e.name));
        Canvas c(100, 100, BG);
        const POINT at{2, 3};
        draw.at(e.name)(&c.bmp, &at);
        // Kind-5 records below 60 x 60 go through the / 255 blend, plain images through >> 8.
        const bool divide = e.name == "gauge_needle_icon";
        const PIXEL h = static_cast<PIXEL>(e.rows.size());
        for (PIXEL row = 0; row < h; ++row)
            for (PIXEL x = 0; x < static_cast<PIXEL>(e.rows[row].size()); ++x) {
                const char ch = e.rows[row][x];
                const std::string hex = ch == '.' && !e.colours.count('.') ? "00000000" : e.colours.at(ch);
                ASSERT_EQ(c.at(2 + x, 3 + h - 1 - row), artColour(hex, BG, divide)) << x << "," << row;
            }
    }
}

// A kind-5 record turns through the 32-bit rotation when it is below 60 pixels on a side; one
// of 60 x 60 or more holds a 16-bit image, which does not turn (read as 32-bit entries it would
// run past its data).
TEST(GeneratedIcons, OnlySmallImageIconsTurn) {
    const POINT a{50, 50}, centre{4, 20};
    Canvas needle(100, 100, BG), thumbnail(100, 100, BG), turned(100, 100, BG);
    G_ICON_vPutRotatedAngle(&needle.bmp, &gauge_needle_icon, &a, &centre, 0.3);
    G_IMAGE32_vPutRotatedOld(&turned.bmp, &gauge_needle_icon, &a, &centre, 0.3);
    EXPECT_FALSE(needle.inked(BG).empty());
    EXPECT_EQ(needle.words, turned.words);
    G_ICON_vPutRotatedAngle(&thumbnail.bmp, &recording_thumbnail_icon, &a, &centre, 0.3);
    G_ICON_vPutRotated(&thumbnail.bmp, &recording_thumbnail_icon, &a, G_ICON_ROTATE_90);
    EXPECT_TRUE(thumbnail.inked(BG).empty());
}

}  // namespace
