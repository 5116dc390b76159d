/*
 * Compiles and links shader programs, and keeps vertex data in a buffer with a fixed attribute
 * layout. A VertexBuffer is used in the order Create, Upload, Draw: Create sets the stride that
 * Upload divides by to get the vertex count Draw uses. Neither class frees its objects by itself,
 * so Release must be called while the context lives.
 */
#include "platform/render/window/gl_objects.h"

#include <cstdint>

namespace engine::render {
namespace {

// Returns 0 on failure, with the shader already deleted and the log in error.
GLuint Compile(const GlApi& gl, GLenum kind, const char* source, std::string* error) {
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[1024] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    gl.DeleteShader(s);
    return 0;
}

}  // namespace

bool ShaderProgram::Build(const GlApi& gl, const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(gl, GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(gl, GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        // The vertex shader compiled, so it has to be freed on this way out.
        gl.DeleteShader(v);
        return false;
    }
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, v);
    gl.AttachShader(program_, f);
    gl.LinkProgram(program_);
    // The attached shaders live on until the program is deleted, so they can be given up here
    // whether or not the link worked.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    gl.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link: ") + log;
    gl.DeleteProgram(program_);
    // Back to 0 so that a later Release does not delete the program twice.
    program_ = 0;
    return false;
}

void ShaderProgram::Release(const GlApi& gl) {
    if (program_) gl.DeleteProgram(program_);
    program_ = 0;
}

// Sizes and stride count floats. For sizes {3, 2} the stride is 5 floats, or 20 bytes, and the
// second attribute starts 12 bytes in.
void VertexBuffer::Create(const GlApi& gl, std::vector<int> sizes) {
    stride_ = 0;
    for (int s : sizes) stride_ += s;
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    int offset = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto loc = static_cast<GLuint>(i);
        gl.EnableVertexAttribArray(loc);
        gl.VertexAttribPointer(
            loc, sizes[i], GL_FLOAT, GL_FALSE, stride_ * static_cast<GLsizei>(sizeof(float)),
            reinterpret_cast<const void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
        offset += sizes[i];
    }
    gl.BindVertexArray(0);
}

void VertexBuffer::Release(const GlApi& gl) {
    if (vbo_) gl.DeleteBuffers(1, &vbo_);
    if (vao_) gl.DeleteVertexArrays(1, &vao_);
    vbo_ = vao_ = 0;
    count_ = 0;
    capacity_ = 0;
}

void VertexBuffer::Upload(const GlApi& gl, std::span<const float> data) {
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto bytes = static_cast<GLsizeiptr>(data.size_bytes());
    // Grows only; refills reuse the storage.
    if (data.size() > capacity_) {
        gl.BufferData(GL_ARRAY_BUFFER, bytes, data.data(), GL_DYNAMIC_DRAW);
        capacity_ = data.size();
    } else if (!data.empty()) {
        // Fresh storage of the same size lets the driver keep the old contents for draws still in
        // flight, so the refill need not wait for them.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(float)), nullptr,
                      GL_DYNAMIC_DRAW);
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
    }
    // 20 floats at a stride of 5 make 4 vertices; an incomplete last vertex is dropped. Empty data
    // gives 0, and Draw then does nothing.
    count_ = stride_ > 0 ? static_cast<int>(data.size()) / stride_ : 0;
}

void VertexBuffer::Draw(const GlApi& gl, GLenum mode) const {
    Draw(gl, mode, 0, count_);
}

// first and count are in vertices and are not checked against the uploaded count. The vertex array
// stays bound afterwards.
void VertexBuffer::Draw(const GlApi& gl, GLenum mode, int first, int count) const {
    if (count <= 0) return;
    gl.BindVertexArray(vao_);
    gl.DrawArrays(mode, first, count);
}

}  // namespace engine::render
