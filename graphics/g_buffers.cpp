// Bitmap headers and pixel buffers from the application allocator.
#include "graphics/g_buffers.h"

#include <cstdint>
#include <cstring>

#include "LSVC/l_log.h"
#include "core/h_memory.h"

namespace {

// Pixel buffers start on this boundary, so rows (an even number of pixels) start on 32-bit
// words and 64-bit stores line up.
constexpr uintptr_t BUFFER_ALIGNMENT = 16;
// Room in front of the aligned start for the allocator's own pointer, plus the alignment slack.
constexpr U64 BUFFER_OVERHEAD = sizeof(void *) + BUFFER_ALIGNMENT - 1;

// An aligned pixel buffer of u64Bytes, or NULL when the allocator cannot serve it.
U32 *pu32AllocateBuffer(U64 u64Bytes) {
    const U64 u64Total = u64Bytes + BUFFER_OVERHEAD;
    if (u64Total > H_MEMORY_MAX_PAYLOAD) {
        log_me("G_BUFFERS: pixel buffer of %llu bytes is too large", static_cast<unsigned long long>(u64Bytes));
        return nullptr;
    }
    void *pvRaw = H_MEMORY_pvMalloc(static_cast<U32>(u64Total));
    if (pvRaw == nullptr) return nullptr;
    const uintptr_t raw = reinterpret_cast<uintptr_t>(pvRaw);
    const uintptr_t aligned = (raw + sizeof(void *) + BUFFER_ALIGNMENT - 1) & ~(BUFFER_ALIGNMENT - 1);
    std::memcpy(reinterpret_cast<void *>(aligned - sizeof(void *)), &pvRaw, sizeof(void *));
    return reinterpret_cast<U32 *>(aligned);
}

void vReleaseBuffer(U32 *pu32Buffer) {
    if (pu32Buffer == nullptr) return;
    void *pvRaw = nullptr;
    std::memcpy(&pvRaw, reinterpret_cast<const unsigned char *>(pu32Buffer) - sizeof(void *), sizeof(void *));
    H_MEMORY_vFree(pvRaw);
}

void vDescribe(BITMAP *pBitmap, U32 u32Width, U32 u32Height) {
    const S32 w = static_cast<S32>(u32Width);
    const S32 h = static_cast<S32>(u32Height);
    pBitmap->pixels_wide = w;
    pBitmap->pixels_high = h;
    pBitmap->s32ClipLeft = 0;
    pBitmap->s32ClipTop = h - 1;
    pBitmap->s32ClipRight = w - 1;
    pBitmap->s32ClipBottom = 0;
    pBitmap->pixels_wide_full_screen = w;
    pBitmap->pixels_high_full_screen = h;
    pBitmap->s32ClipLeft_full_screen = 0;
    pBitmap->s32ClipTop_full_screen = h - 1;
    pBitmap->s32ClipRight_full_screen = w - 1;
    pBitmap->s32ClipBottom_full_screen = 0;
    pBitmap->__u32PixelWidthOfBuffer = (u32Width + 1) & ~1u;
    pBitmap->__u32PixelHeightOfBuffer = (u32Height + 1) & ~1u;
}

}  // namespace

BITMAP *G_BUFFERS_pCreateBitmap(U32 u32Width, U32 u32Height, BITMAP *pBitmap, U32 *pu32Buffer) {
    // Sizes beyond a signed coordinate cannot be described; no buffer could hold them anyway.
    if (u32Width > 0x7FFFFFFEu) u32Width = 0;
    if (u32Height > 0x7FFFFFFEu) u32Height = 0;
    if (pBitmap == nullptr) {
        pBitmap = static_cast<BITMAP *>(H_MEMORY_pvMalloc(sizeof(BITMAP)));
        if (pBitmap == nullptr) return nullptr;
    }
    vDescribe(pBitmap, u32Width, u32Height);
    if (pu32Buffer != nullptr) {
        pBitmap->pBuffer = pu32Buffer;
    } else {
        const U64 u64Bytes = static_cast<U64>((u32Height + 1) / 2) * ((u32Width + 1) / 2) * 8;
        pBitmap->pBuffer = pu32AllocateBuffer(u64Bytes);
    }
    return pBitmap;
}

BITMAP *G_BUFFERS_pCreateFullScreenBitmap(void) {
    return G_BUFFERS_pCreateBitmap(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, nullptr, nullptr);
}

BITMAP *G_BUFFERS_pCreateFullScreenBitmapHeader(void) {
    BITMAP *pBitmap = static_cast<BITMAP *>(H_MEMORY_pvMalloc(sizeof(BITMAP)));
    if (pBitmap == nullptr) return nullptr;
    vDescribe(pBitmap, G_SCREEN_WIDTH, G_SCREEN_HEIGHT);
    pBitmap->pBuffer = nullptr;
    return pBitmap;
}

void G_BUFFERS_vFreeBitmap(BITMAP *pBitmap) {
    if (pBitmap == nullptr) return;
    vReleaseBuffer(pBitmap->pBuffer);
    pBitmap->pBuffer = nullptr;
    H_MEMORY_vFree(pBitmap);
}

void G_BUFFERS_vFreeFullScreenBitmap(BITMAP *pBitmap) {
    G_BUFFERS_vFreeBitmap(pBitmap);
}

void G_BUFFERS_vFreeFullScreenBitmapHeader(BITMAP *pBitmap) {
    H_MEMORY_vFree(pBitmap);
}
