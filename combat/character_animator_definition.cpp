/*
 * Describes the character's animation as data: states with their lengths, and transitions that
 * fire when their conditions on the parameters hold. Moving, idling and dying sit on one layer and
 * shots on the other, so a unit can run and shoot at once. CharacterAnimation writes the
 * parameters that these conditions read, so names and thresholds must agree with it.
 */
#include "combat/character_animator_definition.h"

#include <string>

namespace {

using engine::AnimatorController;
using engine::AnimatorLayer;
using Mode = engine::AnimatorConditionMode;
using Type = engine::AnimatorParameterType;

AnimatorController BuildCharacter() {
    AnimatorController c;
    c.name = "Character";
    c.parameters = {
        {"WeaponType_int", Type::Int}, {"Speed_f", Type::Float},     {"Shoot_b", Type::Bool},
        {"Death_t", Type::Trigger},    {"DeathType_int", Type::Int}, {"Idle_int", Type::Int},
    };

    AnimatorLayer base;
    base.name = "Base Layer";
    base.defaultState = "m_pistol_idle_A";
    base.states = {{"m_pistol_idle_A", 2.0f, 1.0f, true, {}},
                   {"Run", 0.7f, 1.0f, true, {}},
                   {"Death_1", 1.2f, 1.0f, false, {}},
                   {"Death_2", 1.4f, 1.0f, false, {}}};
    // An empty source means the transition can start from any state. The two conditions on
    // "DeathType_int" exclude each other, so one trigger starts one death: 2 gives "Death_2", 0 or
    // 1 gives "Death_1".
    base.transitions = {
        {"", "Death_1", {{Mode::If, "Death_t"}, {Mode::NotEqual, "DeathType_int", 2}}},
        {"", "Death_2", {{Mode::If, "Death_t"}, {Mode::Equals, "DeathType_int", 2}}},
        {"m_pistol_idle_A", "Run", {{Mode::Greater, "Speed_f", 0.5f}}},
        {"Run", "m_pistol_idle_A", {{Mode::Less, "Speed_f", 0.5f}}},
    };
    for (int n = 1; n <= 5; ++n) {
        std::string idle = "Idle_" + std::to_string(n);
        base.states.push_back({idle, 2.5f, 1.0f, true, {}});
        auto k = static_cast<float>(n);
        // With "Idle_int" 3 and speed 0 the unit enters "Idle_3". A change to 4 goes back through
        // "m_pistol_idle_A" first, since variants have no direct link.
        base.transitions.push_back(
            {"m_pistol_idle_A",
             idle,
             {{Mode::Equals, "Idle_int", k}, {Mode::Less, "Speed_f", 0.5f}}});
        base.transitions.push_back({idle, "m_pistol_idle_A", {{Mode::NotEqual, "Idle_int", k}}});
        base.transitions.push_back({idle, "Run", {{Mode::Greater, "Speed_f", 0.5f}}});
    }

    AnimatorLayer upper;
    upper.name = "Upper Layer";
    upper.defaultState = "m_pistol_idle_A";
    upper.states = {{"m_pistol_idle_A", 2.0f, 1.0f, true, {}}};
    // Shot clip per weapon animation type: pistols and rifles short, the
    // sniper and rocket slow, melee (7) a full swing.
    const float shotLength[10] = {0.4f, 0.35f, 0.3f, 0.6f, 0.3f, 1.0f, 0.8f, 0.8f, 1.0f, 0.5f};
    for (int n = 0; n < 10; ++n) {
        std::string shot = "Shot_" + std::to_string(n);
        upper.states.push_back({shot, shotLength[n], 1.0f, false, {}});
        upper.transitions.push_back(
            {"m_pistol_idle_A",
             shot,
             {{Mode::If, "Shoot_b"}, {Mode::Equals, "WeaponType_int", static_cast<float>(n)}}});
        // The way back tests the flag alone, so a weapon change during a shot does not cut the
        // clip.
        upper.transitions.push_back({shot, "m_pistol_idle_A", {{Mode::IfNot, "Shoot_b"}}});
    }
    c.layers = {base, upper};
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController() {
    // Built on the first call; later calls copy the pointer.
    static const auto c = std::make_shared<const AnimatorController>(BuildCharacter());
    return c;
}
