/*
 * Builds a small playable scene from engine objects: the map first, then the units and the item
 * box, the camera, and last the interface. The handles in FieldScene are filled only at the end,
 * so a false return leaves them as they were. Afterwards CameraRig slides the camera by the input
 * axes each frame; the camera is not a child of the player and does not follow him.
 */
#include "tests/platform/render/field_scene.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/nav/map/map_builder.h"
#include "platform/nav/map/map_loader.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/body.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"

namespace rendertest {

using engine::Body;
using engine::GameObject;
using engine::RenderKind;

void CameraRig::Update() {
    // The move is along the world's x and z, so the camera's downward tilt does not make it sink.
    // The axes are not normalised together: both at 1 give about 14.1 m a second.
    glm::vec3 move(engine::Input::GetAxis("Horizontal"), 0.0f, engine::Input::GetAxis("Vertical"));
    transform()->SetPosition(transform()->position() + move * (10.0f * engine::Time::deltaTime()));
}

namespace {

// The root stands at ground level and carries the controller, while the visible capsule sits on a
// child. A height of 1.8 centred 0.9 up puts the capsule's lower end at the root.
GameObject* Unit(const char* name, const glm::vec3& at, RenderKind kind) {
    auto* root = GameObject::Create(name);
    root->transform()->SetPosition(at);
    root->AddComponent<engine::CharacterController>();
    auto* body = GameObject::Create("Body", root->transform());
    auto* b = body->AddComponent<Body>();
    b->SetShape(Body::Shape::Capsule);
    b->SetSize({0.8f, 1.8f, 0.8f});
    b->SetCenter({0.0f, 0.9f, 0.0f});
    b->SetKind(kind);
    return root;
}

}  // namespace

bool BuildFieldScene(FieldScene& out) {
    auto map = engine::MapLoader::Load("field");
    if (!map) return false;
    engine::MapInstance instance;
    if (!engine::MapBuilder::Build(*map.map, instance)) return false;

    GameObject* player = Unit("Player", kPlayerPosition, RenderKind::OwnPlayer);
    auto* aim =
        GameObject::Create("Pointer", player->transform())->AddComponent<engine::LineRenderer>();
    // The points are world positions although the line's object is a child of the player: they run
    // from (-30, 0.75, -22) to (-30, 0.75, -14).
    aim->SetPositions(
        {kPlayerPosition + glm::vec3(0, 0.75f, 0), kPlayerPosition + glm::vec3(0, 0.75f, 8)});
    Unit("Enemy", kPlayerPosition + glm::vec3(6, 0, 10), RenderKind::Enemy);
    Unit("Zombie", kPlayerPosition + glm::vec3(-6, 0, 12), RenderKind::NormalZombie);
    auto* box = GameObject::Create("ItemBox");
    box->transform()->SetPosition(kPlayerPosition + glm::vec3(3, 0.5f, 5));
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<Body>()->SetKind(RenderKind::ItemBox);

    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // The position must be set before LookAt, which takes its direction from it. The camera stands
    // at (-30, 7, -31) and looks at (-30, 1, -22), about 34 degrees downward.
    cam->transform()->SetPosition(kPlayerPosition + kCameraOffset);
    cam->transform()->LookAt(kPlayerPosition + glm::vec3(0, 1, 0));
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<CameraRig>();

    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* hud = GameObject::Create("HUD");
    engine::RectTransform::Of(*hud);
    hud->AddComponent<engine::Canvas>();
    auto* button = GameObject::Create("ShotButton", hud->transform());
    auto* rt = engine::RectTransform::Of(*button);
    // Both anchors are the bottom-right corner, so the position below is an offset from there: 996
    // - 1136 gives -140 across, and 140 up.
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetSizeDelta({kShotButtonSize, kShotButtonSize});
    rt->SetAnchoredPosition({kShotButtonCentre.x - 1136.0f, kShotButtonCentre.y});
    auto* image = button->AddComponent<engine::Image>();
    image->SetColor(kShotButtonColor);

    out.player = player;
    out.camera = cam;
    out.shotButton = image;
    return true;
}

}  // namespace rendertest
