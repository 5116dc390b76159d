/*
 * Turns a WorldDrawList into OpenGL calls with two shaders, one lit for solids and one unlit for
 * bands and particles. Init builds the shaders and uploads the unit cube, sphere and cylinder
 * once; collider meshes are uploaded the first time they are drawn and cached by address. Draw
 * depends on a successful Init and runs in a fixed order: opaque solids write depth, then the
 * see-through solids, bands and particles blend over them while only testing it. Release frees the
 * GPU objects, after which Draw needs a new Init.
 */
#include "platform/render/window/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::render {
namespace {

// Must equal the array sizes in the lit fragment shader. That shader fades a light linearly to
// nothing at its range: with a range of 10, a surface 2.5 away gets 0.75 of it, before the angle
// is counted.
constexpr int kMaxLights = 8;

// Inputs 0 and 1 match the 3 + 3 float layout that Vertex writes. Normals have a matrix of their
// own because uModel would tilt them under uneven scaling.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat4 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormal) * aNormal;
    gl_Position = uViewProj * w;
}
)";

// A sun from above and to the side, so the faces of a box read apart.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform int uLightCount;
uniform vec3 uLightPos[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
out vec4 fragColor;
const vec3 kSun = normalize(vec3(0.35, 1.0, -0.25));
const float kAmbient = 0.55;
void main() {
    vec3 n = normalize(vNormal);
    vec3 c = uColor.rgb * (kAmbient + (1.0 - kAmbient) * max(dot(n, kSun), 0.0));
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPos[i] - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / uLightRange[i], 0.0, 1.0);
        c += uColor.rgb * uLightColor[i] * fade * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
    fragColor = vec4(min(c, vec3(1.0)), uColor.a);
}
)";

// Has no model matrix, since band and particle vertices are collected in world space.
const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The colour is blended between the corners, which gives trails their smooth fade; its alpha goes
// on to the blending stage.
const char* kUnlitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Appends six floats, the layout the cube, sphere, cylinder and collider mesh buffers are created
// with.
void Vertex(std::vector<float>& v, const glm::vec3& p, const glm::vec3& n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// Gives each face its own corners, 36 vertices in all, because a shared corner could carry only
// one normal.
std::vector<float> CubeVertices() {
    std::vector<float> v;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const auto& n : normals) {
        // Picks an axis that is not parallel to the normal; otherwise the cross product would be
        // zero and the face would shrink to a line. For the normal (1, 0, 0), a is (0, 1, 0) and b
        // is (0, 0, 1), so the corners lie at x = 0.5 with y and z at plus or minus 0.5.
        glm::vec3 a = glm::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 b = glm::cross(n, a);
        glm::vec3 c = n * 0.5f;
        glm::vec3 p[4] = {c - 0.5f * a - 0.5f * b, c + 0.5f * a - 0.5f * b, c + 0.5f * a + 0.5f * b,
                          c - 0.5f * a + 0.5f * b};
        for (int i : {0, 1, 2, 0, 2, 3}) Vertex(v, p[i], n);
    }
    return v;
}

// Takes angles in radians and returns a point at distance 1, which serves as the normal and,
// halved, as the position. Latitude 0 and longitude 0 give (1, 0, 0); latitude of a quarter turn
// gives the top.
glm::vec3 OnSphere(float lat, float lon) {
    return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// The defaults make 12 * 20 quads, or 1440 vertices.
std::vector<float> SphereVertices(int rings = 12, int segments = 20) {
    std::vector<float> v;
    float pi = glm::pi<float>();
    for (int r = 0; r < rings; ++r) {
        // Latitude runs from -90 to 90 degrees, 15 degrees a ring with 12 rings. At the poles two
        // corners of a quad coincide, so one of its triangles covers no area.
        float a0 = -0.5f * pi + pi * static_cast<float>(r) / static_cast<float>(rings);
        float a1 = -0.5f * pi + pi * static_cast<float>(r + 1) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            float b0 = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            float b1 = 2.0f * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
            glm::vec3 q[4] = {OnSphere(a0, b0), OnSphere(a0, b1), OnSphere(a1, b1),
                              OnSphere(a1, b0)};
            for (int i : {0, 1, 2, 0, 2, 3}) Vertex(v, q[i] * 0.5f, q[i]);
        }
    }
    return v;
}

std::vector<float> CylinderVertices(int segments = 20) {
    std::vector<float> v;
    float pi = glm::pi<float>();
    for (int s = 0; s < segments; ++s) {
        float b0 = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
        float b1 = 2.0f * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        // Wall normals point straight out from the axis, so neighbouring segments share them at
        // the seam and the side looks round.
        glm::vec3 n0(std::cos(b0), 0, std::sin(b0)), n1(std::cos(b1), 0, std::sin(b1));
        glm::vec3 lo0 = n0 * 0.5f + glm::vec3(0, -0.5f, 0),
                  lo1 = n1 * 0.5f + glm::vec3(0, -0.5f, 0);
        glm::vec3 hi0 = n0 * 0.5f + glm::vec3(0, 0.5f, 0), hi1 = n1 * 0.5f + glm::vec3(0, 0.5f, 0);
        Vertex(v, lo0, n0);
        Vertex(v, lo1, n1);
        Vertex(v, hi1, n1);
        Vertex(v, lo0, n0);
        Vertex(v, hi1, n1);
        Vertex(v, hi0, n0);
        for (float y : {-0.5f, 0.5f}) {  // caps
            glm::vec3 n(0, y > 0 ? 1 : -1, 0);
            // Cap vertices are separate from the wall's because their normals point along y. Both
            // caps use the same corner order and so wind opposite ways seen from outside, which
            // works because Draw turns culling off.
            Vertex(v, {0, y, 0}, n);
            Vertex(v, glm::vec3(n0.x * 0.5f, y, n0.z * 0.5f), n);
            Vertex(v, glm::vec3(n1.x * 0.5f, y, n1.z * 0.5f), n);
        }
    }
    return v;
}

// Expands the indices into separate vertices so that each triangle can have its own flat normal.
// Every index must lie within the vertices.
std::vector<float> MeshVertices(const TriangleMesh& m) {
    std::vector<float> v;
    // Testing i + 2 leaves out an incomplete last triangle and, unlike size() - 2, cannot wrap
    // around on an empty list.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                  c = m.vertices[m.indices[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A triangle without area has no direction; pointing it up avoids dividing by zero.
        // Otherwise the corner order decides which side is lit.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        Vertex(v, a, n);
        Vertex(v, b, n);
        Vertex(v, c, n);
    }
    return v;
}

}  // namespace

bool WorldRenderer::Init(const GlApi& gl, std::string* error) {
    // Only the address is kept, so the GlApi must stay alive until Release.
    gl_ = &gl;
    if (!lit_.Build(gl, kLitVertex, kLitFragment, error)) return false;
    if (!unlit_.Build(gl, kUnlitVertex, kUnlitFragment, error)) return false;
    uViewProj_ = lit_.Uniform(gl, "uViewProj");
    uModel_ = lit_.Uniform(gl, "uModel");
    uNormal_ = lit_.Uniform(gl, "uNormal");
    uColor_ = lit_.Uniform(gl, "uColor");
    uLightCount_ = lit_.Uniform(gl, "uLightCount");
    // The name of an array gives the location of its first element, from which Draw fills as many
    // as it needs.
    uLightPos_ = lit_.Uniform(gl, "uLightPos");
    uLightColor_ = lit_.Uniform(gl, "uLightColor");
    uLightRange_ = lit_.Uniform(gl, "uLightRange");
    uUnlitViewProj_ = unlit_.Uniform(gl, "uViewProj");
    for (auto* b : {&cube_, &sphere_, &cylinder_}) b->Create(gl, {3, 3});
    cube_.Upload(gl, CubeVertices());
    sphere_.Upload(gl, SphereVertices());
    cylinder_.Upload(gl, CylinderVertices());
    // These start empty; Draw refills them every frame.
    bands_.Create(gl, {3, 4});
    particles_.Create(gl, {3, 4});
    return true;
}

void WorldRenderer::Release() {
    // Makes a call before Init, or a second one, do nothing.
    if (!gl_) return;
    for (auto* b : {&cube_, &sphere_, &cylinder_, &bands_, &particles_}) b->Release(*gl_);
    for (auto& [key, m] : meshes_) m.buffer.Release(*gl_);
    meshes_.clear();
    lit_.Release(*gl_);
    unlit_.Release(*gl_);
    gl_ = nullptr;
}

// Returns null for a mesh solid that carries no mesh. A pointer into the cache stays valid while
// other entries are added, since map nodes do not move, but ends when its own entry is erased.
const VertexBuffer* WorldRenderer::MeshFor(const Solid& s) {
    switch (s.shape) {
        case SolidShape::Box:
            return &cube_;
        case SolidShape::Sphere:
            return &sphere_;
        case SolidShape::Cylinder:
            return &cylinder_;
        case SolidShape::Mesh:
            break;
    }
    if (!s.mesh) return nullptr;
    auto it = meshes_.find(s.mesh.get());
    // The address alone cannot prove it is the same mesh. If the old one has died, lock() gives
    // null, which differs from s.mesh, and the entry is rebuilt.
    if (it != meshes_.end() && it->second.mesh.lock() != s.mesh) {
        it->second.buffer.Release(*gl_);  // a new mesh at a freed one's address
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) {
        // The cache holds the mesh weakly, so it never keeps a collider's mesh alive. Later
        // changes to the contents of a cached mesh would not be uploaded.
        Uploaded u{s.mesh, {}};
        u.buffer.Create(*gl_, {3, 3});
        u.buffer.Upload(*gl_, MeshVertices(*s.mesh));
        it = meshes_.emplace(s.mesh.get(), std::move(u)).first;
    }
    return &it->second.buffer;
}

// Expects the lit shader to be in use, since it sets that shader's uniforms.
void WorldRenderer::DrawSolid(const Solid& s) {
    const VertexBuffer* mesh = MeshFor(s);
    if (!mesh) return;
    const GlApi& gl = *gl_;
    // The inverse transpose keeps normals at right angles to a stretched surface: with x scaled by
    // 2, the normal (1, 1, 0) becomes (0.5, 1, 0), and the shader restores its length. The model
    // matrix must have an inverse.
    glm::mat4 normal = glm::transpose(glm::inverse(s.model));
    gl.UniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(s.model));
    gl.UniformMatrix4fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    gl.Uniform4fv(uColor_, 1, glm::value_ptr(s.color));
    mesh->Draw(gl, GL_TRIANGLES);
}

void WorldRenderer::Draw(const WorldDrawList& list, const glm::mat4& viewProjection) {
    const GlApi& gl = *gl_;
    // Forget meshes whose colliders are gone.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            // The GPU buffer is released before the entry goes, as the entry holds the only handle
            // to it.
            it->second.buffer.Release(gl);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Sets each state the opaque pass relies on, so nothing left by other drawing carries over.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);

    lit_.Use(gl);
    gl.UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Lights beyond the first eight are ignored, in the order the scene walk found them.
    int n = std::min(static_cast<int>(list.lights.size()), kMaxLights);
    std::vector<float> pos, color, range;
    for (int i = 0; i < n; ++i) {
        const PointLight& l = list.lights[static_cast<size_t>(i)];
        pos.insert(pos.end(), {l.position.x, l.position.y, l.position.z});
        color.insert(color.end(), {l.color.x, l.color.y, l.color.z});
        range.push_back(l.range);
    }
    // Sent even when it is zero, or the shader would go on using the lights of an earlier frame.
    gl.Uniform1i(uLightCount_, n);
    if (n > 0) {
        gl.Uniform3fv(uLightPos_, n, pos.data());
        gl.Uniform3fv(uLightColor_, n, color.data());
        gl.Uniform1fv(uLightRange_, n, range.data());
    }
    for (const Solid& s : list.opaque) DrawSolid(s);

    gl.Enable(GL_BLEND);
    // Alpha has factors of its own so that the target stays opaque: 0.4 over 1 gives 0.4 + 0.6 =
    // 1, where the colour factors would give 0.16 + 0.6 = 0.76.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque solids hide what lies behind them, but see-through surfaces
    // no longer block one another.
    gl.DepthMask(GL_FALSE);
    for (const Solid& s : list.seeThrough) DrawSolid(s);

    unlit_.Use(gl);
    gl.UniformMatrix4fv(uUnlitViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    bands_.Upload(gl, list.bands.vertices);
    bands_.Draw(gl, GL_TRIANGLES);
    particles_.Upload(gl, list.particles.vertices);
    particles_.Draw(gl, GL_TRIANGLES);
    // Clearing the depth buffer obeys this mask, so leaving it off would keep the next clear from
    // working.
    gl.DepthMask(GL_TRUE);
}

}  // namespace engine::render
