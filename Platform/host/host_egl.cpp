// EGL on the host: Mesa's surfaceless platform and a pbuffer in place of the window.
#include "Platform/host/host_egl.h"

#include <EGL/eglext.h>

#include <cstring>
#include <vector>

#include "Platform/host/host_display.h"

EGLDisplay HOST_EGL_GetDisplay(void) {
    // Client extensions are listed by the display-less query (EGL 1.5 or EGL_EXT_client_extensions).
    const char *pcExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (pcExtensions != nullptr && std::strstr(pcExtensions, "EGL_MESA_platform_surfaceless") != nullptr) {
        auto pfGetPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (pfGetPlatformDisplay != nullptr) {
            const EGLDisplay dpy = pfGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (dpy != EGL_NO_DISPLAY) return dpy;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

EGLSurface HOST_EGL_CreateWindowSurface(EGLDisplay dpy, EGLConfig config) {
    const EGLint aAttributes[] = {EGL_WIDTH, HOST_EGL_SURFACE_WIDTH, EGL_HEIGHT, HOST_EGL_SURFACE_HEIGHT, EGL_NONE};
    return eglCreatePbufferSurface(dpy, config, aAttributes);
}

EGLBoolean HOST_EGL_SwapBuffers(EGLDisplay dpy, EGLSurface surface) {
    if (dpy == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE || eglGetCurrentDisplay() != dpy ||
        eglGetCurrentSurface(EGL_DRAW) != surface)
        return EGL_FALSE;

    EGLint width = 0;
    EGLint height = 0;
    if (eglQuerySurface(dpy, surface, EGL_WIDTH, &width) != EGL_TRUE ||
        eglQuerySurface(dpy, surface, EGL_HEIGHT, &height) != EGL_TRUE || width <= 0 || height <= 0)
        return EGL_FALSE;

    std::vector<U8> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return EGL_FALSE;

    // GL rows run bottom up; the plane's rows run top down. A surface of another size fills the
    // plane from its top-left corner.
    const U32 u32Width = static_cast<U32>(width) < HOST_DISPLAY_WIDTH ? static_cast<U32>(width) : HOST_DISPLAY_WIDTH;
    const U32 u32Height =
        static_cast<U32>(height) < HOST_DISPLAY_HEIGHT ? static_cast<U32>(height) : HOST_DISPLAY_HEIGHT;
    {
        auto lock = HOST_DISPLAY_lockPlanes();
        U16 *pu16Plane = HOST_DISPLAY_pu16Plane(HOST_DISPLAY_PLANE_GRAPHICS);
        for (U32 row = 0; row < u32Height; ++row) {
            const U8 *src = rgba.data() + (static_cast<size_t>(height) - 1 - row) * static_cast<size_t>(width) * 4;
            U16 *dst = pu16Plane + static_cast<size_t>(row) * HOST_DISPLAY_WIDTH;
            for (U32 x = 0; x < u32Width; ++x, src += 4)
                dst[x] = static_cast<U16>(((src[0] >> 3) << 11) | ((src[1] >> 2) << 5) | (src[2] >> 3));
        }
    }
    // A pbuffer has no front buffer to swap to; the call keeps EGL's frame bookkeeping.
    eglSwapBuffers(dpy, surface);
    return EGL_TRUE;
}

extern "C" void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
