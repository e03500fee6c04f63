#pragma once

#include <string>
#include <string_view>

namespace hm {

// A linked GL program built from version-less sources (see ShaderSource).
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's log, prefixed by name, in error.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool isEs,
               std::string* error);
    unsigned id() const { return program_; }
    int Uniform(const char* name) const;
    void Use() const;
    // Drops the program without deleting it, for when its GL context is already gone.
    void Forget() { program_ = 0; }

private:
    unsigned program_ = 0;
};

}  // namespace hm
