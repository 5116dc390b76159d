// ObjectManager: the local player's entry points (move and aim with the
// reticle and target marker, inventory, camera modes, the audio listener),
// the start where he stands and the move to another spawn point.

#include <algorithm>

#include "combat/main_camera.h"
#include "combat/match_reports.h"
#include "combat/player.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/object_manager_state.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "match/spawn_places.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine_local.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace objreg {

namespace {
// Each client has its own registry.
engine::EngineLocal<RegistryState> g_state;
}  // namespace

// Returned by reference, so a caller such as InitDropboxList that clears or fills a list changes
// the stored state itself, not a copy.
RegistryState& S() {
    return g_state.value();
}

}  // namespace objreg

namespace {

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The position has to be set before LookAt, because the direction to `origin` is worked out from
// where the object then stands.
void FaceFrom(engine::GameObject* o, const glm::vec3& at, const glm::vec3& origin) {
    if (!o) return;
    o->transform()->SetPosition(at);
    o->transform()->LookAt(origin);
}

// Only the x size is read, since SetRing keeps the rings square. A missing image or rect counts as
// width 0.
float RingWidth(engine::Image* ring) {
    engine::RectTransform* rt = ring ? ring->rectTransform() : nullptr;
    return rt ? rt->sizeDelta().x : 0.0f;
}

void SetRing(engine::Image* ring, float size) {
    if (engine::RectTransform* rt = ring ? ring->rectTransform() : nullptr)
        rt->SetSizeDelta({size, size});
}

}  // namespace

// ---------------------------------------------------------------- the local player

void ObjectManager::AdoptLocalPlayer(Player* player) {
    ObjectManager* self = Instance();
    if (!self || !player) return;
    // ResetListener at the end looks the player up in the registry, so this has to be stored
    // before that call.
    self->_player = player;
    NetworkManager::SetMaster(player->GetView());
    player->SetTeam(TEAM::PLAYER);
    ResetListener();
}

void ObjectManager::PlayerMove(const glm::vec3& d, float r) {
    ObjectManager* self = Instance();
    Player* p = self ? self->_player.get() : nullptr;
    if (!p) return;
    // The input is applied first, so the camera, the aim point and the ray below all use the
    // character's state after this move.
    p->ControlMove(d, r);
    if (MainCamera* camera = self->_camera.get()) {
        // While the player is leaving, the camera no longer copies his pose, but its distance
        // check still runs.
        if (!p->IsLeave())
            camera->transform()->SetPositionAndRotation(p->transform()->position(),
                                                        p->transform()->rotation());
        camera->CheckDistance();
    }
    // Eye point 0.75 above the character's position; it is both the start of the ray and the point
    // the reticle and marker turn towards.
    const glm::vec3 origin = p->transform()->position() + glm::vec3(0.0f, 0.75f, 0.0f);
    const glm::vec3 aim = p->GetShotingPosition();
    const bool human = !p->IsZombieForm();
    const bool active = p->gameObject()->activeSelf();

    engine::GameObject* reticle = self->_shotUI.get();
    // A human's reticle is switched on only while his character is active, and an inactive human
    // leaves it as it was. Zombie form always hides it. It is placed even when hidden, so it is
    // already in position when shown again.
    if (reticle) {
        if (!reticle->activeSelf() && active && human)
            reticle->SetActive(true);
        else if (!human)
            reticle->SetActive(false);
        FaceFrom(reticle, aim, origin);
    }

    if (engine::GameObject* marker = self->_targetedUI.get()) {
        const glm::vec3 toAim = aim - origin;
        const float length = glm::length(toAim);
        engine::RaycastHit hit;
        // The length test comes first because dividing by a zero length would give no valid
        // direction. The ray stops at the aim point, so only something in between counts: with the
        // aim 10 m away, a wall at 4 m gets the marker, while a wall at 12 m leaves it hidden.
        const bool hitSomething =
            length > 0.0f && engine::Physics::Raycast(origin, toAim / length, hit, length);
        if (hitSomething && active && human) {
            marker->SetActive(true);
            FaceFrom(marker, hit.point, origin);
        } else {
            marker->SetActive(false);
        }
    }
    UpdateRings(*p);
}

// Eases both rings towards 100 while moving and 64 otherwise, starting from the target ring's
// present width so that they stay equal. It uses the registry without a null test, so call it only
// while one exists, as PlayerMove does.
void ObjectManager::UpdateRings(const Player& player) {
    ObjectManager* self = Instance();
    const float target = player.GetStatus() == UNIT_STATUS::MOVE ? 100.0f : 64.0f;
    const float current = RingWidth(self->_targetedRangeUI.get());
    // With a frame of 0.02 s, t is 0.1 and a ring at 64 heading for 100 becomes 67.6. The clamp
    // makes a frame of 0.2 s or longer land exactly on the target instead of overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * 5.0f, 0.0f, 1.0f);
    const float size = current + (target - current) * t;
    SetRing(self->_shotRangeUI.get(), size);
    SetRing(self->_targetedRangeUI.get(), size);
}

bool ObjectManager::UseInventory(INVENTORY inven) {
    Player* p = GetPlayer();
    return p && p->UseInventory(inven);
}

int ObjectManager::GetInventory(INVENTORY inven) {
    Player* p = GetPlayer();
    return p ? p->GetInventory(inven) : 0;
}

void ObjectManager::AddInventory(INVENTORY inven, int count) {
    Player* p = GetPlayer();
    if (!p) return;
    p->AddInventory(inven, count);
    // Reported after the player's count has been changed, and not at all when there is no player.
    MatchReports::InventoryChanged();
}

void ObjectManager::SetDamage(float damage) {
    MatchReports::DamageTaken(damage);
}

void ObjectManager::KillPlayer() {
    Player* p = GetPlayer();
    // A player who is already dead, or hidden by himself or a parent, is left alone, so neither
    // the effect nor the sound plays for him.
    if (!p || !p->IsLive() || !p->gameObject()->activeInHierarchy()) return;
    p->Die(0, 0);
    const glm::vec3 at = p->transform()->position();
    if (engine::GameObject* effect =
            ResourceManager::Load("Prefab/Effect/FX_Hit_Grenade", nullptr, at))
        ResourceManager::ReleaseAtTime(effect, 1.0f);
    SoundManager::PlayEffect("Sound/bazooka_hit", at);
}

// ---------------------------------------------------------------- camera

void ObjectManager::NormalDirection() {
    // Changes the camera mode only; a reticle hidden by DieDirection or LeaveDirection comes back
    // through Rebirth or PlayerMove.
    if (MainCamera* camera = GetMainCamera()) camera->SetMode(MainCamera::MODE::NORMAL);
}

void ObjectManager::DieDirection() {
    if (MainCamera* camera = GetMainCamera()) camera->SetMode(MainCamera::MODE::DIE);
    ShowReticle(false);
}

void ObjectManager::LeaveDirection() {
    if (MainCamera* camera = GetMainCamera()) camera->SetMode(MainCamera::MODE::LEAVE);
    ShowReticle(false);
}

void ObjectManager::ShowReticle(bool on) {
    Show(GetShotUI(), on);
    Show(GetTargetedUI(), on);
}

// ---------------------------------------------------------------- listener

namespace {

engine::AudioListener* Listener(ObjectManager& self, engine::Ref<engine::AudioListener>& slot) {
    (void)self;
    // Searched for on first use and then kept; while none is found, each call searches again.
    if (!slot) slot = engine::FindObjectOfType<engine::AudioListener>();
    return slot.get();
}

}  // namespace

engine::Transform* ObjectManager::GetListenerTransform() {
    ObjectManager* self = Instance();
    engine::AudioListener* listener = self ? Listener(*self, self->_listener) : nullptr;
    return listener ? listener->transform() : nullptr;
}

void ObjectManager::ResetListener() {
    ObjectManager* self = Instance();
    Player* p = GetPlayer();
    engine::AudioListener* listener = self ? Listener(*self, self->_listener) : nullptr;
    if (!listener || !p) return;
    engine::Transform* t = listener->transform();
    t->SetParent(p->transform(), false);
    // Set in world space after the parenting, so the listener sits exactly on the character
    // whatever offset it had before.
    t->SetPositionAndRotation(p->transform()->position(), p->transform()->rotation());
}

void ObjectManager::ReleaseListener() {
    ObjectManager* self = Instance();
    engine::AudioListener* listener = self ? Listener(*self, self->_listener) : nullptr;
    if (!listener) return;
    // Detached, it no longer follows the character until ResetListener attaches it again.
    listener->transform()->SetParent(nullptr, false);
}

// ---------------------------------------------------------------- spawn

void ObjectManager::Rebirth() {
    ResetListener();
    Player* p = GetPlayer();
    if (!p) return;
    if (!p->IsZombieForm()) {
        const float time = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT
                               ? TEAM_INVINCIBILITY_TIME
                               : Player::INVINCIBILITY_TIME;
        p->SetInvincibilityTime(time);
        // Sent to the others only, as this client has just set the same time itself.
        if (NetworkView* own = p->GetView())
            own->RPC(rpc::RPCInvincibilityTime, relay::RpcTarget::Others(), time);
        ShowReticle(true);
    }
    p->SetBombArea(false);
    MatchReports::ShowMatchDisplays();
    // Showing the character comes last, after its protection is set and announced. The call to all
    // includes this client, so RpcActive is run directly only when there is no view or the call
    // fails.
    NetworkView* view = p->GetView();
    // Outside a room (training) the character is shown here alone.
    if (!view || !view->RPC(rpc::RpcActive, relay::RpcTarget::All(), true)) p->RpcActive(true);
}

void ObjectManager::Repos() {
    Player* p = GetPlayer();
    if (!p) return;
    RegenPoint* point = nullptr;
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
        point = RandomTeamRegenPoint(p->GetTeamNumber());
    } else {
        point = SpawnPlaces::ChooseRepos<RegenPoint>(
            p->transform()->position(), [] { return RandomRegenPoint(); },
            [](const RegenPoint& r) { return r.transform()->position(); });
    }
    // Without a point the player stays where he is.
    if (!point) return;
    // The 1 m offset is along the world z axis, whatever way the point faces: a point at (10, 0,
    // 20) puts him at (10, 0, 21).
    p->Warp(point->transform()->position() + glm::vec3(0.0f, 0.0f, 1.0f),
            point->transform()->rotation());
    // Done after the warp, so that the listener takes the new place and not the old one.
    if (engine::Transform* listener = GetListenerTransform())
        listener->SetPositionAndRotation(p->transform()->position(), p->transform()->rotation());
}
