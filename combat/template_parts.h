#pragma once
// Pieces the game's templates are made of: a named child at a local place,
// and a drawn body of one shape and render kind.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/body.h"

namespace templateparts {

inline engine::GameObject* Child(engine::GameObject& parent, const std::string& name,
                                 const glm::vec3& at = glm::vec3(0)) {
    engine::GameObject* o = engine::GameObject::Create(name, parent.transform());
    o->transform()->SetLocalPosition(at);
    return o;
}

inline engine::Body* Shape(engine::GameObject& o, engine::Body::Shape shape, const glm::vec3& size,
                           engine::RenderKind kind, const glm::vec3& center = glm::vec3(0)) {
    auto* body = o.AddComponent<engine::Body>();
    body->SetShape(shape);
    body->SetSize(size);
    body->SetCenter(center);
    body->SetKind(kind);
    return body;
}

}  // namespace templateparts
