/*
 * Fills the table of OpenGL function pointers by asking the device for each one by name.
 * GameWindow runs it once the window is open and before the renderers set themselves up, and gives
 * up on the window if it returns false.
 */
#include "platform/render/window/gl_api.h"

#include <type_traits>

#include "platform/render/window/device.h"

namespace engine::render {

// A new function needs both a field in GlApi and a line here; a field without its line stays null
// and crashes when called.
bool GlApi::Load(Device& device, std::string* error) {
    bool ok = true;
    // Takes the field by reference and casts the address to that field's own type. The compiler
    // therefore cannot notice a name that does not belong to the field: the call would go to
    // another function with the wrong arguments.
    auto get = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(device.GetProcAddress(name));
        // Only the first missing name is reported. The lookups carry on after it, so later fields
        // are still filled, but ok never turns true again.
        if (!fn && ok) {
            ok = false;
            if (error) *error = std::string("OpenGL function missing: ") + name;
        }
    };
    get(Viewport, "glViewport");
    get(ClearColor, "glClearColor");
    get(Clear, "glClear");
    get(Enable, "glEnable");
    get(Disable, "glDisable");
    get(BlendFunc, "glBlendFunc");
    get(BlendFuncSeparate, "glBlendFuncSeparate");
    get(DepthFunc, "glDepthFunc");
    get(DepthMask, "glDepthMask");
    get(Scissor, "glScissor");
    get(CullFace, "glCullFace");
    get(ReadPixels, "glReadPixels");
    get(PixelStorei, "glPixelStorei");
    get(GetError, "glGetError");
    get(GetString, "glGetString");
    get(GetIntegerv, "glGetIntegerv");
    get(GenVertexArrays, "glGenVertexArrays");
    get(BindVertexArray, "glBindVertexArray");
    get(DeleteVertexArrays, "glDeleteVertexArrays");
    get(GenBuffers, "glGenBuffers");
    get(BindBuffer, "glBindBuffer");
    get(BufferData, "glBufferData");
    get(BufferSubData, "glBufferSubData");
    get(DeleteBuffers, "glDeleteBuffers");
    get(EnableVertexAttribArray, "glEnableVertexAttribArray");
    get(VertexAttribPointer, "glVertexAttribPointer");
    get(CreateShader, "glCreateShader");
    get(ShaderSource, "glShaderSource");
    get(CompileShader, "glCompileShader");
    get(GetShaderiv, "glGetShaderiv");
    get(GetShaderInfoLog, "glGetShaderInfoLog");
    get(DeleteShader, "glDeleteShader");
    get(CreateProgram, "glCreateProgram");
    get(AttachShader, "glAttachShader");
    get(LinkProgram, "glLinkProgram");
    get(GetProgramiv, "glGetProgramiv");
    get(GetProgramInfoLog, "glGetProgramInfoLog");
    get(UseProgram, "glUseProgram");
    get(DeleteProgram, "glDeleteProgram");
    get(GetUniformLocation, "glGetUniformLocation");
    get(UniformMatrix4fv, "glUniformMatrix4fv");
    get(Uniform4fv, "glUniform4fv");
    get(Uniform3fv, "glUniform3fv");
    get(Uniform1i, "glUniform1i");
    get(Uniform1f, "glUniform1f");
    get(Uniform1fv, "glUniform1fv");
    get(GenTextures, "glGenTextures");
    get(BindTexture, "glBindTexture");
    get(TexImage2D, "glTexImage2D");
    get(TexParameteri, "glTexParameteri");
    get(DeleteTextures, "glDeleteTextures");
    get(ActiveTexture, "glActiveTexture");
    get(DrawArrays, "glDrawArrays");
    get(GenFramebuffers, "glGenFramebuffers");
    get(BindFramebuffer, "glBindFramebuffer");
    get(FramebufferTexture2D, "glFramebufferTexture2D");
    get(DeleteFramebuffers, "glDeleteFramebuffers");
    get(CheckFramebufferStatus, "glCheckFramebufferStatus");
    get(GenRenderbuffers, "glGenRenderbuffers");
    get(BindRenderbuffer, "glBindRenderbuffer");
    get(RenderbufferStorage, "glRenderbufferStorage");
    get(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    get(DeleteRenderbuffers, "glDeleteRenderbuffers");
    // After false the table may hold null entries and must not be used for drawing.
    return ok;
}

}  // namespace engine::render
