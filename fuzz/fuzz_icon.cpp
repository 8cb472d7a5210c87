// Icon and image decoding with sizes, strides, positions, angles and pictures from the input.
//
// The records carry no data length: the drawing reads as much data as their sizes say. The
// harness therefore gives each record as much storage as its format could ever read for those
// sizes (the input's bytes, then padding that ends every row), and checks that no size,
// position, angle or content makes the drawing read or write anywhere else, overflow, or hang.
//
// Input: 24 bytes of parameters, then the picture data.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_icon.h"

namespace {

constexpr PIXEL DEST_W = 61;
constexpr PIXEL DEST_H = 37;

struct Reader {
    const U8 *p;
    size_t n;
    U8 u8() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    S32 s32() {
        U32 v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | u8();
        return static_cast<S32>(v);
    }
};

// A side of a record: mostly small, sometimes zero or negative.
S32 s32Side(U8 b) { return static_cast<S32>(b % 132) - 4; }

// A coordinate: near the destination, or anywhere at all.
PIXEL pixCoordinate(U8 sel, S32 raw) { return (sel & 0x80) ? raw : static_cast<PIXEL>(raw % 160); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const U8 *data, size_t size) {
    Reader in{data, size};
    const U8 op = in.u8();
    const S32 w = s32Side(in.u8()), h = s32Side(in.u8());
    const U8 sel = in.u8();
    const POINT at{pixCoordinate(sel, in.s32()), pixCoordinate(static_cast<U8>(sel << 1), in.s32())};
    float angle;
    const S32 rawAngle = in.s32();
    std::memcpy(&angle, &rawAngle, sizeof angle);
    const U32 stride = in.u8();
    const U8 clip = in.u8();
    const POINT centre{pixCoordinate(static_cast<U8>(sel << 2), in.s32() % 300), static_cast<PIXEL>(static_cast<S8>(in.u8()))};
    const U8 kind = in.u8() % 8;
    const std::vector<U8> picture(in.p, in.p + in.n);

    // The destination, with a clip rectangle inside it.
    std::vector<U32> pixels(((DEST_W + 1) / 2) * ((DEST_H + 1) & ~1));
    BITMAP dest;
    std::memset(&dest, 0, sizeof dest);
    G_BUFFERS_pCreateBitmap(DEST_W, DEST_H, &dest, pixels.data());
    dest.s32ClipLeft = clip % 16;
    dest.s32ClipBottom = (clip >> 4) % 8;
    dest.s32ClipRight = DEST_W - 1 - (clip >> 2) % 16;
    dest.s32ClipTop = DEST_H - 1 - (clip >> 5);

    const U64 pixelsOfRecord = (w > 0 && h > 0) ? static_cast<U64>(w) * static_cast<U64>(h) : 0;
    // The picture first, then padding: zeros are one pixel (or one nibble) each, so every row
    // ends within the padding.
    auto storage = [&](size_t bytes) {
        std::vector<U8> s(picture);
        s.resize(s.size() + bytes + 16, 0);
        return s;
    };

    switch (op % 4) {
        case 0: {  // 16-colour icons: every kind, plain and turned
            const U32 rows = static_cast<U32>(std::max(h, 0));
            // Kind 0 reads word (x + row x stride) / 8; the run-length kinds at most four
            // nibbles per pixel; the others one.
            const size_t words = (static_cast<U64>(std::max(w, 0)) + static_cast<U64>(rows) * stride) / 8 + 1;
            std::vector<U8> colour = storage(2 * pixelsOfRecord + 4 * words + 8);
            std::vector<U8> mask = storage(2 * pixelsOfRecord + 4 * words + 8);
            std::vector<U32> colourWords((colour.size() + 3) / 4), maskWords((mask.size() + 3) / 4);
            std::memcpy(colourWords.data(), colour.data(), colour.size());
            std::memcpy(maskWords.data(), mask.data(), mask.size());
            BITMAP colourBitmap{}, maskBitmap{};
            colourBitmap.pBuffer = colourWords.data();
            colourBitmap.__u32PixelWidthOfBuffer = stride;
            maskBitmap.pBuffer = maskWords.data();
            maskBitmap.__u32PixelWidthOfBuffer = stride;
            const bool bMask = sel & 1;
            ICON icon{};
            icon.nWidth = w;
            icon.nHeight = h;
            icon.eCompression = static_cast<ICON_COMPRESSION>(kind < 5 ? kind : 7);
            if (kind == 0) {
                icon.pBitmap = &colourBitmap;
                icon.pMask = bMask ? &maskBitmap : nullptr;
            } else {
                icon.pBitmap = colour.data();
                icon.pMask = bMask ? mask.data() : nullptr;
            }
            G_ICON_vPut(&dest, &icon, &at);
            G_ICON_vPutRotated(&dest, &icon, &at, static_cast<G_ICON_ROTATION>(sel % 4));
            G_ICON_vPutRotatedAngle(&dest, &icon, &at, &centre, static_cast<double>(angle));
            break;
        }
        case 1: {  // 16-bit run-length images and kind-5 icons of 60 x 60 and more
            std::vector<U8> bytes = storage(2 * pixelsOfRecord + 8);
            std::vector<U16> words((bytes.size() + 1) / 2);
            std::memcpy(words.data(), bytes.data(), bytes.size());
            const IMAGE image{words.data(), nullptr, w, h, 1};
            G_IMAGE_vPut(&dest, &image, &at);
            G_IMAGE_PART_vPutNew(&dest, &image, &at, angle, static_cast<float>(sel) / 100.0f);
            G_IMAGE_PART_vPut(&dest, &image, &at, static_cast<float>(clip) / 100.0f, angle);
            const ICON icon{words.data(), nullptr, w, h, ICON_PNG_IMAGE32};
            if (w >= 60 && h >= 60) {
                G_ICON_vPut(&dest, &icon, &at);
                G_ICON_vPutRotatedAngle(&dest, &icon, &at, &centre, static_cast<double>(angle));
            }
            break;
        }
        case 2:
        case 3: {  // 32-bit images: run-length forms and the plain array of the rotated ones
            std::vector<U8> bytes = storage(4 * pixelsOfRecord + 8);
            const IMAGE32 image{bytes.data(), nullptr, w, h, 1};
            const ICON icon{bytes.data(), nullptr, w, h, ICON_PNG_IMAGE32};
            if (op % 4 == 2) {
                G_IMAGE32_vPut(&dest, &image, &at);
                G_IMAGE32_PART_vPutNew(&dest, &image, &at, static_cast<float>(sel) / 100.0f, angle);
                G_IMAGE32_PART_vPut(&dest, &image, &at, &centre, static_cast<U32>(rawAngle));
                G_IMAGE32_vPutCondition(&dest, &image, &at, static_cast<U32>(clip), angle,
                                        angle + static_cast<float>(sel), centre, (sel & 1) ? 1 : -1);
                if (w < 60 || h < 60) G_ICON_vPut(&dest, &icon, &at);
            } else {
                G_IMAGE32_vPutRotated(&dest, &image, &at, &centre, static_cast<double>(angle));
                if (w < 60 || h < 60) G_ICON_vPutRotatedAngle(&dest, &icon, &at, &centre, static_cast<double>(angle));
            }
            break;
        }
    }
    return 0;
}
