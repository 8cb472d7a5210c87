// PNG files from RGB565 pixels (screen dumps, the graphics sheet and its golden image).
#pragma once

#include <vector>

#include "common/pelmor_types.h"

// Writes a u32Width x u32Height picture, rows top first, u32Stride pixels apart, as an 8-bit
// RGB PNG at pcPath. The file is written to a temporary name and renamed into place. Returns
// TRUE on success.
BOOLEAN HOST_PNG_bWriteRgb565(const char *pcPath, const U16 *pu16Pixels, U32 u32Width, U32 u32Height,
                              U32 u32Stride);

// Reads a PNG (any colour type libpng can turn into 8-bit RGB) into RGB565 pixels, rows top
// first, without padding. Returns TRUE on success.
BOOLEAN HOST_PNG_bReadRgb565(const char *pcPath, std::vector<U16> &vPixels, U32 &u32Width, U32 &u32Height);
