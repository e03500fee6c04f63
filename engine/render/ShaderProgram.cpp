/*
 * Turns a pair of GLSL bodies into a linked GL program and reports what went wrong as text. Build
 * compiles the vertex stage, then the fragment stage, links them and gives up the shader objects,
 * so only the program outlives the call. A failure at one step frees what the earlier steps made
 * and leaves program_ at 0. Use and Uniform work on the program that Build stored, so they come
 * after a successful Build, with the same GL context current.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/render/Gl.h"

namespace hm {
namespace {

std::string Log(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's log length counts the terminating zero and is 0 when there is no log. At least one
    // zeroed char therefore keeps the returned text a valid, empty C string.
    std::vector<char> text(size_t(std::max(length, 1)));
    if (program)
        glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    else
        glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum type, std::string_view body, bool isEs, std::string* log) {
    std::string source = ShaderSource(body, isEs);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(type);
    // The null length array tells GL that the text ends at its zero byte. GL copies the text, so
    // source may go out of scope afterwards.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *log = Log(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // A program that was never built, or was dropped by Forget, makes no GL call here, so it can
    // be destroyed without a context.
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                          bool isEs, std::string* error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, isEs, &log);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, isEs, &log);
    if (!fs) {
        // The vertex shader is not yet attached to a program, so nothing else would free it on
        // this path.
        glDeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Detached, the shader objects are freed now with their compiled code; a deleted shader that
    // stays attached lives as long as the program.
    glDetachShader(program_, vs);
    glDetachShader(program_, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = std::string(name) + " link: " + Log(program_, true);
        glDeleteProgram(program_);
        // Zero again, so the destructor does not delete the same name a second time.
        program_ = 0;
        return false;
    }
    return true;
}

int ShaderProgram::Uniform(const char* name) const {
    // Gives -1 for a name the linker dropped as unused, such as a uniform read only in another
    // variant; GL ignores uniform writes to location -1.
    return glGetUniformLocation(program_, name);
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

}  // namespace hm
