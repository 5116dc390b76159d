#pragma once
// Small owners of OpenGL objects: a linked shader program with its uniform
// lookups, and vertex buffers of a fixed layout (static meshes and
// buffers refilled every frame). Only valid while the context lives.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/window/gl_api.h"

namespace engine::render {

class ShaderProgram {
public:
    // False with the compiler's or linker's message.
    bool Build(const GlApi& gl, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    void Release(const GlApi& gl);
    void Use(const GlApi& gl) const { gl.UseProgram(program_); }
    GLint Uniform(const GlApi& gl, const char* name) const {
        return gl.GetUniformLocation(program_, name);
    }

private:
    GLuint program_ = 0;
};

// Interleaved float attributes at locations 0, 1, 2 ... of the given sizes.
class VertexBuffer {
public:
    void Create(const GlApi& gl, std::vector<int> attributeSizes);
    void Release(const GlApi& gl);
    // Replaces the contents; count is vertices.
    void Upload(const GlApi& gl, std::span<const float> data);
    void Draw(const GlApi& gl, GLenum mode) const;
    void Draw(const GlApi& gl, GLenum mode, int first, int count) const;
    int vertexCount() const { return count_; }
    int floatsPerVertex() const { return stride_; }

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    int stride_ = 0;
    int count_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine::render
