// RGB565 pictures to and from PNG files through libpng's simplified interface (which keeps its
// error recovery inside libpng).
#include "Platform/host/host_png.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// 5 or 6 bits widened to 8 by repeating the top bits, so that narrowing back is exact.
inline U8 u8Widen5(U32 v) { return static_cast<U8>((v << 3) | (v >> 2)); }
inline U8 u8Widen6(U32 v) { return static_cast<U8>((v << 2) | (v >> 4)); }

}  // namespace

BOOLEAN HOST_PNG_bWriteRgb565(const char *pcPath, const U16 *pu16Pixels, U32 u32Width, U32 u32Height,
                              U32 u32Stride) {
    if (pcPath == nullptr || pu16Pixels == nullptr || u32Width == 0 || u32Height == 0 || u32Stride < u32Width)
        return FALSE;
    std::vector<U8> rgb(static_cast<size_t>(u32Width) * u32Height * 3);
    for (U32 row = 0; row < u32Height; ++row) {
        const U16 *src = pu16Pixels + static_cast<size_t>(row) * u32Stride;
        U8 *dst = rgb.data() + static_cast<size_t>(row) * u32Width * 3;
        for (U32 x = 0; x < u32Width; ++x) {
            const U32 c = src[x];
            *dst++ = u8Widen5((c >> 11) & 0x1F);
            *dst++ = u8Widen6((c >> 5) & 0x3F);
            *dst++ = u8Widen5(c & 0x1F);
        }
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = u32Width;
    image.height = u32Height;
    image.format = PNG_FORMAT_RGB;

    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string tmp = std::string(pcPath) + ".tmp";
    FILE *fp = std::fopen(tmp.c_str(), "wb");
    if (fp == nullptr) return FALSE;
    const bool bWritten = png_image_write_to_stdio(&image, fp, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    const bool bFlushed = std::fflush(fp) == 0 && fsync(fileno(fp)) == 0;
    const bool bClosed = std::fclose(fp) == 0;
    if (!bWritten || !bFlushed || !bClosed || std::rename(tmp.c_str(), pcPath) != 0) {
        std::remove(tmp.c_str());
        return FALSE;
    }
    return TRUE;
}

BOOLEAN HOST_PNG_bReadRgb565(const char *pcPath, std::vector<U16> &vPixels, U32 &u32Width, U32 &u32Height) {
    if (pcPath == nullptr) return FALSE;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, pcPath) == 0) return FALSE;
    image.format = PNG_FORMAT_RGB;
    std::vector<U8> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return FALSE;
    }
    u32Width = image.width;
    u32Height = image.height;
    vPixels.resize(static_cast<size_t>(u32Width) * u32Height);
    const U8 *src = rgb.data();
    for (U16 &px : vPixels) {
        px = static_cast<U16>(((src[0] >> 3) << 11) | ((src[1] >> 2) << 5) | (src[2] >> 3));
        src += 3;
    }
    png_image_free(&image);
    return TRUE;
}
