// The textured shader program of the 3D renderer.
#include "core/shader.h"

#include <algorithm>
#include <string>

#include "LSVC/l_log.h"

shader_t g_texturedShader = {0, 0, 0};

namespace {

const char s_acTexturedVertexSource[] =
    "attribute highp vec4 inVertex;\n"
    "attribute mediump vec2 inTexCoord;\n"
    "uniform mediump mat4 MVPMatrix;\n"
    "varying mediump vec2 TexCoord;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = MVPMatrix * inVertex;\n"
    "    TexCoord = inTexCoord;\n"
    "}\n";

const char s_acTexturedFragmentSource[] =
    "uniform sampler2D sTexture;\n"
    "varying mediump vec2 TexCoord;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(sTexture, TexCoord);\n"
    "}\n";

constexpr shader_attr_t s_aTexturedAttributes[] = {{0, "inVertex"}, {1, "inTexCoord"}};

// An info log as one log line: line breaks become spaces, the trailing ones go.
std::string sOneLine(std::string sLog) {
    std::replace(sLog.begin(), sLog.end(), '\n', ' ');
    std::replace(sLog.begin(), sLog.end(), '\r', ' ');
    while (!sLog.empty() && (sLog.back() == ' ' || sLog.back() == '\0')) sLog.pop_back();
    return sLog;
}

void vLogShaderInfo(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string sLog(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(sLog.size()), nullptr, sLog.data());
    log_me("compile shader error \"%s\"", sOneLine(std::move(sLog)).c_str());
}

void vLogProgramInfo(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string sLog(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(sLog.size()), nullptr, sLog.data());
    log_me("link program error \"%s\"", sOneLine(std::move(sLog)).c_str());
}

}  // namespace

BOOLEAN internalCompileShader(const char *pcSource, GLuint shader) {
    glShaderSource(shader, 1, &pcSource, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        vLogShaderInfo(shader);
        return FALSE;
    }
    return TRUE;
}

BOOLEAN destroyShader(shader_t *pShader) {
    if (pShader->program != 0) glDeleteProgram(pShader->program);
    if (pShader->fragShader != 0) glDeleteShader(pShader->fragShader);
    if (pShader->vertexShader != 0) glDeleteShader(pShader->vertexShader);
    pShader->program = 0;
    pShader->fragShader = 0;
    pShader->vertexShader = 0;
    return FALSE;
}

BOOLEAN createTexturedShader(void) {
    // A program built before is deleted rather than lost with its names (GL defers the deletion
    // while it is still in use).
    destroyShader(&g_texturedShader);

    g_texturedShader.fragShader = glCreateShader(GL_FRAGMENT_SHADER);
    if (g_texturedShader.fragShader == 0 ||
        !internalCompileShader(s_acTexturedFragmentSource, g_texturedShader.fragShader))
        return destroyShader(&g_texturedShader);

    g_texturedShader.vertexShader = glCreateShader(GL_VERTEX_SHADER);
    if (g_texturedShader.vertexShader == 0 ||
        !internalCompileShader(s_acTexturedVertexSource, g_texturedShader.vertexShader))
        return destroyShader(&g_texturedShader);

    g_texturedShader.program = glCreateProgram();
    if (g_texturedShader.program == 0) return destroyShader(&g_texturedShader);
    glAttachShader(g_texturedShader.program, g_texturedShader.fragShader);
    glAttachShader(g_texturedShader.program, g_texturedShader.vertexShader);
    for (const shader_attr_t &attr : s_aTexturedAttributes)
        glBindAttribLocation(g_texturedShader.program, static_cast<GLuint>(attr.index), attr.label);
    glLinkProgram(g_texturedShader.program);

    GLint linked = GL_FALSE;
    glGetProgramiv(g_texturedShader.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        vLogProgramInfo(g_texturedShader.program);
        return destroyShader(&g_texturedShader);
    }
    glUseProgram(g_texturedShader.program);
    return TRUE;
}
