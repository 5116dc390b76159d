#pragma once
// Draws a WorldDrawList with OpenGL: solids flat-shaded by a fixed sun and
// the point lights, see-through solids after them far to near, then the
// bands and particles unlit. The sky is the clear colour.

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/window/gl_objects.h"
#include "platform/render/window/world_draw_list.h"

namespace engine::render {

inline constexpr glm::vec4 kSkyColor{0.53f, 0.72f, 0.88f, 1.0f};

class WorldRenderer {
public:
    bool Init(const GlApi& gl, std::string* error);
    void Release();
    void Draw(const WorldDrawList& list, const glm::mat4& viewProjection);

private:
    void DrawSolid(const Solid& s);
    const VertexBuffer* MeshFor(const Solid& s);

    const GlApi* gl_ = nullptr;
    ShaderProgram lit_;
    ShaderProgram unlit_;
    VertexBuffer cube_, sphere_, cylinder_;
    VertexBuffer bands_, particles_;
    // Collider meshes uploaded once, dropped when their mesh is gone.
    struct Uploaded {
        std::weak_ptr<const TriangleMesh> mesh;
        VertexBuffer buffer;
    };
    std::map<const TriangleMesh*, Uploaded> meshes_;
    GLint uViewProj_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLightCount_ = -1,
          uLightPos_ = -1, uLightColor_ = -1, uLightRange_ = -1, uUnlitViewProj_ = -1;
};

}  // namespace engine::render
