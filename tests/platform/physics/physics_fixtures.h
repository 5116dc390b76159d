/*
 * Builds box, sphere and ground colliders, each on a new game object of its own, so that a test
 * can lay out a scene in a few lines and reach each object through the returned collider.
 */
#pragma once
// Small scene pieces for the physics tests.

#include <string>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace physicstest {

// The size holds full edge lengths, not halves: size 2 centred at z = 5 puts the near face at z =
// 4.
inline engine::BoxCollider* Box(const std::string& name, glm::vec3 center, glm::vec3 size,
                                int layer = 0, bool trigger = false) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(center);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
}

inline engine::SphereCollider* Sphere(const std::string& name, glm::vec3 center, float radius,
                                      int layer = 0) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(center);
    auto* s = go->AddComponent<engine::SphereCollider>();
    s->SetRadius(radius);
    return s;
}

// Flat ground: a 100 m square slab whose top is at y = 0.
inline engine::BoxCollider* Ground() {
    auto* g = Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    g->SetStatic(true);
    return g;
}

}  // namespace physicstest
