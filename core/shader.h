// The textured shader program of the 3D renderer (OpenGL ES 2): vertices transformed by the
// uniform "MVPMatrix", one texture sampled through "sTexture". Positions feed attribute 0
// ("inVertex"), texture coordinates attribute 1 ("inTexCoord").
//
// GL objects belong to the EGL context current on the thread that builds them; only that thread
// uses them.
#pragma once

#include <GLES2/gl2.h>

#include "common/pelmor_types.h"

typedef struct shader {
    GLuint program;
    GLuint fragShader;
    GLuint vertexShader;  // 0 = none, for each name
} shader_t;

typedef struct {
    int index;
    const char *label;
} shader_attr_t;

// The one textured program.
extern shader_t g_texturedShader;

// Builds g_texturedShader in the current context (the objects of an earlier build are deleted
// first). TRUE when the program is linked and in use; otherwise the driver's info log is logged,
// every object made is deleted, the names are 0 and the result is FALSE.
BOOLEAN createTexturedShader(void);
// Deletes the program and shaders that exist and sets the three names to 0. Always FALSE.
BOOLEAN destroyShader(shader_t *pShader);
// Sets the one source string of shader and compiles it. TRUE when it compiled; otherwise the
// info log is logged as one line: compile shader error "<log>".
BOOLEAN internalCompileShader(const char *pcSource, GLuint shader);
