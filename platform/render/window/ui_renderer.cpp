/*
 * Walks the canvases' object trees and draws their images and texts as textured, tinted triangles
 * through OpenGL. The two public draw calls set depth and blending, then DrawLayers collects and
 * sorts the matching canvases and Visit descends each one, handing matrix, parent size and clip
 * down to the children. Images and text pieces become vertices that all pass through Submit.
 * Textures live in two caches, one by sprite file and one by font, style and text. Init must
 * succeed before drawing, EndFrame ages the text cache, and Release needs the same GL context to
 * free everything.
 */
#include "platform/render/window/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/window/device.h"
#include "platform/render/window/text_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_effects.h"
#include "platform/ui/ui_system.h"

namespace engine::render {
namespace {

// Text images not drawn for this many frames are dropped.
constexpr int64_t kTextTextureFrames = 120;
constexpr const char* kDefaultFontPath = "Font/SDSwagger";

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uMvp;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uMvp * vec4(aPos, 0.0, 1.0);
}
)";

// Colour is multiplied in here, so one cached texture serves every tint, and a white texture gives
// plain colour.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * uColor; }
)";

// Built from the object up to its root, then reversed, so that comparing keys compares the
// outermost level first. Child 1 of root 2 in an ordinary scene gives {0, 2, 1}; a persistent
// scene starts with 1 and sorts later. A parent's key is a prefix of its descendants' keys, which
// places it before them.
std::vector<int> HierarchyKey(const GameObject& go) {
    std::vector<int> key;
    const Transform* t = go.transform();
    for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
    const GameObject* root = t->gameObject();
    int rootIndex = 0;
    bool persistent = false;
    if (Scene* scene = root->scene()) {
        auto& roots = scene->rootObjects();
        rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
        persistent = scene->isPersistent();
    }
    key.push_back(rootIndex);
    key.push_back(persistent ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

// Scale applies first, then rotation, then translation.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// The upright box around the four transformed corners, so a rotated rectangle yields a larger area
// than its own.
Rect ScreenBounds(const glm::mat4& m, const Rect& r) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c :
         {r.min(), glm::vec2(r.x, r.y + r.height), r.max(), glm::vec2(r.x + r.width, r.y)}) {
        glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::FromMinMax(lo, hi);
}

// No first rectangle means unlimited. Rectangles that don't meet give size zero, never a negative
// one: x 0 to 10 against 20 to 30 gives 20 to 20.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    glm::vec2 lo = glm::max(a->min(), b.min()), hi = glm::min(a->max(), b.max());
    return Rect::FromMinMax(lo, glm::max(lo, hi));
}

// Two triangles; uv (0,0) at the top-left of the picture.
void QuadVertices(std::vector<float>& v, const Rect& at, const Rect& uv) {
    // Positions grow upwards while v grows down the picture, so the lower edge y0 takes the larger
    // value vb.
    float x0 = at.x, y0 = at.y, x1 = at.x + at.width, y1 = at.y + at.height;
    float u0 = uv.x, u1 = uv.x + uv.width, vt = uv.y, vb = uv.y + uv.height;
    // Four floats per vertex, x, y, u, v, matching the layout given to the vertex buffer in Init.
    v.insert(v.end(), {x0, y0, u0, vb, x1, y0, u1, vb, x1, y1, u1, vt,
                       x0, y0, u0, vb, x1, y1, u1, vt, x0, y1, u0, vt});
}

// Positive degrees turn counterclockwise: (0, 1) by 90 becomes (-1, 0).
glm::vec2 Rotate(const glm::vec2& d, float degrees) {
    float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// The fan of a radial fill: from a centre, a start direction and a signed
// sweep in degrees (negative is clockwise), clipped to the rectangle.
void RadialVertices(std::vector<float>& v, const Rect& r, const glm::vec2& centre,
                    const glm::vec2& start, float sweep) {
    if (std::abs(sweep) < 1e-3f) return;
    auto angleOf = [](const glm::vec2& d) { return glm::degrees(std::atan2(d.y, d.x)); };
    float a0 = angleOf(start);
    std::vector<float> angles;
    // A triangle every two degrees. The exact end of the sweep is added after the loop, since the
    // steps may stop short of it.
    for (float a = 0.0f; a < std::abs(sweep); a += 2.0f) angles.push_back(a);
    angles.push_back(std::abs(sweep));
    // The corners, so the fan meets the rectangle exactly.
    for (glm::vec2 c :
         {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
        glm::vec2 d = c - centre;
        // A corner that is itself the centre, as in a quarter fill, has no direction.
        if (glm::length(d) < 1e-4f) continue;
        float rel = angleOf(d) - a0;
        if (sweep < 0.0f) rel = -rel;
        // Angle from the start, measured along the sweep and brought into 0 to 360: -90 becomes
        // 270. The second fmod is needed because the first keeps the sign.
        rel = std::fmod(std::fmod(rel, 360.0f) + 360.0f, 360.0f);
        if (rel < std::abs(sweep)) angles.push_back(rel);
    }
    std::sort(angles.begin(), angles.end());
    // Follows the ray from the centre until it meets the nearer of the two sides it points at. A
    // component close to zero is skipped, as its division would blow up.
    auto edge = [&](float rel) {
        glm::vec2 d = Rotate(start, sweep < 0.0f ? -rel : rel);
        float t = 1e30f;
        for (int i = 0; i < 2; ++i) {
            if (std::abs(d[i]) < 1e-6f) continue;
            float bound = d[i] > 0.0f ? r.max()[i] : r.min()[i];
            t = std::min(t, (bound - centre[i]) / d[i]);
        }
        return centre + d * std::max(t, 0.0f);
    };
    // Texture coordinates come from the position within the whole rectangle, so the fill uncovers
    // a picture that stays still.
    auto put = [&](const glm::vec2& p) {
        float u = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
        float w = r.height > 0.0f ? 1.0f - (p.y - r.y) / r.height : 0.0f;
        v.insert(v.end(), {p.x, p.y, u, w});
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        put(centre);
        put(edge(angles[i]));
        put(edge(angles[i + 1]));
    }
}

void FilledVertices(std::vector<float>& v, const Image& img, const Rect& r) {
    float f = img.fillAmount();
    if (f <= 0.0f) return;
    int origin = img.fillOrigin();
    bool cw = img.fillClockwise();
    switch (img.fillMethod()) {
        case Image::FillMethod::Horizontal: {
            float w = r.width * f;
            // Origin 1 fills from the right: width 100 at amount 0.25 starts at 75 and shows u
            // from 0.75 to 1.
            float x = origin == 1 ? r.x + r.width - w : r.x;
            QuadVertices(v, {x, r.y, w, r.height}, {(x - r.x) / r.width, 0.0f, f, 1.0f});
            return;
        }
        case Image::FillMethod::Vertical: {
            float h = r.height * f;
            float y = origin == 1 ? r.y + r.height - h : r.y;
            // The v of the filled part's upper edge: a quarter filled from the bottom shows v from
            // 0.75 to 1.
            float top = 1.0f - (y + h - r.y) / r.height;
            QuadVertices(v, {r.x, y, r.width, h}, {0.0f, top, 1.0f, f});
            return;
        }
        case Image::FillMethod::Radial360: {
            const glm::vec2 dirs[4] = {
                {0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
            RadialVertices(v, r, r.center(), dirs[std::clamp(origin, 0, 3)],
                           (cw ? -360.0f : 360.0f) * f);
            return;
        }
        case Image::FillMethod::Radial180: {
            // Centred on an edge: bottom, left, top, right.
            const glm::vec2 centres[4] = {{r.center().x, r.y},
                                          {r.x, r.center().y},
                                          {r.center().x, r.y + r.height},
                                          {r.x + r.width, r.center().y}};
            // The middle direction of the half circle. A quarter turn against the sweep puts the
            // start along the edge: from the bottom, clockwise, it begins pointing left and passes
            // through up to the right.
            const glm::vec2 inward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            int o = std::clamp(origin, 0, 3);
            RadialVertices(v, r, centres[o], Rotate(inward[o], cw ? 90.0f : -90.0f),
                           (cw ? -180.0f : 180.0f) * f);
            return;
        }
        case Image::FillMethod::Radial90: {
            // From a corner: bottom-left, top-left, top-right, bottom-right.
            const glm::vec2 corners[4] = {
                r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
            // Diagonals into the rectangle, turned by 45 degrees so the sweep starts along one
            // side and ends along the other. From the bottom-left, clockwise, it runs from up to
            // right.
            const glm::vec2 inward[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
            int o = std::clamp(origin, 0, 3);
            RadialVertices(v, r, corners[o], Rotate(glm::normalize(inward[o]), cw ? 45.0f : -45.0f),
                           (cw ? -90.0f : 90.0f) * f);
            return;
        }
    }
}

// A picture kept at its proportions, centred in the rectangle.
Rect FitAspect(const Rect& r, int w, int h) {
    // Without usable sizes there are no proportions to keep, and the divisions below would fail.
    if (w <= 0 || h <= 0 || r.width <= 0.0f || r.height <= 0.0f) return r;
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The rectangle is wider than the picture, so height decides: a square picture in 200 by 100
    // becomes 100 by 100, moved in by 50.
    if (r.width / r.height > aspect) {
        float nw = r.height * aspect;
        return {r.x + (r.width - nw) * 0.5f, r.y, nw, r.height};
    }
    float nh = r.width / aspect;
    return {r.x, r.y + (r.height - nh) * 0.5f, r.width, nh};
}

}  // namespace

// Keeps a pointer to gl, which must therefore stay alive until Release. Returns false if the
// shader fails to build, before the buffer and the white texture are made.
bool UiRenderer::Init(const GlApi& gl, std::string* error) {
    gl_ = &gl;
    if (!shader_.Build(gl, kVertex, kFragment, error)) return false;
    uMvp_ = shader_.Uniform(gl, "uMvp");
    uColor_ = shader_.Uniform(gl, "uColor");
    uTex_ = shader_.Uniform(gl, "uTex");
    quads_.Create(gl, {2, 2});
    // One white pixel, used for images without a sprite and for sprites that failed to load.
    PixelImage white{1, 1, {255, 255, 255, 255}};
    white_ = Upload(white, false);
    return true;
}

// Does nothing before Init or on a second call, because gl_ is null then.
void UiRenderer::Release() {
    if (!gl_) return;
    for (auto* cache : {&sprites_, &texts_})
        for (auto& [key, t] : *cache)
            if (t.id && t.id != white_) gl_->DeleteTextures(1, &t.id);
    sprites_.clear();
    texts_.clear();
    gl_->DeleteTextures(1, &white_);
    quads_.Release(*gl_);
    shader_.Release(*gl_);
    gl_ = nullptr;
}

GLuint UiRenderer::Upload(const PixelImage& image, bool smooth) {
    const GlApi& gl = *gl_;
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, image.rgba.data());
    // Neither filter uses mipmaps. None are uploaded, and GL's default minifying filter would
    // treat the texture as incomplete.
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Repeating, the GL default, would let smooth filtering blend in pixels from the opposite
    // edge.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// A failure is cached too, as the white texture, so a bad file is tried and logged once rather
// than every frame. Entries stay until Release, and map references survive later insertions.
const UiRenderer::Texture& UiRenderer::SpriteTexture(const std::string& file) {
    auto it = sprites_.find(file);
    if (it != sprites_.end()) return it->second;
    PixelImage img;
    std::string error;
    Texture t{white_, 1, 1, 0};
    if (device_.LoadImage(file, img, &error) && img.width > 0 && img.height > 0)
        t = {Upload(img, true), img.width, img.height, 0};
    else
        Log::Errorf("sprite {} could not be read: {}", file, error);
    return sprites_.emplace(file, t).first->second;
}

// The key has to tell apart everything that changes the pixels; colour is left out because it is
// applied when drawing. A failed render is kept with id 0, which the caller skips, until EndFrame
// drops it.
const UiRenderer::Texture& UiRenderer::TextTexture(const std::string& key, int font,
                                                   FontStyle style, const std::string& text) {
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        PixelImage img;
        Texture t;
        if (device_.RenderText(font, text, style, img) && img.width > 0)
            t = {Upload(img, true), img.width, img.height, 0};
        it = texts_.emplace(key, t).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

// Relies on DrawLayers having bound the shader and texture unit 0. Fully transparent or empty
// geometry costs no GL call.
void UiRenderer::Submit(const glm::mat4& mvp, const std::vector<float>& vertices,
                        const glm::vec4& color, GLuint texture) {
    if (vertices.empty() || color.w <= 0.0f) return;
    const GlApi& gl = *gl_;
    gl.UniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    gl.Uniform4fv(uColor_, 1, glm::value_ptr(color));
    gl.BindTexture(GL_TEXTURE_2D, texture);
    quads_.Upload(gl, vertices);
    quads_.Draw(gl, GL_TRIANGLES);
}

// Clip rectangles are in screen pixels only for overlay canvases, so world-space drawing runs
// without a scissor.
void UiRenderer::ApplyClip(const std::optional<Rect>& clip, bool worldSpace) {
    const GlApi& gl = *gl_;
    if (!clip || worldSpace) {
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    gl.Enable(GL_SCISSOR_TEST);
    // Rounded outwards so partly covered pixels stay: x 10.4 with width 5.2 becomes 10 to 16. GL
    // rejects a negative scissor size, hence the limits below.
    auto x = static_cast<GLint>(std::floor(clip->x));
    auto y = static_cast<GLint>(std::floor(clip->y));
    auto w = static_cast<GLsizei>(std::ceil(clip->x + clip->width)) - x;
    auto h = static_cast<GLsizei>(std::ceil(clip->y + clip->height)) - y;
    gl.Scissor(x, y, std::max(w, 0), std::max(h, 0));
}

void UiRenderer::DrawImage(const Walk& w, const Image& img, const glm::mat4& m, const Rect& r,
                           float alpha) {
    const Texture* tex = nullptr;
    if (const Sprite* s = img.sprite()) tex = &SpriteTexture(s->file().string());
    Rect at = r;
    // Filled images keep the full rectangle, as does an image without a sprite.
    if (img.preserveAspect() && tex && img.type() != Image::Type::Filled)
        at = FitAspect(r, tex->width, tex->height);
    std::vector<float> v;
    if (img.type() == Image::Type::Filled)
        FilledVertices(v, img, at);
    else
        QuadVertices(v, at, {0.0f, 0.0f, 1.0f, 1.0f});
    glm::vec4 c = img.color();
    // The caller has already multiplied the image's own alpha by the group's, so this replaces it.
    c.w = alpha;
    Submit(w.projection * m, v, c, tex ? tex->id : white_);
}

void UiRenderer::DrawText(const Walk& w, const Text& text, const glm::mat4& m, const Rect& r,
                          float groupAlpha) {
    TextLayoutRequest req;
    req.runs = text.runs();
    if (req.runs.empty()) return;
    req.fontSize = text.fontSize();
    req.alignment = text.alignment();
    req.rect = r;
    // The length of the matrix's first column is the horizontal scale. At scale 2, glyphs are
    // rendered twice as large and their sizes halved again below, which keeps them sharp.
    req.pixelsPerUnit = w.worldSpace ? 1.0f : glm::length(glm::vec3(m[0]));
    if (const Font* f = text.font()) req.ownFont = f->file().string();
    if (const Font* f = Resources::Load<Font>(kDefaultFontPath))
        req.defaultFont = f->file().string();
    std::vector<TextPiece> pieces = LayoutText(fonts_, device_, req);
    // Must match the fallback in LayoutText, or pieces and their quads would use different scales.
    float ppu = req.pixelsPerUnit > 0.0f ? req.pixelsPerUnit : 1.0f;

    struct Pass {
        glm::vec2 offset;
        std::optional<glm::vec4> color;  // none: the piece's own
        bool useGraphicAlpha = true;
    };
    std::vector<Pass> passes;
    // Effects are queued before the text itself so they lie beneath it. Outlines come back from
    // this query as shadows too, and are drawn as four diagonal copies.
    for (Shadow* s : text.gameObject()->GetComponents<Shadow>()) {
        if (!s->isActiveAndEnabled()) continue;
        glm::vec2 d = s->effectDistance();
        if (dynamic_cast<Outline*>(s)) {
            for (glm::vec2 o : {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y),
                                glm::vec2(-d.x, -d.y)})
                passes.push_back({o, s->effectColor(), s->useGraphicAlpha()});
        } else {
            passes.push_back({d, s->effectColor(), s->useGraphicAlpha()});
        }
    }
    passes.push_back({glm::vec2(0.0f), std::nullopt, true});

    glm::mat4 mvp = w.projection * m;
    // Each pass draws every piece before the next begins, so one piece's shadow can't cover its
    // neighbour's letters.
    for (const Pass& pass : passes) {
        for (const TextPiece& p : pieces) {
            std::string key =
                fmt::format("{}|{}|{}", p.font, static_cast<unsigned>(p.style), p.text);
            const Texture& t = TextTexture(key, p.font, p.style, p.text);
            if (!t.id) continue;
            // The quad takes the rendered image's own size, not the measured one, so glyphs aren't
            // stretched.
            glm::vec2 size(static_cast<float>(t.width) / ppu, static_cast<float>(t.height) / ppu);
            Rect at{p.topLeft.x + pass.offset.x, p.topLeft.y - size.y + pass.offset.y, size.x,
                    size.y};
            std::vector<float> v;
            QuadVertices(v, at, {0.0f, 0.0f, 1.0f, 1.0f});
            glm::vec4 c = pass.color ? *pass.color : p.color;
            c.w *= groupAlpha;
            // An effect alpha of 0.5 in a group at 0.5 over text at 0.8 ends up at 0.2.
            if (pass.color && pass.useGraphicAlpha) c.w *= p.color.w;
            Submit(mvp, v, c, t.id);
        }
    }
}

// The clip is passed by value, so a mask narrows it for its own subtree and siblings are
// untouched.
void UiRenderer::Visit(const Walk& w, const Transform& t, const glm::mat4& parentMatrix,
                       const glm::vec2& parentSize, std::optional<Rect> clip) {
    GameObject* go = t.gameObject();
    if (!go->activeInHierarchy()) return;
    // A disabled canvas hides its subtree, and one that overrides sorting is drawn as its own
    // layer. The layer's own canvas is exempt, otherwise its walk would end at once.
    if (auto* c = go->GetComponent<Canvas>();
        c && c != w.layer && (!c->enabled() || c->overrideSorting()))
        return;
    glm::mat4 m = parentMatrix * LocalMatrix(t);
    // Without a RectTransform, the children lay themselves out against a parent of size zero.
    glm::vec2 size(0.0f);
    if (auto* rt = go->GetComponent<RectTransform>()) {
        Rect r = rt->RectInParentOfSize(parentSize);
        size = r.size();
        std::vector<Graphic*> graphics = go->GetComponents<Graphic>();
        if (!graphics.empty()) {
            // Set again for each object with graphics, since the subtree visited before may have
            // left another scissor.
            ApplyClip(clip, w.worldSpace);
            float group = CanvasGroup::AlphaOf(*go);
            for (Graphic* g : graphics) {
                if (!g->isActiveAndEnabled()) continue;
                if (auto* img = dynamic_cast<Image*>(g))
                    DrawImage(w, *img, m, r, img->color().w * group);
                else if (auto* txt = dynamic_cast<Text*>(g))
                    DrawText(w, *txt, m, r, group);
            }
        }
        // Applied after the object's own graphics, so the mask limits its children and not its own
        // image.
        if (auto* mask = go->GetComponent<Mask>(); mask && mask->enabled())
            clip = Intersect(clip, ScreenBounds(m, r));
    }
    for (const Transform* child : t.children()) Visit(w, *child, m, size, clip);
}

void UiRenderer::DrawLayers(bool worldSpace, const glm::mat4& projection) {
    struct Layer {
        Canvas* canvas;
        int order;
        std::vector<int> key;
    };
    std::vector<Layer> layers;
    for (Canvas* c : ui_detail::Canvases()) {
        if (!c->gameObject()->activeInHierarchy() || !c->isShown()) continue;
        // Other nested canvases are drawn during the walk of the canvas above them.
        if (!(c->isRootCanvas() || c->overrideSorting())) continue;
        // The mode is taken from the root, so a nested layer is drawn in the same pass as its root
        // canvas.
        bool world = c->rootCanvas()->renderMode() == RenderMode::WorldSpace;
        if (world != worldSpace) continue;
        layers.push_back({c, c->renderSortingOrder(), HierarchyKey(*c->gameObject())});
    }
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    shader_.Use(*gl_);
    gl_->Uniform1i(uTex_, 0);
    gl_->ActiveTexture(GL_TEXTURE0);
    for (const Layer& l : layers) {
        const Transform* t = l.canvas->transform();
        // The walk starts at the canvas itself, so the transforms above it have to be supplied
        // here.
        glm::mat4 parent = t->parent() ? t->parent()->localToWorldMatrix() : glm::mat4(1.0f);
        RectTransform* pr = l.canvas->rectTransform()->parentRect();
        // Each layer starts with no clip, so masks above a nested canvas that overrides sorting
        // don't reach it.
        Visit({l.canvas, projection, worldSpace}, *t, parent, pr ? pr->size() : glm::vec2(0.0f),
              std::nullopt);
    }
    // A scissor left on would also cut later drawing and clears.
    gl_->Disable(GL_SCISSOR_TEST);
}

void UiRenderer::DrawWorldCanvases(const glm::mat4& viewProjection) {
    const GlApi& gl = *gl_;
    gl.Enable(GL_DEPTH_TEST);
    // Test depth but don't write it: the world can hide a canvas, while canvases cover each other
    // by sort order alone. Writing is turned on again afterwards because GL's depth clear obeys
    // this mask.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawLayers(true, viewProjection);
    gl.DepthMask(GL_TRUE);
}

void UiRenderer::DrawOverlay(int width, int height) {
    const GlApi& gl = *gl_;
    gl.Disable(GL_DEPTH_TEST);
    gl.Enable(GL_BLEND);
    // Alpha is blended with its own factors so an opaque target stays opaque: drawing at 0.5 gives
    // 0.5 + 1 * 0.5 = 1.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel with the origin at the lower left, the same space the scissor uses.
    glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f,
                                      static_cast<float>(height), -100000.0f, 100000.0f);
    DrawLayers(false, projection);
}

// Call once per frame after drawing. An image last drawn in frame 10 survives until the counter
// reaches 131, when the difference first exceeds 120.
void UiRenderer::EndFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextTextureFrames) {
            if (it->second.id) gl_->DeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render
