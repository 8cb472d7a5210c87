// EGL on the host: Mesa without a window system. The 3D renderer draws into an 800 x 480 pbuffer
// in place of the board's window surface; presenting a frame copies it into the display's
// graphics plane (host_display.h), where it shows through the colour-keyed LCD pixels.
#pragma once

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include "common/pelmor_types.h"

// Surface type to ask of a configuration: there is no native window, only pbuffers.
constexpr EGLint HOST_EGL_SURFACE_TYPE = EGL_PBUFFER_BIT;
constexpr EGLint HOST_EGL_SURFACE_WIDTH = 800;
constexpr EGLint HOST_EGL_SURFACE_HEIGHT = 480;

// The display of Mesa's surfaceless platform (no window system or GPU needed), or the default
// display when that platform is missing. Not initialised. EGL_NO_DISPLAY when none can be had.
EGLDisplay HOST_EGL_GetDisplay(void);
// The renderer's window: an 800 x 480 pbuffer of the configuration. EGL_NO_SURFACE on failure.
EGLSurface HOST_EGL_CreateWindowSurface(EGLDisplay dpy, EGLConfig config);
// Ends a frame: finishes drawing and copies the surface's pixels (as RGB565, rows top first)
// into the graphics plane. The surface must be current on the calling thread. EGL_FALSE when it
// is not or the display has not been opened.
EGLBoolean HOST_EGL_SwapBuffers(EGLDisplay dpy, EGLSurface surface);

// OpenGL ES 1 entry points still named by the renderer: they have no effect on the ES 2 path.
extern "C" void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
