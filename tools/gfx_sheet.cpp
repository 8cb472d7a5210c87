// gfx_sheet: renders the graphics sheet (every primitive, icon kind, image kind and font) to
// a PNG. The graphics tests compare the same rendering with tests/graphics/golden/sheet.png;
// after an intended change of the drawing, regenerate that file with
//     gfx_sheet tests/graphics/golden/sheet.png
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "Platform/host/host_png.h"
#include "tools/gfx_sheet.h"

int main(int argc, char **argv) {
    int status = 0;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        status = 2;
    } else {
        std::vector<U16> vPixels;
        SHEET_vRender(vPixels);
        if (!HOST_PNG_bWriteRgb565(argv[1], vPixels.data(), SHEET_WIDTH, SHEET_HEIGHT, SHEET_WIDTH)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
            status = 1;
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}
