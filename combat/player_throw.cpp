// Player: the secondary attacks. Throwing the profile's bomb (a grenade, a
// honey or fire bomb) or the zombie form's acid at an aimed point, laying a
// mine at the feet, the aiming area, and the zombie form's boost and taming
// effects.

#include <glm/geometric.hpp>

#include "combat/bullet.h"
#include "combat/character_animation.h"
#include "combat/claim_bounds.h"
#include "combat/mine.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/network_view.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "profile/ability_manager.h"
#include "profile/weapon_manager.h"

namespace {

constexpr float kWindUp = 0.5f;
constexpr float kTamingLifetime = 1.5f;

// Clears the throw-in-progress flag when the throw ends, however it ends:
// thrown, stopped with its object, or given up.
struct ThrowFlag {
    engine::Ref<Player> player;
    ~ThrowFlag() {
        if (Player* p = player.get()) p->SetShot(false);
    }
};

}  // namespace

// ---------------------------------------------------------------- aiming

bool Player::GetBombReady() const {
    const engine::GameObject* area = _bombArea.get();
    return area && area->activeSelf();
}

void Player::SetBombAreaPosition(const glm::vec3& position) {
    const glm::vec3 from = transform()->position();
    glm::vec3 to = position;
    const float d = glm::length(position - from);
    if (d > _bombDistance && d > 0.0f) to = from + (position - from) / (d / _bombDistance);
    if (engine::GameObject* marker = _bombTarget.get()) marker->transform()->SetPosition(to);
}

glm::vec3 Player::GetBombAreaPosition() const {
    const engine::GameObject* marker = _bombTarget.get();
    return marker ? marker->transform()->position() : glm::vec3(0.0f);
}

// ---------------------------------------------------------------- throws

void Player::RpcGrenade(const glm::vec3& pos, int viewID, int weaponID, float radius) {
    _isShot = true;
    const WeaponData* record = DataManager::GetWeaponData(weaponID);
    if (!record) {
        engine::Log::Error("null exception!");
        _isShot = false;  // nothing is thrown, so nothing holds the controls
        return;
    }
    if (CharacterAnimation* ani = _ani.get())
        ani->SetAnimation(UNIT_STATUS::SHOT, record->_ani, 1.0f);
    StartSequence(ThrowGrenade(record, pos, viewID, radius));
    // A throw that could not start (the object is hidden) is given up at once.
    if (!gameObject()->activeInHierarchy()) _isShot = false;
}

engine::Sequence Player::ThrowGrenade(const WeaponData* weaponData, glm::vec3 pos, int viewID,
                                      float radius) {
    ThrowFlag flag{engine::Ref<Player>(this)};
    co_await engine::WaitSeconds(kWindUp);
    const glm::vec3 origin = _throwPoint ? _throwPoint->transform()->position()
                                         : transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    engine::GameObject* o = ResourceManager::Load(Bullet::TEMPLATE, nullptr, origin);
    auto* bullet = o ? o->GetComponent<Bullet>() : nullptr;
    if (!bullet) co_return;
    float power = weaponData->_power + _stats._bonusGrenadePower;
    if (weaponData->_name == "Zombie_ACID") power += AbilityManager::GetValue(ABILITY::ACID_DAMAGE);
    bullet->Initialize(_type, _team, pos, power, weaponData, viewID, radius);
}

// ---------------------------------------------------------------- mines

void Player::RpcMine(const glm::vec3&, float, float) {
    const WeaponData* record = DataManager::GetWeaponData(Mine::RECORD);
    NetworkView* view = GetView();
    if (!record || !view) return;
    // What the mine deals follows from the record and the placer's stats as
    // this client holds them, never from the call: a call can ask for a mine,
    // not for its strength or size.
    const float power = _stats.GetWeaponPower(record);
    const float radius = WeaponManager::GetValue(record, WEAPON_VALUE::RANGE, true, false, false);
    Mine::Create(transform()->position(), power, radius, view->GetViewID(), _teamNumber);
}

// ---------------------------------------------------------------- zombie skills

void Player::SetZombieBoost(float speed, float time) {
    _zombieBoostSpeed = speed;
    _zombieBoostTime = time;
    CreateZombieBoostEffect(time);
}

void Player::CreateZombieBoostEffect(float time) {
    if (engine::GameObject* dash =
            ResourceManager::Load("Prefab/Effect/FX_Dash", transform(), {})) {
        dash->transform()->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
        ResourceManager::ReleaseAtTime(dash, time);
    }
    SoundManager::PlayEffect("Sound/boost", transform()->position());
}

void Player::TamingEffect(float r) {
    if (engine::GameObject* area = ResourceManager::Load("Prefab/Effect/FX_Heart_ZP_Area", nullptr,
                                                         transform()->position())) {
        area->transform()->SetLocalScale(glm::vec3(r));
        ResourceManager::ReleaseAtTime(area, kTamingLifetime);
    }
    engine::GameObject* body = _body.get();
    if (engine::Transform* head = body ? body->transform()->FindDeep("Bip001 HeadNub") : nullptr) {
        if (engine::GameObject* heart =
                ResourceManager::Load("Prefab/Effect/FX_Heart_ZP", head, {})) {
            glm::vec3 s = head->localScale();
            for (int i = 0; i < 3; ++i)
                if (s[i] == 0.0f) s[i] = 1.0f;
            heart->transform()->SetLocalScale(glm::vec3(1.0f) / s);
            ResourceManager::ReleaseAtTime(heart, kTamingLifetime);
        }
    }
    SoundManager::PlayEffect("Sound/taming", transform()->position());
}
