/*
 * Builds the characters, bodies, weapon models, simple effects and camera rig, and registers them
 * under their resource paths. BuildCharacter makes the gameplay object and stores its helper
 * objects in the Player's fields; the visible body is a template of its own, made by BuildBody.
 * RegisterCombatTemplates takes body and weapon paths from the skin and weapon tables, so those
 * must be loaded before it runs. It ends by registering the effect templates too.
 */
#include "combat/combat_templates.h"

#include <functional>
#include <set>
#include <string>

#include "combat/character_animation.h"
#include "combat/character_animator_definition.h"
#include "combat/combat_effect_templates.h"
#include "combat/main_camera.h"
#include "combat/player.h"
#include "combat/rig_animator_definitions.h"
#include "combat/template_parts.h"
#include "foundation/data/data_manager.h"
#include "foundation/util/event_receiver.h"
#include "hud/hp_bar_ui.h"
#include "hud/nickname_ui.h"
#include "match/network_view.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layers.h"
#include "platform/render/body.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_effects.h"

namespace {

using engine::GameObject;

using templateparts::Child;
using templateparts::Shape;

// A ground shadow: a flat disc at the feet.
GameObject* ShadowDisc(GameObject& root, const std::string& name, const glm::vec4& colour) {
    // Raised by 0.02, the disc spans 0.01 to 0.03 above the feet, so it does not share a plane
    // with the ground.
    GameObject* o = Child(root, name, {0.0f, 0.02f, 0.0f});
    Shape(*o, engine::Body::Shape::Box, {1.0f, 0.02f, 1.0f}, engine::RenderKind::Custom)
        ->SetColor(colour);
    return o;
}

// A label over the head: a world-space canvas with a text.
GameObject* OverheadCanvas(GameObject& root, const std::string& name, float height) {
    GameObject* o = Child(root, name, {0.0f, height, 0.0f});
    o->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    // In world space the canvas is measured in world units, hence 1.2 by 0.3 and not pixels.
    engine::RectTransform::Of(*o)->SetSizeDelta({1.2f, 0.3f});
    return o;
}

}  // namespace

// Builds everything a character has apart from its body. `addPlayer` adds the component, so a
// caller can supply a class derived from Player; it must not return null, as the result is used at
// once. When it runs, the network view, controller, audio source and CharacterAnimation are
// already on the root, while the shadows, bars and markers are not.
Player* BuildCharacter(GameObject& root, const std::function<Player*(GameObject&)>& addPlayer) {
    root.SetLayer(engine::LayerMask::kUnit);
    root.AddComponent<NetworkView>();
    auto* controller = root.AddComponent<engine::CharacterController>();
    controller->SetRadius(0.4f);
    controller->SetHeight(1.8f);
    // Half the height, so the controller reaches from 0 to 1.8 and the object's origin is at the
    // feet.
    controller->SetCenter({0.0f, 0.9f, 0.0f});
    auto* audio = root.AddComponent<engine::AudioSource>();
    audio->SetSpatial(true);
    root.AddComponent<CharacterAnimation>();
    Player* player = addPlayer(root);
    player->_controller = controller;

    // The three discs have the same size and place and differ only in colour, so they are meant to
    // be shown one at a time.
    player->_shadow = ShadowDisc(root, "Shadow", {0.0f, 0.0f, 0.0f, 0.4f});
    player->_redShadow = ShadowDisc(root, "RedShadow", {0.9f, 0.2f, 0.2f, 0.5f});
    player->_blueShadow = ShadowDisc(root, "BlueShadow", {0.2f, 0.4f, 0.9f, 0.5f});

    // Above the 1.8 tall body. The bar is 0.1 high and ends at about 2.25; the nickname's canvas,
    // centred on 2.45, begins at about 2.3, so the two do not cover each other.
    GameObject* hp = OverheadCanvas(root, "HPBarUI", 2.2f);
    auto* bar = hp->AddComponent<HPBarUI>();
    GameObject* fill = Child(*hp, "Bar");
    auto* image = fill->AddComponent<engine::Image>();
    image->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
    engine::RectTransform::Of(*fill)->SetSizeDelta({1.0f, 0.1f});
    bar->_bar = image;

    GameObject* label = OverheadCanvas(root, "NicknameUI", 2.45f);
    auto* nickname = label->AddComponent<NicknameUI>();
    GameObject* textObject = Child(*label, "Text");
    auto* text = textObject->AddComponent<engine::Text>();
    textObject->AddComponent<engine::Outline>();
    // The text starts with its outline on and its shadow off. NicknameUI gets the object as well
    // as the text, which gives it access to both effects.
    textObject->AddComponent<engine::Shadow>()->SetEnabled(false);
    nickname->_nickname = text;
    nickname->_shadowObject = textObject;
    // The name starts hidden, while the health bar's object is left active.
    label->SetActive(false);

    GameObject* aim = Child(root, "Pointer");
    auto* line = aim->AddComponent<engine::LineRenderer>();
    // Only the renderer is off, the object stays active: showing the line takes SetEnabled,
    // whereas the bomb markers below need SetActive.
    line->SetEnabled(false);
    player->_pointer = line;

    GameObject* area = Child(root, "BombArea", {0.0f, 0.05f, 0.0f});
    // One unit across, so the scale is the diameter: a scale of 8 marks a radius of 4.
    Shape(*area, engine::Body::Shape::Sphere, {1.0f, 0.02f, 1.0f}, engine::RenderKind::Effect);
    area->SetActive(false);
    player->_bombArea = area;
    GameObject* target = Child(root, "BombTarget", {0.0f, 0.05f, 0.0f});
    Shape(*target, engine::Body::Shape::Sphere, {1.0f, 0.02f, 1.0f}, engine::RenderKind::Effect);
    target->SetActive(false);
    player->_bombTarget = target;

    // The flat markers lie at different heights, shadows at 0.02, bomb markers at 0.05 and arrows
    // at 0.1, so they do not flicker through each other.
    GameObject* red = Child(root, "RedArrow", {0.0f, 0.1f, 0.0f});
    Shape(*red, engine::Body::Shape::Box, {0.2f, 0.02f, 0.8f}, engine::RenderKind::Custom)
        ->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
    player->_redArrow = red;
    GameObject* blue = Child(root, "BlueArrow", {0.0f, 0.1f, 0.0f});
    Shape(*blue, engine::Body::Shape::Box, {0.2f, 0.02f, 0.8f}, engine::RenderKind::Custom)
        ->SetColor({0.2f, 0.4f, 0.9f, 1.0f});
    player->_blueArrow = blue;
    return player;
}

namespace {

// A character body: the drawn capsule, its animator, the bone whose scale
// the weapon in hand undoes, and the sockets the character code looks up.
void BuildBody(GameObject& root, engine::RenderKind kind) {
    // Matches the controller made in BuildCharacter: 0.8 wide for its radius of 0.4, 1.8 high,
    // feet at the origin.
    Shape(root, engine::Body::Shape::Capsule, {0.8f, 1.8f, 0.8f}, kind, {0.0f, 0.9f, 0.0f});
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(CharacterAnimatorController());
    root.AddComponent<EventReceiver>();
    // The sockets hang from this bone, so their heights count from 1.0: the crown's 0.95 puts it
    // at 1.95, just over the capsule's top, and the hands' 0.3 puts them at 1.3. The names are
    // lookup keys and must stay as they are.
    GameObject* bone = Child(root, "Bip001", {0.0f, 1.0f, 0.0f});
    Child(*bone, "R_hand_container", {0.35f, 0.3f, 0.3f});
    Child(*bone, "L_hand_container", {-0.35f, 0.3f, 0.3f});
    Child(*bone, "Soc_pan", {0.0f, 0.4f, -0.3f});
    Child(*bone, "Soc_Crown", {0.0f, 0.95f, 0.0f});
    Child(*bone, "Backpack_container", {0.0f, 0.5f, -0.35f});
}

// A weapon model: a small box with its muzzle and flash sockets.
void BuildWeapon(GameObject& root, bool minigun) {
    Shape(root, engine::Body::Shape::Box, {0.1f, 0.15f, 0.6f}, engine::RenderKind::Custom)
        ->SetColor({0.2f, 0.2f, 0.2f, 1.0f});
    // The box ends at 0.3 in front, so bullets start 0.05 and flashes 0.1 beyond the barrel.
    Child(root, "Soc_Bullet", {0.0f, 0.05f, 0.35f});
    Child(root, "Soc_Gunflash", {0.0f, 0.05f, 0.4f});
    // Other weapons have no animator, so code that spins a barrel must cope with finding none.
    if (minigun) root.AddComponent<engine::Animator>()->SetController(MinigunAnimatorController());
}

// Just a shape, with no particles and no timer of its own.
void BuildEffect(GameObject& root, const glm::vec3& size) {
    Shape(root, engine::Body::Shape::Sphere, size, engine::RenderKind::Effect);
}

void BuildCameraRig(GameObject& root) {
    auto* rig = root.AddComponent<MainCamera>();
    GameObject* shot = Child(root, "DieShot");
    shot->AddComponent<engine::Animator>()->SetController(CameraRigAnimatorController());
    // The camera hangs from the root, not from "DieShot". From 9 up and 7 back, a pitch of 50
    // degrees meets the ground about 7.55 ahead, roughly half a unit past the rig's origin.
    GameObject* cam = Child(root, "Camera", {0.0f, 9.0f, -7.0f});
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    cam->AddComponent<engine::Camera>();
    rig->_cameraObject = cam;
}

}  // namespace

void RegisterCombatTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate("Prefab/Player", [](GameObject& r) {
        BuildCharacter(r, [](GameObject& o) { return o.AddComponent<Player>(); });
    });
    Resources::RegisterTemplate("Prefab/MainCamera", &BuildCameraRig);
    Resources::RegisterTemplate(
        "Prefab/Zombie/zp", [](GameObject& r) { BuildBody(r, engine::RenderKind::NormalZombie); });
    // Skins may share a prefab; the set registers each path once.
    std::set<std::string> bodies;
    for (const auto& entry : DataManager::GetSkinDic())
        if (!entry.value._prefab.empty()) bodies.insert(entry.value._prefab);
    for (const std::string& path : bodies)
        Resources::RegisterTemplate(path,
                                    [](GameObject& r) { BuildBody(r, engine::RenderKind::Enemy); });
    for (const auto& entry : DataManager::GetWeaponDic()) {
        const WeaponData& w = entry.value;
        if (w._prefab.empty() || w._detail == WEAPON_DETAIL::NONE) continue;
        // Decided here and captured as a plain bool, so the callback keeps no reference to the
        // table's record.
        const bool minigun = w._name == "Minigun";
        Resources::RegisterTemplate(w._prefab.path(),
                                    [minigun](GameObject& r) { BuildWeapon(r, minigun); });
    }
    Resources::RegisterTemplate("Prefab/Items/backpan", [](GameObject& r) {
        Shape(r, engine::Body::Shape::Sphere, {0.5f, 0.1f, 0.5f}, engine::RenderKind::Custom)
            ->SetColor({0.3f, 0.3f, 0.3f, 1.0f});
    });
    Resources::RegisterTemplate("Prefab/Equipment/Crown", [](GameObject& r) {
        Shape(r, engine::Body::Shape::Box, {0.4f, 0.2f, 0.4f}, engine::RenderKind::Custom)
            ->SetColor({1.0f, 0.85f, 0.1f, 1.0f});
    });
    Resources::RegisterTemplate("Prefab/Effect/FX_Shield",
                                [](GameObject& r) { BuildEffect(r, glm::vec3(2.0f)); });
    Resources::RegisterTemplate("Prefab/Effect/Block",
                                [](GameObject& r) { BuildEffect(r, glm::vec3(1.0f)); });
    Resources::RegisterTemplate("Prefab/Effect/HeadShot",
                                [](GameObject& r) { BuildEffect(r, glm::vec3(0.4f)); });
    Resources::RegisterTemplate("Prefab/Effect/FX_Hit_Grenade",
                                [](GameObject& r) { BuildEffect(r, glm::vec3(3.0f)); });
    RegisterCombatEffectTemplates();
}
