/*
 * Fills the resource registry with the recipes that turn an empty game object into a zombie, an
 * item box, a crate or an effect. A zombie comes in two halves: the root template carries the
 * network view, agent, collider and zombie component, and a separate body template, loaded when
 * the zombie starts, carries the drawn shape and the animator. The two halves meet only through
 * resource names, so a name built here must match the one Zombie::FirstFrame formats. The recipes
 * run later than the registration, so they capture plain ids and enum values and hold no pointer
 * to a record.
 */
#include "world/world_templates.h"

#include <string>

#include <fmt/format.h>

#include "combat/character_animation.h"
#include "combat/character_animator_definition.h"
#include "combat/template_parts.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "foundation/data/records/zombie_data.h"
#include "foundation/util/animation_callback.h"
#include "foundation/util/event_receiver.h"
#include "hud/hp_bar_ui.h"
#include "match/network_view.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/body.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "world/crate_animator_definition.h"
#include "world/drop_box.h"
#include "world/item_box.h"
#include "world/treasure_zombie.h"
#include "world/zombie.h"
#include "world/zombie_tree.h"

namespace {

using engine::GameObject;

using templateparts::Child;
using templateparts::Shape;

// A zombie: its view, agent, hit capsule, sound, animation driver, shadow
// and HP bar around the zombie component `add` makes. The body comes at
// its first frame.
template <typename Z>
Z* BuildZombie(GameObject& root, int zombieID) {
    root.SetLayer(engine::LayerMask::kUnit);
    // The view comes before the zombie component because Zombie::Awake looks it up to register
    // itself as the observed object of the stream.
    root.AddComponent<NetworkView>();
    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(0.4f);
    agent->SetHeight(1.8f);
    agent->SetStoppingDistance(0.5f);
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    // Half of the 1.8 height, so the capsule stands on the root's origin instead of being sunk
    // into the ground by half.
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    root.AddComponent<engine::AudioSource>()->SetSpatial(true);
    root.AddComponent<CharacterAnimation>();
    // Raised slightly so the flat box does not lie in the ground plane.
    GameObject* shadow = Child(root, "Shadow", {0.0f, 0.02f, 0.0f});
    Shape(*shadow, engine::Body::Shape::Box, {1.0f, 0.02f, 1.0f}, engine::RenderKind::Custom)
        ->SetColor({0.0f, 0.0f, 0.0f, 0.4f});
    GameObject* hp = Child(root, "HPBarUI", {0.0f, 2.2f, 0.0f});
    hp->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    engine::RectTransform::Of(*hp)->SetSizeDelta({1.2f, 0.3f});
    auto* bar = hp->AddComponent<HPBarUI>();
    GameObject* fill = Child(*hp, "Bar");
    auto* image = fill->AddComponent<engine::Image>();
    image->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
    engine::RectTransform::Of(*fill)->SetSizeDelta({1.0f, 0.1f});
    bar->_bar = image;
    // Added last, when the parts it points to exist; the assignments below wire them in.
    Z* zombie = root.AddComponent<Z>();
    zombie->_agent = agent;
    zombie->_capsule = capsule;
    zombie->_shadow = shadow;
    // Must be set before the zombie starts: Zombie::FirstFrame looks its record up by this id, and
    // the record decides the body, hit points, speed and weapon.
    zombie->_zombieID = zombieID;
    return zombie;
}

// A zombie body: the drawn capsule, its animator, the hand the throw leaves
// from and the head the hearts sit on. A throw flies level at the hand's
// height, so the hand stays below a player's head also on the bodies of
// the larger special zombies.
void BuildZombieBody(GameObject& root, engine::RenderKind kind) {
    // Matches the collider of BuildZombie: 0.8 wide is twice the radius of 0.4, and the 0.9 offset
    // puts the feet at the origin. A change to one needs the same change in the other.
    Shape(root, engine::Body::Shape::Capsule, {0.8f, 1.8f, 0.8f}, kind, {0.0f, 0.9f, 0.0f});
    root.AddComponent<engine::Animator>()->SetController(CharacterAnimatorController());
    root.AddComponent<EventReceiver>();
    // Offsets add up from here: the hand is at 0.8 + 0.15 = 0.95 and the head at 0.8 + 0.9 = 1.7.
    // On a special body, scaled by 1.5, the hand rises to 1.425.
    GameObject* bone = Child(root, "Bip001", {0.0f, 0.8f, 0.0f});
    // Zombie::InitBody finds this child by its name and takes it as the shot point; renaming it
    // would leave the zombie without one from this body.
    Child(*bone, "R_hand_container", {0.35f, 0.15f, 0.3f});
    Child(*bone, "Bip001 HeadNub", {0.0f, 0.9f, 0.0f});
}

// One recipe serves each item record; only the kind stored on the ItemBox tells the boxes apart.
// The box is 0.4 high and centred at 0.2, so it rests on the ground.
void BuildItemBox(GameObject& root, ITEMBOX_TYPE kind) {
    root.AddComponent<NetworkView>();
    Shape(root, engine::Body::Shape::Box, {0.6f, 0.4f, 0.6f}, engine::RenderKind::ItemBox,
          {0.0f, 0.2f, 0.0f});
    GameObject* effect = Child(root, "effect", {0.0f, 0.6f, 0.0f});
    Shape(*effect, engine::Body::Shape::Sphere, {0.3f, 0.3f, 0.3f}, engine::RenderKind::Effect);
    root.AddComponent<ItemBox>()->_itemType = kind;
}

// The animator and its callback sit on the child, not the root, and the DropBox reaches them
// through _body. Unlike an item box, the crate gets no NetworkView here.
void BuildCrate(GameObject& root, DROPBOX_TYPE type) {
    auto* crate = root.AddComponent<DropBox>();
    crate->_type = type;
    GameObject* body = Child(root, "Body");
    Shape(*body, engine::Body::Shape::Box, {1.2f, 1.2f, 1.2f}, engine::RenderKind::ItemBox,
          {0.0f, 0.6f, 0.0f});
    body->AddComponent<engine::Animator>()->SetController(CrateFallAnimatorController());
    body->AddComponent<AnimationCallback>();
    crate->_body = body;
}

void BuildEffect(GameObject& root, const glm::vec3& size) {
    Shape(root, engine::Body::Shape::Sphere, size, engine::RenderKind::Effect);
}

}  // namespace

// The zombie and item loops read the records at the moment of this call, so a record added
// afterwards gets no template.
void RegisterWorldTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate("Prefab/Zombie", [](GameObject& r) { BuildZombie<Zombie>(r, 1); });
    Resources::RegisterTemplate("Prefab/Zombie_Treasure", [](GameObject& r) {
        // The treasure zombie is the only one here with a behaviour tree. Its id is 0 because its
        // record is drawn for each spawn and travels in the instantiation data.
        r.AddComponent<BehaviorTreeZombie>();
        BuildZombie<TreasureZombie>(r, 0);
    });
    // The zero in the format is literal, so the names run from zombie_00 to zombie_06. From ten
    // bodies on it would give zombie_010; Zombie::FirstFrame uses the same format and has to
    // change with it.
    for (int body = 0; body < Zombie::NORMAL_BODY_COUNT; ++body)
        Resources::RegisterTemplate(
            fmt::format("Prefab/Zombie/zombie_0{}", body),
            [](GameObject& r) { BuildZombieBody(r, engine::RenderKind::NormalZombie); });
    for (ZOMBIE_TYPE type : {ZOMBIE_TYPE::SPECIAL, ZOMBIE_TYPE::TREASURE}) {
        const engine::RenderKind kind = type == ZOMBIE_TYPE::SPECIAL
                                            ? engine::RenderKind::SpecialZombie
                                            : engine::RenderKind::TreasureZombie;
        for (const auto& entry : DataManager::GetZombieDic(type)) {
            const ZombieData* z = &entry.value;
            // The record's name is the key here and in Zombie::FirstFrame. The kind is captured by
            // value, since the loop variable is gone when the recipe runs.
            Resources::RegisterTemplate("Prefab/Zombie/" + z->_name,
                                        [kind](GameObject& r) { BuildZombieBody(r, kind); });
            // A special record also needs its own root template, because its id is fixed there;
            // treasure records share the one above.
            if (type != ZOMBIE_TYPE::SPECIAL) continue;
            const int id = z->_id;
            Resources::RegisterTemplate(fmt::format("Prefab/Zombie_Special_{}", id),
                                        [id](GameObject& r) { BuildZombie<Zombie>(r, id); });
        }
    }
    // Ids start at 1 and the count itself is included; an id without a record is skipped.
    for (int id = 1; id <= DataManager::GetItemCount(); ++id) {
        const ItemData* item = DataManager::GetItemData(id);
        if (!item) continue;
        // The record id doubles as the enum value, so the ids in the item data and the numbers of
        // ITEMBOX_TYPE have to stay in step.
        const auto kind = static_cast<ITEMBOX_TYPE>(item->_id);
        Resources::RegisterTemplate("Prefab/Items/" + item->_name,
                                    [kind](GameObject& r) { BuildItemBox(r, kind); });
    }
    Resources::RegisterTemplate("Prefab/Items/DropBox",
                                [](GameObject& r) { BuildCrate(r, DROPBOX_TYPE::NONE); });
    Resources::RegisterTemplate("Prefab/Items/ChickenBox",
                                [](GameObject& r) { BuildCrate(r, DROPBOX_TYPE::CHICKEN); });
    // Loaded by Zombie::ShowFindMarker, which places it over the head.
    Resources::RegisterTemplate("UI/ZombieFind", [](GameObject& r) {
        Shape(r, engine::Body::Shape::Sphere, {0.3f, 0.3f, 0.3f}, engine::RenderKind::Effect);
    });
    Resources::RegisterTemplate("Prefab/Effect/FX_Heart_Zombie",
                                [](GameObject& r) { BuildEffect(r, glm::vec3(0.5f)); });
    Resources::RegisterTemplate("Prefab/Effect/FX_Heart_Zombie_idle",
                                [](GameObject& r) { BuildEffect(r, glm::vec3(0.25f)); });
}
