// 16-bit run-length images.
#include "graphics/g_image.h"

#include <algorithm>

#include "graphics/g_image32.h"

namespace {

constexpr U16 RUN_MARK = 0xFFFF;

// A fraction of a side, held to 0..1 (anything that is not a number counts as 0).
S32 s32PartOf(float fFraction, S32 s32Side) {
    const float f = (fFraction >= 0.0f) ? std::min(fFraction, 1.0f) : 0.0f;
    return static_cast<S32>(f * static_cast<float>(s32Side));
}

void vPutPixel(BITMAP *pDest, const G_CLIP_BOX &box, S64 x, S64 y, COLOR color) {
    if (G_IMAGE32_bInClipBox(box, x, y))
        *G_IMAGE32_pu16PixelAt(pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y)) = color;
}

// Decodes the first s32Rows rows and draws the first s32Columns pixels of each.
void vDrawRuns(BITMAP *pDest, const IMAGE *pImage, const POINT *pptLowerLeft, S32 s32Columns, S32 s32Rows) {
    if (pDest == nullptr || pImage == nullptr || pImage->data == nullptr || pptLowerLeft == nullptr) return;
    const S32 w = pImage->s32Width;
    if (w <= 0 || s32Rows <= 0) return;
    const G_CLIP_BOX box = G_IMAGE32_sClipBox(pDest);
    const U16 *p = pImage->data;
    for (S32 row = 0; row < s32Rows; ++row) {
        const S64 y = static_cast<S64>(pptLowerLeft->y) + row;
        COLOR last = 0;
        S32 col = 0;
        while (col < w) {
            const U16 entry = *p++;
            if (entry == RUN_MARK) {
                const S32 n = std::min<S32>(*p++, w - col);  // the rest of a run is dropped
                for (S32 k = 0; k < n; ++k, ++col)
                    if (col < s32Columns) vPutPixel(pDest, box, pptLowerLeft->x + static_cast<S64>(col), y, last);
            } else {
                if (col < s32Columns) vPutPixel(pDest, box, pptLowerLeft->x + static_cast<S64>(col), y, entry);
                last = entry;
                ++col;
            }
        }
    }
}

}  // namespace

void G_IMAGE_vPut(BITMAP *pDest, const IMAGE *pImage, const POINT *pptLowerLeft) {
    if (pImage == nullptr) return;
    vDrawRuns(pDest, pImage, pptLowerLeft, pImage->s32Width, pImage->s32Height);
}

void G_IMAGE_PART_vPutNew(BITMAP *pDest, const IMAGE *pImage, const POINT *pptLowerLeft, float fwidthPercent,
                          float fHightPercent) {
    if (pImage == nullptr) return;
    // Whole rows are decoded so that the next row starts at its own entries, whatever part of
    // each row is drawn.
    vDrawRuns(pDest, pImage, pptLowerLeft, s32PartOf(fwidthPercent, pImage->s32Width),
              s32PartOf(fHightPercent, pImage->s32Height));
}

void G_IMAGE_PART_vPut(BITMAP *pDest, const IMAGE *pImage, const POINT *pptLowerLeft, float fwidthPercent,
                       float fHightPercent) {
    if (pDest == nullptr || pImage == nullptr || pImage->data == nullptr || pptLowerLeft == nullptr) return;
    const S32 w = pImage->s32Width;
    if (w <= 0) return;
    const S32 columns = s32PartOf(fwidthPercent, w);
    const S32 rows = s32PartOf(fHightPercent, pImage->s32Height);
    const G_CLIP_BOX box = G_IMAGE32_sClipBox(pDest);
    for (S32 row = 0; row < rows; ++row) {
        const U16 *pRow = pImage->data + static_cast<size_t>(row) * static_cast<size_t>(w);
        for (S32 col = 0; col < columns; ++col)
            vPutPixel(pDest, box, pptLowerLeft->x + static_cast<S64>(col), pptLowerLeft->y + static_cast<S64>(row),
                      pRow[col]);
    }
}
