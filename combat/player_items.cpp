// Player: the two weapon slots and the weapon in hand, the inventory with
// its caps and uses, healing, and letting go of the chicken.

#include <algorithm>

#include "combat/character_animation.h"
#include "combat/inventory_rules.h"
#include "combat/match_reports.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/match_protocol.h"
#include "match/network_view.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "profile/ability_manager.h"
#include "profile/weapon_manager.h"

namespace {

// The inverse of a bone's scale, a missing bone or a zero axis counting as 1.
glm::vec3 Compensation(engine::GameObject* body) {
    engine::Transform* bone = body ? body->transform()->FindDeep("Bip001") : nullptr;
    glm::vec3 s = bone ? bone->localScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i)
        if (s[i] == 0.0f) s[i] = 1.0f;
    // A bone scaled to 0.5 gives 2.0, and one scaled to 0 has already been set to 1, so the
    // division stays finite. MountWeapon puts the result on the model's local scale.
    return glm::vec3(1.0f) / s;
}

engine::Transform* Socket(engine::GameObject* body, const char* name) {
    return body ? body->transform()->FindDeep(name) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- slots

void Player::SetWeapon(int slot, const WeaponData* data, int ammo) {
    _slots.SetWeapon(slot, data, ammo);
}

void Player::SetWeapon(int slot, const WeaponData* data) {
    // A null record is ignored, so this overload cannot empty a slot; RemoveWeapon does that.
    // Otherwise the slot starts with the record's own round count.
    if (data) SetWeapon(slot, data, data->_bulletNum);
}

void Player::RemoveWeapon(int slot) {
    _slots.RemoveWeapon(slot);
}

const WeaponInventory* Player::GetWeapon(int slot) const {
    return _slots.Get(slot);
}

const WeaponData* Player::GetMainWeaponData() const {
    const WeaponInventory* main = GetMainWeapon();
    return main ? main->_data : nullptr;
}

// ---------------------------------------------------------------- in hand

bool Player::CanShowWeapon(const WeaponData* weapon) const {
    // These are the conditions under which MountWeapon gets as far as loading a model: a living
    // form, a hand socket and a prefab.
    return weapon && !IsZombieForm() && Socket(_body.get(), "R_hand_container") &&
           weapon->_prefab.get();
}

void Player::MountWeapon(int slot) {
    // When the slots return no record, the weapon in hand stays as it is.
    if (const WeaponData* record = _slots.Mount(slot)) MountWeapon(record);
}

void Player::MountWeapon(const WeaponData* weapon) {
    engine::GameObject* body = _body.get();
    if (!body) return;
    // Set before the zombie test, so a zombie form still records the weapon although it loads no
    // model. GetMountWeaponAni and the aim line read this field.
    _weaponData = weapon;
    if (IsZombieForm()) return;
    const glm::vec3 compensation = Compensation(body);
    // The old model goes before the new one is looked up, so a null weapon or one without a prefab
    // leaves the hand empty.
    if (engine::GameObject* old = _weapon.get()) ResourceManager::Release(old);
    _weapon.reset();
    engine::Transform* hand = Socket(body, "R_hand_container");
    const engine::Template* model = weapon ? weapon->_prefab.get() : nullptr;
    if (hand && model) {
        _weapon = ResourceManager::Load(model, hand, glm::vec3(0.0f));
        if (engine::GameObject* w = _weapon.get()) w->transform()->SetLocalScale(compensation);
        NetworkView* view = GetView();
        // The others hear of a mount only when the weapon in hand changes.
        if (view && view->IsMine() && weapon->_id != _lastSentWeaponID) {
            // The id is remembered only if the send succeeds, so after a failed send the next
            // mount of the same weapon tries again. Copies do not own the view and so do not echo
            // the mount back.
            if (view->RPC(rpc::RpcMountWeapon, relay::RpcTarget::Others(), int32_t{weapon->_id}))
                _lastSentWeaponID = weapon->_id;
        }
        if (CharacterAnimation* ani = _ani.get())
            ani->SetAnimation(UNIT_STATUS::NULL_, weapon->_ani, 1.0f);
        // Any other weapon clears the pointer, so no animator of a released minigun model is kept.
        _minigunAni = weapon->_name == "Minigun"
                          ? hand->gameObject()->GetComponentInChildren<engine::Animator>(true)
                          : nullptr;
        // The stats depend on the weapon in hand, so they are rebuilt once the new one is recorded
        // and loaded.
        ResetPlayerStats();
    }
    // A pending reload sound belongs to the previous weapon and must not play after the swap.
    if (_weaponReloadSFX) StopSequence(_weaponReloadSFX);
    _weaponReloadSFX = {};
    engine::GameObject* inHand = _weapon.get();
    // A body without the named socket falls back to the weapon model, which may itself be null.
    // RpcShot covers a null shot point by starting one unit above the player's position.
    auto pick = [&](const char* name) -> engine::Ref<engine::GameObject> {
        if (engine::Transform* t = Socket(body, name)) return t->gameObject();
        return inHand;
    };
    _shotPoint = pick("Soc_Bullet");
    _shotEffectPoint = pick("Soc_Gunflash");
    _throwPoint = pick("L_hand_container");
}

void Player::MountWeaponID(int id) {
    const WeaponData* record = DataManager::GetWeaponData(id);
    if (!record) return;
    // The slots take over the record first; then the record itself is mounted, without going
    // through a slot number. An unknown id has already returned with nothing changed.
    _slots.Mirror(record);
    engine::Log::Debugf("Mounted Weapon ID({}) {}", _slots.Mounted(), record->_name);
    MountWeapon(record);
}

void Player::PickupWeapon(const WeaponData* weapon, int ammo) {
    if (!weapon) {
        engine::Log::Error("Pick up weapon null exception");
        return;
    }
    // Both the class and the name must match, since other weapons may also have the class NONE.
    const bool chicken = weapon->_detail == WEAPON_DETAIL::NONE && weapon->_name == "Chicken";
    if (chicken) {
        // The chicken another carrier keeps is not taken: nothing is dropped
        // and nothing is written into the slot.
        if (HaveChicken() || OtherChicken()) return;
        DropMainWeapon();
        MountChicken();
        return;
    }
    // Record and rounds are copied before the pickup, because it may overwrite the main slot and
    // the drop must be announced with the old values.
    const WeaponData* before = GetMainWeaponData();
    const int beforeAmmo = GetMainWeapon() ? GetMainWeapon()->_ammo : 0;
    const WeaponSlots::Pickup taken = _slots.PickupWeapon(weapon, ammo);
    // Rounds that went to a weapon already held cause neither a drop nor a new mount.
    if (taken.addedToHeld) return;
    if (taken.dropped) AnnounceDrop(before, beforeAmmo);
    if (weapon->_detail != WEAPON_DETAIL::NONE) MountWeapon(MAIN_WEAPON_SLOT);
}

void Player::DropMainWeapon() {
    const WeaponInventory* main = GetMainWeapon();
    // Only the announcement happens here; the slot keeps its contents until the caller changes
    // them.
    if (main && main->_data) AnnounceDrop(main->_data, main->_ammo);
}

void Player::AnnounceDrop(const WeaponData* weapon, int ammo) {
    NetworkView* view = GetView();
    if (weapon && view && view->IsMine())
        view->RPC(rpc::RpcDropWeapon, relay::RpcTarget::Master(), int32_t{weapon->_id},
                  int32_t{ammo}, transform()->position());
}

void Player::EquipSkinWeapon() {
    // With _revive set or no skin, nothing is given and no inventory report goes out.
    if (_revive || !_skin) return;
    if (_skin->_type == SKIN::SANTADA)
        AddInventory(INVENTORY::BOMB, static_cast<int>(_skin->_value));
    // The skin's weapon only supplies the class: the record put in the slot is the one
    // WeaponManager has for that class. The skin's value replaces the usual round count.
    if (const WeaponData* named = _skin->GetWeapon(MAIN_WEAPON_SLOT))
        SetWeapon(MAIN_WEAPON_SLOT, WeaponManager::GetMountedData(named->_detail),
                  static_cast<int>(_skin->_value));
    MatchReports::InventoryChanged();
}

// ---------------------------------------------------------------- inventory

int Player::GetInventory(INVENTORY inven) const {
    // Using find keeps a query from creating an entry; a kind not yet held counts as 0.
    auto it = _inventories.find(inven);
    return it == _inventories.end() ? 0 : it->second;
}

void Player::AddInventory(INVENTORY inven, int count) {
    InventoryRules::Add(_inventories, inven, count, WeaponManager::GetMaxBombCount());
}

void Player::SetInventory(const std::map<INVENTORY, int>& inventories) {
    // Listed kinds are overwritten, not added to, and the others keep their counts. The rules used
    // by AddInventory are not applied here.
    for (const auto& [kind, count] : inventories) _inventories[kind] = count;
}

float Player::GetHpRecovery(INVENTORY t, float rate, float limitRate) const {
    const float mastery =
        t == INVENTORY::BANDAGE ? AbilityManager::GetValue(ABILITY::BANDAGE_MASTERY) : 0.0f;
    return InventoryRules::HpRecovery(_currentHP, _maxHP, rate, limitRate, _stats._bonusHpRecovery,
                                      mastery);
}

float Player::GetHpRecoveryRate(float addHpRecovery) const {
    return InventoryRules::HpRecoveryRate(_currentHP, _maxHP, _hpRecovery, addHpRecovery);
}

bool Player::UseInventory(INVENTORY inven) {
    auto it = _inventories.find(inven);
    const InventoryData* record = DataManager::GetInventoryData(inven);
    // False means that nothing was spent and no effect or sound took place.
    if (it == _inventories.end() || it->second <= 0 || !record) return false;
    if (_team == TEAM::PLAYER && record->_effectSound)
        SoundManager::PlayEffect(record->_effectSound, transform()->position());
    const float v = record->_value, l = record->_limit;
    switch (inven) {
        case INVENTORY::HEAL:
            // At or above the limit nothing is healed, but the pack is used.
            if (const float h = InventoryRules::HealPackAmount(_currentHP, _maxHP, v, l); h > 0.0f)
                HealHP(h);
            break;
        case INVENTORY::DRINK:
            _boostTime = InventoryRules::DrinkBoost(
                _boostTime, v, AbilityManager::GetValue(ABILITY::INCREASE_DRNK));
            break;
        case INVENTORY::BANDAGE:
            // A new bandage restarts the timer and replaces the pending recovery instead of adding
            // to it.
            _hpRecoveryTime = 0.0f;
            _hpRecovery = GetHpRecovery(INVENTORY::BANDAGE, v, l);
            break;
        // Other kinds have no effect here, yet still cost one and return true.
        default:
            break;
    }
    --it->second;
    return true;
}

void Player::HealHP(float hp) {
    const float before = _currentHP;
    Unit::HealHP(hp);
    // The mission counts the real change in HP, not the amount asked for: if a heal of 30 raises
    // HP by only 10, it gets 10.
    const float gained = _currentHP - before;
    if (IsMe() && gained > 0.0f) MatchReports::Mission(MISSION_TYPE::HEAL, gained);
}

// ---------------------------------------------------------------- chicken

void Player::ReleaseChicken() {
    const WeaponData* main = GetMainWeaponData();
    // Any other weapon in the main slot survives. The model below is released on its own
    // condition, whatever the slot held.
    if (main && main->_name == "Chicken" && main->_detail == WEAPON_DETAIL::NONE)
        RemoveWeapon(MAIN_WEAPON_SLOT);
    if (engine::GameObject* chicken = _chicken.get()) {
        ResourceManager::Release(chicken);
        _chicken.reset();
        ResetPlayerStats();
    }
}

void Player::DropChecken() {
    // Asked first, while the chicken is still held, because ReleaseChicken resets it.
    if (!HaveChicken()) return;
    ReleaseChicken();
    NetworkView* view = GetView();
    if (view && view->IsMine()) {
        const glm::vec3 p = transform()->position();
        view->RPC(rpc::RpcDropChicken, relay::RpcTarget::Master(), p.x, p.z);
    }
    RemoveWeapon(MAIN_WEAPON_SLOT);
}

int Player::GetMountWeaponAni() const {
    return _weaponData ? _weaponData->_ani : 0;
}
