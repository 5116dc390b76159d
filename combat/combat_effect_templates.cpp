/*
 * Registers, under resource paths, the callbacks that furnish an object as a projectile, trail,
 * effect, ground area, mine or chicken. The small helpers add shapes, particles and animators to
 * the root they are given, and the callbacks combine them with the gameplay components. Paths and
 * area radii are read from the design tables during registration and stay as they were then, even
 * if the tables change later.
 */
#include "combat/combat_effect_templates.h"

#include <memory>
#include <set>
#include <string>

#include "combat/bullet.h"
#include "combat/mine.h"
#include "combat/obstacle_bomb.h"
#include "foundation/data/data_manager.h"
#include "match/network_view.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/body.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace {

using engine::Body;
using engine::GameObject;
using engine::RenderKind;

// Sizes are full extents, not radii, which is why Area doubles its radius. The body is returned so
// that callers can go on to set its colour.
Body* Shape(GameObject& o, Body::Shape shape, const glm::vec3& size, RenderKind kind) {
    auto* body = o.AddComponent<Body>();
    body->SetShape(shape);
    body->SetSize(size);
    body->SetKind(kind);
    return body;
}

// A short-lived visual: a puff of particles and, for the bigger ones, a body.
void Effect(GameObject& root, float size, bool withBody, const glm::vec4& colour) {
    if (withBody) Shape(root, Body::Shape::Sphere, glm::vec3(size), RenderKind::Effect);
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetLoop(false);
    // One burst and no loop, so the puff ends by itself. Speed and particle size follow `size`:
    // the explosion's 3.0 gives speed 6 and particles of 0.6, which fly about 2.4 units in their
    // 0.4 s.
    ps->SetBurstCount(12);
    ps->SetLifetime(0.4f);
    ps->SetSpeed(size * 2.0f);
    ps->SetSize(size * 0.2f);
    // The colour goes to the particles alone; the optional body keeps the look of its render kind.
    ps->SetColor(colour);
}

// An area's animator: "Out" plays its fade.
std::shared_ptr<const engine::AnimatorController> AreaAnimatorController() {
    // Built once and shared by fire and honey areas; the animator on each object keeps its own
    // parameter values.
    static const auto c = [] {
        engine::AnimatorController a;
        a.name = "ObstacleArea";
        a.parameters = {{"Out", engine::AnimatorParameterType::Bool}};
        engine::AnimatorLayer layer;
        layer.name = "Base Layer";
        layer.defaultState = "Idle";
        layer.states = {{"Idle", 1.0f, 1.0f, true, {}}, {"Out", 1.0f, 1.0f, false, {}}};
        // There is no transition back, so lowering "Out" does not return an area that has begun to
        // fade to "Idle".
        layer.transitions = {{"Idle", "Out", {{engine::AnimatorConditionMode::If, "Out"}}}};
        a.layers = {layer};
        return std::make_shared<const engine::AnimatorController>(std::move(a));
    }();
    return c;
}

// A ground area of an obstacle bomb: a flat see-through disc the size of
// its record's radius (Initialize scales it to the thrown radius), with the
// animator whose "Out" plays the fade.
void Area(GameObject& root, BOMB_TYPE type, float radius) {
    // A radius of 4 gives a disc 8 wide and 0.05 high.
    Shape(root, Body::Shape::Sphere, {radius * 2.0f, 0.05f, radius * 2.0f},
          type == BOMB_TYPE::FIRE ? RenderKind::FireArea : RenderKind::HoneyArea);
    root.AddComponent<engine::Animator>()->SetController(AreaAnimatorController());
    // The type set here is what tells the two kinds of area apart for ObstacleBomb; the component
    // is otherwise the same.
    root.AddComponent<ObstacleBomb>()->_type = type;
}

float RadiusOf(const char* weapon, float fallback) {
    const WeaponData* w = DataManager::GetWeaponData(weapon);
    // A missing record and a radius of 0 or less both give the fallback, so an area never starts
    // with an empty disc.
    return w && w->_radius > 0.0f ? w->_radius : fallback;
}

}  // namespace

void RegisterCombatEffectTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate(Bullet::TEMPLATE, [](GameObject& r) {
        Shape(r, Body::Shape::Sphere, glm::vec3(0.12f), RenderKind::Projectile);
        // This is the one template here with the Bullet component. The projectile models below add
        // looks and, for bombs, a blinking light, but no flight or hit code of their own.
        r.AddComponent<Bullet>();
    });
    // Projectile models of the thrown weapons and rockets.
    for (const char* path : {"Prefab/Projectile/Acid", "Prefab/Projectile/Spit"})
        Resources::RegisterTemplate(path, [](GameObject& r) {
            Shape(r, Body::Shape::Sphere, glm::vec3(0.3f), RenderKind::Projectile)
                ->SetColor({0.5f, 0.9f, 0.2f, 1.0f});
        });
    for (const char* path :
         {"Prefab/Projectile/Grenade", "Prefab/Projectile/FireBomb", "Prefab/Projectile/HoneyBomb"})
        Resources::RegisterTemplate(path, [](GameObject& r) {
            Shape(r, Body::Shape::Sphere, glm::vec3(0.3f), RenderKind::Projectile);
            // A bomb's light blinks while it flies.
            GameObject* light = GameObject::Create("Light", r.transform());
            light->AddComponent<engine::Light>()->SetRange(2.0f);
            r.AddComponent<PipeBomb>();
        });
    Resources::RegisterTemplate("Prefab/Projectile/Rocket", [](GameObject& r) {
        // The long side lies along z, the direction the model faces.
        Shape(r, Body::Shape::Capsule, {0.2f, 0.2f, 0.6f}, RenderKind::Projectile);
    });
    // Trails: a trail renderer with its smoke.
    for (const char* path : {"Prefab/Effect/FX_Trail", "Prefab/Effect/FX_RocketTrail"})
        Resources::RegisterTemplate(path, [](GameObject& r) {
            auto* trail = r.AddComponent<engine::TrailRenderer>();
            // A ribbon point lasts 0.15 s, so a projectile at 20 units per second draws about 3
            // units of trail.
            trail->SetTime(0.15f);
            trail->SetWidth(0.05f);
            auto* ps = r.AddComponent<engine::ParticleSystem>();
            ps->SetLoop(true);
            // At 20 particles a second living 0.3 s each, about 6 puffs of smoke are in the air at
            // a time.
            ps->SetEmissionRate(20.0f);
            ps->SetLifetime(0.3f);
        });
    // Flashes and hits.
    struct Puff {
        const char* path;
        float size;
        bool body;
        glm::vec4 colour;
    };
    const Puff puffs[] = {
        {"Prefab/Effect/FX_Gunflash", 0.3f, false, {1.0f, 0.85f, 0.3f, 1.0f}},
        {"Prefab/Effect/FX_Hit", 0.3f, false, {1.0f, 1.0f, 0.8f, 1.0f}},
        {"Prefab/Effect/FX_AcidHit", 1.0f, true, {0.5f, 0.9f, 0.2f, 1.0f}},
        {"Prefab/Effect/FX_Explosion", 3.0f, true, {1.0f, 0.5f, 0.1f, 1.0f}},
        {"Prefab/Effect/FX_Scratch", 0.5f, false, {0.8f, 0.1f, 0.1f, 1.0f}},
        {"Prefab/Effect/Critical", 0.5f, true, {1.0f, 0.2f, 0.2f, 1.0f}},
        {"Prefab/Effect/FX_Dash", 0.6f, false, {0.6f, 0.9f, 1.0f, 1.0f}},
        {"Prefab/Effect/FX_Heart_ZP_Area", 1.0f, true, {1.0f, 0.4f, 0.7f, 1.0f}},
        {"Prefab/Effect/FX_Heart_ZP", 0.3f, true, {1.0f, 0.4f, 0.7f, 1.0f}},
    };
    for (const Puff& p : puffs) {
        // The callback outlives this function and its local table, so it must hold a copy of the
        // row; a captured reference would dangle.
        Puff copy = p;
        Resources::RegisterTemplate(
            p.path, [copy](GameObject& r) { Effect(r, copy.size, copy.body, copy.colour); });
    }
    // The 4.0 applies when the record has no usable radius. The callbacks capture the numbers by
    // value.
    const float fireRadius = RadiusOf("FireBomb", 4.0f);
    const float honeyRadius = RadiusOf("HoneyBomb", 4.0f);
    Resources::RegisterTemplate("Prefab/Effect/FX_FireArea", [fireRadius](GameObject& r) {
        Area(r, BOMB_TYPE::FIRE, fireRadius);
    });
    Resources::RegisterTemplate("Prefab/Effect/FX_HoneyArea", [honeyRadius](GameObject& r) {
        Area(r, BOMB_TYPE::HONEY, honeyRadius);
    });
    // The mine: a networked object with its blinking light.
    if (const WeaponData* mine = DataManager::GetWeaponData(Mine::RECORD)) {
        if (!mine->_prefabPath.empty())
            Resources::RegisterTemplate("Prefab/" + mine->_prefabPath, [](GameObject& r) {
                Shape(r, Body::Shape::Box, {0.5f, 0.1f, 0.5f}, RenderKind::Mine);
                r.AddComponent<NetworkView>();
                GameObject* light = GameObject::Create("Light", r.transform());
                // The box reaches 0.05 above its centre, so at 0.15 the light sits clear of its
                // top.
                light->transform()->SetLocalPosition({0.0f, 0.15f, 0.0f});
                light->AddComponent<engine::Light>()->SetRange(1.5f);
                r.AddComponent<PipeBomb>();
                r.AddComponent<Mine>();
            });
    }
    // The chicken on a carrier's back.
    if (const WeaponData* chicken = DataManager::GetWeaponData("Chicken"))
        if (!chicken->_prefabPath.empty())
            Resources::RegisterTemplate("Prefab/" + chicken->_prefabPath, [](GameObject& r) {
                Shape(r, Body::Shape::Sphere, {0.5f, 0.5f, 0.6f}, RenderKind::Custom)
                    ->SetColor({1.0f, 1.0f, 0.95f, 1.0f});
            });
}
