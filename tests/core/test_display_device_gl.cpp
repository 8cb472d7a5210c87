// EGL set-up of the 3D renderer and the textured shader program, on Mesa without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/host/host_display.h"
#include "Platform/host/host_egl.h"
#include "core/dd_lcd.h"
#include "core/h_display.h"
#include "core/shader.h"

namespace {

class GraphicsLib : public ::testing::Test {
protected:
    void SetUp() override {
        char acTemplate[] = "/tmp/pelmor_gl_XXXXXX";
        ASSERT_NE(::mkdtemp(acTemplate), nullptr);
        m_sRoot = acTemplate;
        ::setenv("PELMOR_ROOT", m_sRoot.c_str(), 1);
        ::setenv("PELMOR_HEADLESS", "1", 1);
        DD_LCD_vInitGraphicsLib();
        if (gEglDisplay == EGL_NO_DISPLAY)
            GTEST_SKIP() << "no EGL display can be had on this machine (Mesa's EGL, libegl-mesa0, is needed)";
        ASSERT_NE(gEglContext, EGL_NO_CONTEXT) << "EGL error 0x" << std::hex << eglGetError();
        ASSERT_EQ(eglGetCurrentContext(), gEglContext);
        ASSERT_NE(g_texturedShader.program, 0U);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }

    // A 2 x 2 texture: red, green (bottom row), blue, white (top row).
    static GLuint MakeTexture(void) {
        const std::array<U8, 16> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return tex;
    }

    // Draws the full-viewport quad through the textured program, scaled by fScale.
    static void DrawQuad(float fScale) {
        const GLfloat aVertices[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
        const GLfloat aTexCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        const GLfloat aMvp[16] = {fScale, 0, 0, 0, 0, fScale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glViewport(0, 0, 800, 480);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(g_texturedShader.program);
        glUniformMatrix4fv(glGetUniformLocation(g_texturedShader.program, "MVPMatrix"), 1, GL_FALSE, aMvp);
        glUniform1i(glGetUniformLocation(g_texturedShader.program, "sTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, aVertices);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, aTexCoords);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }

    static std::array<U8, 4> ReadPixel(int x, int y) {
        std::array<U8, 4> px{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    std::string m_sRoot;
};

using RGBA = std::array<U8, 4>;

TEST_F(GraphicsLib, ProgramHasItsAttributesAndUniformsAndIsInUse) {
    EXPECT_EQ(glGetAttribLocation(g_texturedShader.program, "inVertex"), 0);
    EXPECT_EQ(glGetAttribLocation(g_texturedShader.program, "inTexCoord"), 1);
    EXPECT_GE(glGetUniformLocation(g_texturedShader.program, "MVPMatrix"), 0);
    EXPECT_GE(glGetUniformLocation(g_texturedShader.program, "sTexture"), 0);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), g_texturedShader.program);
    EXPECT_NE(g_texturedShader.vertexShader, 0U);
    EXPECT_NE(g_texturedShader.fragShader, 0U);

    // The surface stands in for the 800 x 480 screen.
    EGLint w = 0;
    EGLint h = 0;
    eglQuerySurface(gEglDisplay, gEglSurface, EGL_WIDTH, &w);
    eglQuerySurface(gEglDisplay, gEglSurface, EGL_HEIGHT, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
}

TEST_F(GraphicsLib, DrawsATexturedQuadThatReadsBack) {
    const GLuint tex = MakeTexture();
    DrawQuad(1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ReadPixel(200, 120), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(600, 120), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(200, 360), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(ReadPixel(600, 360), (RGBA{255, 255, 255, 255}));

    // The matrix is applied: at half size the corners stay clear.
    DrawQuad(0.5f);
    EXPECT_EQ(ReadPixel(10, 10), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(790, 470), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(300, 180), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(500, 300), (RGBA{255, 255, 255, 255}));
    glDeleteTextures(1, &tex);
}

// The GL frame lands in the graphics plane and shows through the colour key of the LCD plane.
TEST_F(GraphicsLib, FrameShowsThroughTheColourKey) {
    const GLuint tex = MakeTexture();
    DrawQuad(1.0f);
    ASSERT_EQ(HOST_EGL_SwapBuffers(gEglDisplay, gEglSurface), static_cast<EGLBoolean>(EGL_TRUE));

    H_DISPLAY_vInitScreen(0);
    U32 *pBuffer = H_DISPLAY_pu32GetDisplayBuffer();
    ASSERT_NE(pBuffer, nullptr);
    U16 *pu16 = reinterpret_cast<U16 *>(pBuffer);
    std::fill_n(pu16, 800 * 480, DD_LCD_COLOR_KEY);
    std::fill_n(pu16, 800, 0xFFE0);  // a yellow top row over the 3D picture
    BITMAP bmp{};
    bmp.pBuffer = pBuffer;
    bmp.__u32PixelWidthOfBuffer = 800;
    bmp.__u32PixelHeightOfBuffer = 480;
    H_DISPLAY_vDisplayBitmap(&bmp);

    std::vector<U16> screen(800 * 480);
    ASSERT_TRUE(HOST_DISPLAY_bCopyScreen(screen.data()));
    EXPECT_EQ(screen[0], 0xFFE0);
    EXPECT_EQ(screen[100 * 800 + 200], 0x001F);  // top left of the screen: blue
    EXPECT_EQ(screen[100 * 800 + 600], 0xFFFF);  // top right: white
    EXPECT_EQ(screen[400 * 800 + 200], 0xF800);  // bottom left: red
    EXPECT_EQ(screen[400 * 800 + 600], 0x07E0);  // bottom right: green

    std::vector<U32> dump(800 * 480 / 2);
    H_DISPLAY_vScreenDump(dump.data());
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), reinterpret_cast<U16 *>(dump.data())));
    glDeleteTextures(1, &tex);
}

TEST_F(GraphicsLib, RepeatedSetUpKeepsItsObjects) {
    const shader_t before = g_texturedShader;
    const EGLSurface surface = gEglSurface;
    const EGLContext context = gEglContext;
    DD_LCD_vInitGraphicsLib();
    EXPECT_EQ(gEglSurface, surface);
    EXPECT_EQ(gEglContext, context);
    EXPECT_EQ(g_texturedShader.program, before.program);
    EXPECT_EQ(g_texturedShader.vertexShader, before.vertexShader);
}

TEST_F(GraphicsLib, RebuildReplacesTheProgramAndDeletesTheOldOne) {
    const shader_t before = g_texturedShader;
    ASSERT_TRUE(createTexturedShader());
    EXPECT_NE(g_texturedShader.program, 0U);
    EXPECT_EQ(glGetAttribLocation(g_texturedShader.program, "inTexCoord"), 1);
    EXPECT_FALSE(glIsProgram(before.program));
    EXPECT_FALSE(glIsShader(before.vertexShader));
    EXPECT_FALSE(glIsShader(before.fragShader));

    shader_t copy = g_texturedShader;
    EXPECT_FALSE(destroyShader(&copy));
    EXPECT_EQ(copy.program, 0U);
    EXPECT_EQ(copy.fragShader, 0U);
    EXPECT_EQ(copy.vertexShader, 0U);
}

TEST_F(GraphicsLib, CompileFailureLogsTheInfoLogOnOneLine) {
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    testing::internal::CaptureStdout();
    const BOOLEAN bCompiled = internalCompileShader("void main() { gl_FragColor = undefined_thing; }\n"
                                                    "void broken( {",
                                                    shader);
    const std::string sOut = testing::internal::GetCapturedStdout();
    glDeleteShader(shader);
    EXPECT_FALSE(bCompiled);
    const auto pos = sOut.find("compile shader error \"");
    ASSERT_NE(pos, std::string::npos) << sOut;
    const std::string sLine = sOut.substr(pos, sOut.find("\r\n", pos) - pos);
    EXPECT_EQ(sLine.back(), '"') << sLine;
    EXPECT_GT(sLine.size(), std::string("compile shader error \"\"").size()) << sLine;
    EXPECT_EQ(sLine.find('\n'), std::string::npos);
}

}  // namespace
