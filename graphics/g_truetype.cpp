// TrueType text through FreeType: the built-in face from memory, FreeType's cache manager with
// a character-map cache and a small-bitmap cache, and a list of coverage bitmaps per
// (character, height) drawn so far.
#include "graphics/g_truetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "core/h_memory.h"
#include "graphics/g_image32.h"
#include "graphics/g_pixel.h"

namespace {

// One glyph of the glyph list: a (character, height) pair and a copy of its coverage bitmap
// (rows top first, pitch bytes apart), in the same pool block after the entry.
struct ST {
    char ch;
    U32 height;
    int top;
    ST *pNext;
    ST *pPrev;
    int rows;
    int width;
    int pitch;
    U8 *buffer;
};

// The face as the caches know it.
struct FACE_DESCRIPTOR {
    const char *pcPath;  // none: the face lives in memory
    int nFaceIndex;
    int nCharMapIndex;
    int nNumGlyphs;
};

struct TRUETYPE_STATE {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FTC_Manager manager = nullptr;
    FTC_SBitCache sbitCache = nullptr;
    FTC_CMapCache cmapCache = nullptr;
    FACE_DESCRIPTOR faceId{};
    FTC_ImageTypeRec imageType{};
    FT_Error lastError = 0;
    ST listHead{};
    BOOLEAN bReady = FALSE;
};

TRUETYPE_STATE s_tt;
// Drawing runs on the view task while other tasks empty the glyph list or change the map.
std::mutex s_mutex;

constexpr U32 WORK_BUFFER_BYTES = 384000;  // 800 x 480 bytes
constexpr size_t GLYPH_KEEP_BYTES = 16384;  // largest glyph entry kept in the list
constexpr int PLANE_WIDTH = 800;
constexpr int PLANE_HEIGHT = 480;

// A glyph's coverage bitmap as drawn.
struct GLYPH_VIEW {
    int top = 0, rows = 0, width = 0, pitch = 0;
    const U8 *buffer = nullptr;
};

FT_Error face_requester(FTC_FaceID, FT_Library, FT_Pointer, FT_Face *aface) {
    *aface = s_tt.face;  // the one face, opened once
    return 0;
}

void vListInit() {
    s_tt.listHead.pNext = &s_tt.listHead;
    s_tt.listHead.pPrev = &s_tt.listHead;
}

void vSetSize(U32 u32Height) {
    const U32 u32Pixels = u32Height * 60 / 44;
    s_tt.imageType.width = u32Pixels;
    s_tt.imageType.height = u32Pixels;
}

U32 u32Advance(const GLYPH_VIEW &g, U32 u32Height) { return static_cast<U32>(g.width) + u32Height / 64 + 1; }

// A glyph too large for the small-bitmap cache (above 127 pixels in some direction) is
// rendered straight into the face's glyph slot at the current size.
bool bRenderLarge(FT_UInt uGlyph, GLYPH_VIEW &g) {
    FTC_ScalerRec scaler{};
    scaler.face_id = &s_tt.faceId;
    scaler.width = s_tt.imageType.width;
    scaler.height = s_tt.imageType.height;
    scaler.pixel = 1;
    FT_Size size = nullptr;
    s_tt.lastError = FTC_Manager_LookupSize(s_tt.manager, &scaler, &size);
    if (s_tt.lastError != 0) return false;
    s_tt.lastError = FT_Load_Glyph(size->face, uGlyph, FT_LOAD_RENDER);
    if (s_tt.lastError != 0) return false;
    const FT_GlyphSlot slot = size->face->glyph;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || slot->bitmap.pitch < 0) return false;
    g.top = slot->bitmap_top;
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.width = static_cast<int>(slot->bitmap.width);
    g.pitch = slot->bitmap.pitch;
    g.buffer = slot->bitmap.buffer;
    return true;
}

// The glyph of a character at a text height: from the glyph list, else from FreeType's caches
// (and then added to the list). The view stays valid until the next FreeType call. FALSE when
// FreeType fails for it (the character is skipped).
bool bLookupGlyph(char ch, U32 u32Height, GLYPH_VIEW &g) {
    for (ST *p = s_tt.listHead.pNext; p != &s_tt.listHead; p = p->pNext) {
        if (p->ch == ch && p->height == u32Height) {
            g = {p->top, p->rows, p->width, p->pitch, p->buffer};
            return true;
        }
    }
    vSetSize(u32Height);
    const FT_UInt uGlyph = FTC_CMapCache_Lookup(s_tt.cmapCache, &s_tt.faceId, s_tt.faceId.nCharMapIndex,
                                                static_cast<U8>(ch));
    FTC_SBit sbit = nullptr;
    s_tt.lastError = FTC_SBitCache_Lookup(s_tt.sbitCache, &s_tt.imageType, uGlyph, &sbit, nullptr);
    if (s_tt.lastError != 0 || sbit == nullptr) return false;
    if (sbit->buffer == nullptr && sbit->width == 255) {
        if (!bRenderLarge(uGlyph, g)) return false;
    } else {
        g = {sbit->top, sbit->height, sbit->width, sbit->pitch, sbit->buffer};
        if (g.buffer == nullptr || g.pitch < 0) g.rows = g.width = g.pitch = 0;  // an empty glyph
    }
    const size_t sizBitmap = static_cast<size_t>(g.rows) * static_cast<size_t>(g.pitch);
    const size_t sizEntry = (sizeof(ST) + 15) & ~size_t{15};
    // The list only grows: glyphs of very large text are drawn without being kept, so that it
    // never holds the allocator's big blocks (screen-sized bitmaps wait for those).
    if (sizEntry + sizBitmap > GLYPH_KEEP_BYTES) return true;
    void *pvBlock = H_MEMORY_pvMallocNoWait(static_cast<U32>(sizEntry + sizBitmap));
    if (pvBlock == nullptr) return true;  // drawn from FreeType's bitmap, not kept
    ST *pEntry = new (pvBlock) ST{};
    pEntry->ch = ch;
    pEntry->height = u32Height;
    pEntry->top = g.top;
    pEntry->rows = g.rows;
    pEntry->width = g.width;
    pEntry->pitch = g.pitch;
    pEntry->buffer = sizBitmap ? static_cast<U8 *>(pvBlock) + sizEntry : nullptr;
    if (sizBitmap) std::memcpy(pEntry->buffer, g.buffer, sizBitmap);
    pEntry->pNext = s_tt.listHead.pNext;
    pEntry->pPrev = &s_tt.listHead;
    s_tt.listHead.pNext->pPrev = pEntry;
    s_tt.listHead.pNext = pEntry;
    g.buffer = pEntry->buffer;
    return true;
}

U32 u32Channel(U32 a, U32 text, U32 back) { return (a * text + (255 - a) * back) / 255; }

// (a x c + (255 - a) x o) / 255 per 5-6-5 channel.
COLOR colorMix(COLOR c, COLOR o, U32 a) {
    const U32 r = u32Channel(a, (c >> 11) & 0x1F, (o >> 11) & 0x1F);
    const U32 gr = u32Channel(a, (c >> 5) & 0x3F, (o >> 5) & 0x3F);
    const U32 b = u32Channel(a, c & 0x1F, o & 0x1F);
    return static_cast<COLOR>((r << 11) | (gr << 5) | b);
}

// Writes a glyph's coverage with its top row at y = yTop and its left column at x, clipped.
void vDrawGlyph(BITMAP *pBmp, const G_CLIP_BOX &box, const GLYPH_VIEW &g, S64 x, S64 yTop, COLOR color) {
    for (int r = 0; r < g.rows; ++r) {
        const S64 y = yTop - r;
        if (y < box.s32Bottom || y > box.s32Top) continue;
        const U8 *pu8Row = g.buffer + static_cast<size_t>(r) * static_cast<size_t>(g.pitch);
        for (int c = 0; c < g.width; ++c) {
            const U32 a = pu8Row[c];
            if (a < 48 || !G_IMAGE32_bInClipBox(box, x + c, y)) continue;
            U16 *pPixel = G_IMAGE32_pu16PixelAt(pBmp, static_cast<PIXEL>(x + c), static_cast<PIXEL>(y));
            *pPixel = a > 208 ? color : colorMix(color, *pPixel, a);
        }
    }
}

void vPutLocked(BITMAP *pBmp, const char *pText, const POINT *pAnchor, COLOR colorText, U32 u32Height) {
    if (!s_tt.bReady || pBmp == nullptr || pText == nullptr || pAnchor == nullptr) return;
    const G_CLIP_BOX box = G_IMAGE32_sClipBox(pBmp);
    S64 s64Pen = pAnchor->x;
    for (const char *pc = pText; *pc != '\0'; ++pc) {
        if (*pc == ' ') {
            s64Pen += u32Height / 2;
            continue;
        }
        GLYPH_VIEW g;
        if (!bLookupGlyph(*pc, u32Height, g)) continue;
        // The bottom row lies at anchor.y + top - rows, so the top row at anchor.y + top - 1.
        vDrawGlyph(pBmp, box, g, s64Pen, static_cast<S64>(pAnchor->y) + g.top - 1, colorText);
        s64Pen += u32Advance(g, u32Height);
    }
}

U32 u32WidthLocked(const char *pText, U32 u32Height) {
    if (!s_tt.bReady || pText == nullptr) return 0;
    U32 u32Width = 0;
    for (const char *pc = pText; *pc != '\0'; ++pc) {
        if (*pc == ' ') {
            u32Width += u32Height / 2;
            continue;
        }
        GLYPH_VIEW g;
        if (bLookupGlyph(*pc, u32Height, g)) u32Width += u32Advance(g, u32Height);
    }
    return u32Width;
}

bool bIsDigit(char c) { return c >= '0' && c <= '9'; }

void vRemoveListLocked() {
    ST *p = s_tt.listHead.pNext;
    while (p != nullptr && p != &s_tt.listHead) {
        ST *pNext = p->pNext;
        H_MEMORY_vFree(p);
        p = pNext;
    }
    vListInit();
}

void vReleaseAll() {
    // The manager releases the face if it has taken it; the library releases whatever is left.
    if (s_tt.manager != nullptr) FTC_Manager_Done(s_tt.manager);
    if (s_tt.library != nullptr) FT_Done_FreeType(s_tt.library);
    s_tt.manager = nullptr;
    s_tt.face = nullptr;
    s_tt.library = nullptr;
    s_tt.sbitCache = nullptr;
    s_tt.cmapCache = nullptr;
}

}  // namespace

BOOLEAN G_TRUETYPE_bInit(void) {
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (s_tt.bReady) return TRUE;
    vListInit();
    s_tt.lastError = FT_Init_FreeType(&s_tt.library);
    if (s_tt.lastError == 0)
        s_tt.lastError = FT_New_Memory_Face(s_tt.library, truetype_font_def.pu8TTFdata,
                                            static_cast<FT_Long>(truetype_font_def.u32MaxWidth), 0, &s_tt.face);
    if (s_tt.lastError == 0)
        s_tt.lastError = FTC_Manager_New(s_tt.library, 1, 0, 1024, face_requester, nullptr, &s_tt.manager);
    if (s_tt.lastError == 0) s_tt.lastError = FTC_SBitCache_New(s_tt.manager, &s_tt.sbitCache);
    if (s_tt.lastError == 0) s_tt.lastError = FTC_CMapCache_New(s_tt.manager, &s_tt.cmapCache);
    if (s_tt.lastError != 0) {
        vReleaseAll();
        return FALSE;
    }
    s_tt.faceId.pcPath = nullptr;
    s_tt.faceId.nFaceIndex = 0;
    s_tt.faceId.nCharMapIndex = FT_Get_Charmap_Index(s_tt.face->charmap);
    s_tt.faceId.nNumGlyphs = static_cast<int>(s_tt.face->num_glyphs);
    s_tt.imageType.face_id = &s_tt.faceId;
    s_tt.imageType.width = 15;
    s_tt.imageType.height = 15;
    s_tt.imageType.flags = FT_LOAD_RENDER;
    s_tt.bReady = TRUE;
    return TRUE;
}

void G_TRUETYPE_vPut(BITMAP *pBmp, const char *pText, const POINT *pAnchor, COLOR colorText, U32 u32Height,
                     U32 u32FontStyle) {
    (void)u32FontStyle;
    const std::lock_guard<std::mutex> lock(s_mutex);
    vPutLocked(pBmp, pText, pAnchor, colorText, u32Height);
}

U32 G_TRUETYPE_u32GetWidth(const char *pText, U32 u32Height, U32 u32FontStyle) {
    (void)u32FontStyle;
    const std::lock_guard<std::mutex> lock(s_mutex);
    return u32WidthLocked(pText, u32Height);
}

void G_TRUETYPE_vPutNumWidthFixed(BITMAP *pBmp, const char *pText, const POINT *pAnchor, COLOR colorText,
                                  U32 u32Height, U32 u32FontStyle) {
    (void)u32FontStyle;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_tt.bReady || pText == nullptr || pAnchor == nullptr) return;
    const U32 u32ZeroWidth = u32WidthLocked("0", u32Height);
    POINT ptPen = *pAnchor;
    for (const char *pc = pText; *pc != '\0'; ++pc) {
        const char acOne[2] = {*pc, '\0'};
        vPutLocked(pBmp, acOne, &ptPen, colorText, u32Height);
        const U32 u32Step = bIsDigit(*pc) ? u32ZeroWidth : u32WidthLocked(acOne, u32Height);
        ptPen.x = static_cast<PIXEL>(ptPen.x + static_cast<S64>(u32Step));
    }
}

U32 G_TRUETYPE_u32GetWidthNumWidthFixed(const char *pText, U32 u32Height, U32 u32FontStyle) {
    (void)u32FontStyle;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_tt.bReady || pText == nullptr) return 0;
    const U32 u32ZeroWidth = u32WidthLocked("0", u32Height);
    U32 u32Width = 0;
    for (const char *pc = pText; *pc != '\0'; ++pc) {
        const char acOne[2] = {*pc, '\0'};
        u32Width += bIsDigit(*pc) ? u32ZeroWidth : u32WidthLocked(acOne, u32Height);
    }
    return u32Width;
}

void G_TRUETYPE_vPutRotated(BITMAP *pBmp, const char *pText, const POINT *pptAnchor, const POINT *pptRotateCenter,
                            double dRotateAngle, COLOR colorText, U32 u32Height, U32 u32FontStyle) {
    (void)u32FontStyle;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_tt.bReady || pBmp == nullptr || pText == nullptr || pptAnchor == nullptr || pptRotateCenter == nullptr)
        return;
    // The image: (width + 32) x (height + 34) entries of 4 bytes, cut to the work buffer.
    const U64 u64Rows = static_cast<U64>(u32Height) + 34;
    const U64 u64MaxColumns = WORK_BUFFER_BYTES / (4 * u64Rows);
    const U64 u64Columns = std::min<U64>(static_cast<U64>(u32WidthLocked(pText, u32Height)) + 32, u64MaxColumns);
    if (u64Columns == 0) return;
    U8 *pu8Image = static_cast<U8 *>(H_MEMORY_pvMallocNoWait(WORK_BUFFER_BYTES));
    if (pu8Image == nullptr) return;
    std::memset(pu8Image, 0, WORK_BUFFER_BYTES);
    const S64 s64Columns = static_cast<S64>(u64Columns), s64Rows = static_cast<S64>(u64Rows);
    const U32 r8 = ((colorText >> 11) & 0x1F) << 3, g8 = ((colorText >> 5) & 0x3F) << 2, b8 = (colorText & 0x1F) << 3;
    S64 s64Pen = 0;
    for (const char *pc = pText; *pc != '\0'; ++pc) {
        if (*pc == ' ') {
            s64Pen += u32Height / 2;
            continue;
        }
        GLYPH_VIEW g;
        if (!bLookupGlyph(*pc, u32Height, g)) continue;
        for (int r = 0; r < g.rows; ++r) {
            const S64 y = 32 + g.top - 1 - r;  // image rows counted from the bottom
            if (y < 0 || y >= s64Rows) continue;
            for (int c = 0; c < g.width; ++c) {
                const U8 a = g.buffer[static_cast<size_t>(r) * static_cast<size_t>(g.pitch) + static_cast<size_t>(c)];
                const S64 x = s64Pen + c;
                if (a == 0 || x < 0 || x >= s64Columns) continue;
                U8 *pu8 = pu8Image + 4 * static_cast<size_t>(y * s64Columns + x);
                pu8[0] = static_cast<U8>(r8);
                pu8[1] = static_cast<U8>(g8);
                pu8[2] = static_cast<U8>(b8);
                pu8[3] = a;
            }
        }
        s64Pen += u32Advance(g, u32Height);
    }
    const IMAGE32 image{pu8Image, nullptr, static_cast<S32>(s64Columns), static_cast<S32>(s64Rows), 0};
    const POINT ptCenter{pptRotateCenter->x, static_cast<PIXEL>(pptRotateCenter->y + 32)};
    G_IMAGE32_vPutRotated(pBmp, &image, pptAnchor, &ptCenter, dRotateAngle);
    H_MEMORY_vFree(pu8Image);
}

void G_TRUETYPE_vPutOutlined(BITMAP *pBmp, const char *pText, const POINT *pAnchor, COLOR colorText,
                             U32 u32HeightFont, U32 u32FontStyle, COLOR colorOutline) {
    (void)u32FontStyle;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_tt.bReady || pBmp == nullptr || pText == nullptr || pAnchor == nullptr) return;
    U8 *pu8Coverage = static_cast<U8 *>(H_MEMORY_pvMallocNoWait(WORK_BUFFER_BYTES));
    U8 *pu8Outline = static_cast<U8 *>(H_MEMORY_pvMallocNoWait(WORK_BUFFER_BYTES));
    // A size of its own: the sizes of the cache manager keep their scale.
    FT_Size size = nullptr;
    if (pu8Coverage == nullptr || pu8Outline == nullptr || FT_New_Size(s_tt.face, &size) != 0) {
        H_MEMORY_vFree(pu8Coverage);
        H_MEMORY_vFree(pu8Outline);
        return;
    }
    FT_Activate_Size(size);
    FT_Set_Char_Size(s_tt.face, 0, static_cast<FT_F26Dot6>(u32HeightFont) * 64, 800, 480);
    const FT_UInt uPixels = u32HeightFont * 60 / 44;
    s_tt.lastError = FT_Set_Pixel_Sizes(s_tt.face, uPixels, uPixels);
    std::memset(pu8Coverage, 0, WORK_BUFFER_BYTES);
    std::memset(pu8Outline, 0, WORK_BUFFER_BYTES);
    // Coverage plane: rows counted from the bottom, the baseline at row height + 2, the pen
    // starting two columns in.
    const S64 s64Baseline = static_cast<S64>(u32HeightFont) + 2;
    S64 s64Pen = 2;
    for (const char *pc = pText; *pc != '\0' && s_tt.lastError == 0; ++pc) {
        if (*pc == ' ') {
            s64Pen += u32HeightFont / 2;
            continue;
        }
        if (FT_Load_Char(s_tt.face, static_cast<U8>(*pc), FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap &bm = s_tt.face->glyph->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.pitch < 0) continue;
        const S64 s64Top = s64Baseline + s_tt.face->glyph->bitmap_top - 1;
        if (s64Top >= PLANE_HEIGHT) break;  // the glyph would leave the plane: the string ends
        for (unsigned r = 0; r < bm.rows; ++r) {
            const S64 y = s64Top - r;
            if (y < 0) continue;
            for (unsigned c = 0; c < bm.width; ++c) {
                const S64 x = s64Pen + c;
                if (x >= PLANE_WIDTH) break;
                const U8 a = bm.buffer[r * static_cast<unsigned>(bm.pitch) + c];
                U8 &cell = pu8Coverage[y * PLANE_WIDTH + x];
                cell = std::max(cell, a);
            }
        }
        s64Pen += bm.width + u32HeightFont / 64 + 2;
        if (s64Pen >= PLANE_WIDTH) break;
    }
    FT_Done_Size(size);

    // Outline plane: for every uncovered pixel the nearest ink within two rows and columns.
    const int nRows = static_cast<int>(std::min<U64>(2 * static_cast<U64>(u32HeightFont) + 4, PLANE_HEIGHT));
    for (int y = 0; y < nRows; ++y) {
        for (int x = 0; x < PLANE_WIDTH; ++x) {
            if (pu8Coverage[y * PLANE_WIDTH + x] != 0) continue;
            int v = 1 << 20;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const int ny = y + dy, nx = x + dx;
                    if (ny < 0 || ny >= PLANE_HEIGHT || nx < 0 || nx >= PLANE_WIDTH) continue;
                    const int a = pu8Coverage[ny * PLANE_WIDTH + nx];
                    if (a == 0) continue;
                    const int dist = static_cast<int>(256.0 * std::sqrt(static_cast<double>(dx * dx + dy * dy)));
                    v = std::min(v, 255 - a + dist);
                }
            }
            pu8Outline[y * PLANE_WIDTH + x] = v <= 256 ? 255 : (v <= 511 ? static_cast<U8>(511 - v) : 0);
        }
    }

    const G_CLIP_BOX box = G_IMAGE32_sClipBox(pBmp);
    for (int y = 0; y < nRows; ++y) {
        const S64 s64Y = static_cast<S64>(pAnchor->y) + y - u32HeightFont - 2;
        if (s64Y < box.s32Bottom || s64Y > box.s32Top) continue;
        for (int x = 0; x < PLANE_WIDTH; ++x) {
            const S64 s64X = static_cast<S64>(pAnchor->x) + x - 2;
            const U32 a = pu8Coverage[y * PLANE_WIDTH + x], s = pu8Outline[y * PLANE_WIDTH + x];
            if ((a == 0 && s == 0) || s64X < box.s32Left || s64X > box.s32Right) continue;
            U16 *pPixel = G_IMAGE32_pu16PixelAt(pBmp, static_cast<PIXEL>(s64X), static_cast<PIXEL>(s64Y));
            if (a > 240) {
                *pPixel = colorText;
            } else if (a > 0) {
                *pPixel = colorMix(colorText, colorOutline, a);
            } else {
                *pPixel = colorMix(colorOutline, *pPixel, s);
            }
        }
    }
    H_MEMORY_vFree(pu8Coverage);
    H_MEMORY_vFree(pu8Outline);
}

void G_TRUETYPE_vSelectFontSet(int nSelectSet) {
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_tt.bReady || s_tt.face->num_charmaps != 3) return;
    const int nMap = (nSelectSet == 0 || nSelectSet == 1) ? nSelectSet : 2;
    s_tt.lastError = FT_Set_Charmap(s_tt.face, s_tt.face->charmaps[nMap]);
    if (s_tt.lastError == 0) s_tt.faceId.nCharMapIndex = nMap;
}

void G_TRUETYPE_vRemoveList(void) {
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (s_tt.listHead.pNext == nullptr) return;  // never initialised
    vRemoveListLocked();
}

U32 G_TRUETYPE_u32GetListCount(void) {
    const std::lock_guard<std::mutex> lock(s_mutex);
    U32 u32Count = 0;
    for (ST *p = s_tt.listHead.pNext; p != nullptr && p != &s_tt.listHead; p = p->pNext) ++u32Count;
    return u32Count;
}
