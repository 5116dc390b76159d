#pragma once
// Draws the interface from the same object tree the event system hits:
// layers (root canvases and nested ones that override the sorting) in
// ascending sort order, equal orders in hierarchy order; inside a layer,
// later objects over earlier ones. Images are tinted by their colour
// (sprites loaded once; Sliced and Tiled draw stretched), filled images show
// their fill by method and origin, text is laid out with its fonts, every
// alpha is multiplied by the canvas groups above, and enabled masks clip
// their children to the mask's rectangle (a scissor on the screen). A
// disabled canvas hides its subtree. World-space canvases (overhead labels)
// are drawn through the camera with the world; overlay canvases on top.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/window/device.h"
#include "platform/render/window/font_book.h"
#include "platform/render/window/gl_objects.h"
#include "platform/ui/rect.h"

namespace engine {
class Canvas;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace engine::render {

class Device;

class UiRenderer {
public:
    UiRenderer(Device& device, FontBook& fonts) : device_(device), fonts_(fonts) {}

    bool Init(const GlApi& gl, std::string* error);
    void Release();
    // World-space canvases, depth-tested against the world just drawn.
    void DrawWorldCanvases(const glm::mat4& viewProjection);
    // Overlay canvases over everything, on a screen of this many pixels.
    void DrawOverlay(int width, int height);
    // Drops text images not drawn for a while.
    void EndFrame();

    size_t textTextureCount() const { return texts_.size(); }

private:
    struct Texture {
        GLuint id = 0;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };
    struct Walk {
        const Canvas* layer;
        glm::mat4 projection;
        bool worldSpace;
    };

    void DrawLayers(bool worldSpace, const glm::mat4& projection);
    void Visit(const Walk& w, const Transform& t, const glm::mat4& parentMatrix,
               const glm::vec2& parentSize, std::optional<Rect> clip);
    void DrawImage(const Walk& w, const Image& image, const glm::mat4& m, const Rect& r,
                   float alpha);
    void DrawText(const Walk& w, const Text& text, const glm::mat4& m, const Rect& r, float alpha);
    void Submit(const glm::mat4& mvp, const std::vector<float>& vertices, const glm::vec4& color,
                GLuint texture);
    void ApplyClip(const std::optional<Rect>& clip, bool worldSpace);
    const Texture& SpriteTexture(const std::string& file);
    const Texture& TextTexture(const std::string& key, int font, FontStyle style,
                               const std::string& text);
    GLuint Upload(const PixelImage& image, bool smooth);

    Device& device_;
    FontBook& fonts_;
    const GlApi* gl_ = nullptr;
    ShaderProgram shader_;
    VertexBuffer quads_;
    GLint uMvp_ = -1, uColor_ = -1, uTex_ = -1;
    GLuint white_ = 0;
    std::map<std::string, Texture> sprites_;
    std::map<std::string, Texture> texts_;
    int64_t frame_ = 0;
};

}  // namespace engine::render
