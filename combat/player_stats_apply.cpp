// Player: feeding its stats from the profile, the skin, the inventory and
// the design data, and showing what the stats show (the back pan).

#include <charconv>
#include <string>

#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "profile/ability_manager.h"
#include "profile/weapon_manager.h"

namespace {

// The default throw distance without a grenade-class weapon mounted.
constexpr float kDefaultBombDistance = 20.0f;
// Target marker size without a grenade-class weapon mounted.
constexpr float kDefaultBombTargetSize = 2.0f;

// The skin id the view's owner carries, held as text in the SKIN property. The whole text has to
// be a number: "12" gives 12, while "12a", " 12" and an empty text give 0, as do a missing view,
// client, owner or property.
int SkinIdOf(const NetworkView* view) {
    relay::Client* client = NetworkManager::GetClient();
    if (!view || !client) return 0;
    const relay::Player* owner = client->FindPlayer(view->GetOwnerID());
    if (!owner) return 0;
    auto it = owner->properties.find(PlayerProperties::SKIN);
    if (it == owner->properties.end() || !it->second.IsString()) return 0;
    const std::string& text = it->second.AsString();
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

}  // namespace

float Player::GetAbilityValue(ABILITY type) const {
    return AbilityManager::GetValue(type);
}

// The unit has a _power of its own beside _stats._power, so the value is copied whenever the stats
// are released or computed anew. Without the copy the unit would go on with the former weapon's
// power.
void Player::ApplyStatsToUnit() {
    _power = _stats._power;
}

void Player::ReleaseStats() {
    _stats.ReleaseStats();
    ApplyStatsToUnit();
}

// Adds onto what _stats already holds, so ReleaseStats has to come first; a second call without it
// would count the abilities twice.
void Player::ResetAbilities() {
    _stats.ResetAbilities([this](ABILITY a) { return GetAbilityValue(a); });
}

void Player::ResetWeaponUpgrades() {
    _stats.ResetWeaponUpgrades(
        [](WEAPON_DETAIL c, WEAPON_VALUE v) { return WeaponManager::GetUpgradeValue(c, v); });
}

void Player::LoadSkin() {
    _skin = DataManager::GetSkinData(SkinIdOf(GetView()));
    // Cleared before ResetSkin, which returns early without a skin record. Otherwise the previous
    // skin's clips would stay and PlayHitSound would go on drawing from them.
    _hitClips.clear();
    ResetSkin();
}

void Player::ResetSkin() {
    const SkinData* skin = _skin;
    if (!skin) return;
    ResetBody(skin->_prefab);
    engine::GameObject* body = _body.get();
    // Looked up after ResetBody because the socket belongs to the new body. A body without it
    // leaves _panAttachPoint empty, and ShowBackPan then does nothing.
    engine::Transform* attach = body ? body->transform()->FindDeep("Soc_pan") : nullptr;
    _panAttachPoint = attach;
    if (attach) {
        // A pan that still exists moves to the new socket instead of being loaded again. It stays
        // hidden until ShowBackPan has counted the pans held.
        if (!_backPan)
            _backPan = ResourceManager::Load("Prefab/Items/backpan", attach, glm::vec3(0));
        if (engine::GameObject* pan = _backPan.get()) {
            pan->transform()->SetParent(attach, false);
            pan->transform()->SetLocalPosition(glm::vec3(0.0f));
            pan->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            pan->transform()->SetLocalScale(glm::vec3(1.0f));
            pan->SetActive(false);
        }
    }
    _stats.ApplySkinPerk(skin->_type, skin->_value);
    EquipSkinWeapon();
    _hitClips = skin->_hitClips;
}

void Player::LoadEtc() {
    _stats.LoadEtc(IsZombieForm(),
                   [](std::string_view name) { return DataManager::GetEtcData(name); });
    // Unit::Initialize writes _maxHP too, so this has to run after it for the value of the current
    // form to stand.
    _maxHP = _stats._maxHP;
}

// Pairs the count of each kind with its record's value; a kind without a record gets the value 0.
Equipment Player::HeldEquipment() const {
    auto value = [](INVENTORY kind) {
        const InventoryData* record = DataManager::GetInventoryData(kind);
        return record ? record->_value : 0.0f;
    };
    Equipment eq;
    eq.helmets = GetInventory(INVENTORY::HELMET);
    eq.armors = GetInventory(INVENTORY::ARMOR);
    eq.shoes = GetInventory(INVENTORY::SHOES);
    eq.scopes = GetInventory(INVENTORY::SCOPE);
    eq.pans = GetInventory(INVENTORY::PAN);
    eq.helmetValue = value(INVENTORY::HELMET);
    eq.armorValue = value(INVENTORY::ARMOR);
    eq.shoesValue = value(INVENTORY::SHOES);
    eq.scopeValue = value(INVENTORY::SCOPE);
    eq.panValue = value(INVENTORY::PAN);
    return eq;
}

// Weapon, equipment and form are read afresh on each call, and the copy to the unit follows the
// calculation so that it takes the new power.
void Player::ResetPlayerStats() {
    _stats.ResetPlayerStats(_weaponData, HeldEquipment(), IsZombieForm(),
                            GetAbilityValue(ABILITY::BODY_SHAKING));
    ApplyStatsToUnit();
    ShowBackPan();
}

void Player::ShowBackPan() {
    engine::GameObject* pan = _backPan.get();
    if (!_panAttachPoint || !pan) return;
    const int pans = GetInventory(INVENTORY::PAN);
    if (pans <= 0) {
        pan->SetActive(false);
        return;
    }
    // One pan shows at 0.8 of full size and each further one adds 0.2: two give 1.0, three give
    // 1.2.
    pan->transform()->SetLocalScale(glm::vec3(0.8f + 0.2f * static_cast<float>(pans - 1)));
    pan->SetActive(true);
}

float Player::GetWeaponDistance(const WeaponData* w) const {
    const InventoryData* scope = DataManager::GetInventoryData(INVENTORY::SCOPE);
    return _stats.GetWeaponDistance(w, GetInventory(INVENTORY::SCOPE),
                                    scope ? scope->_value : 0.0f);
}

// Falls back to skin 1 without storing it, so _skin stays null and ResetSkin can still tell that
// no skin was loaded.
const SkinData* Player::GetSkin() const {
    return _skin ? _skin : DataManager::GetSkinData(1);
}

void Player::InitBombDistance() {
    _bombDistance = kDefaultBombDistance;
    float targetSize = kDefaultBombTargetSize;
    if (const WeaponData* grenade = WeaponManager::GetMountedData(WEAPON_DETAIL::GRENADE)) {
        // A record distance of 20 with an upgrade of 2 and a bonus of 3 gives 25. The bonus is
        // read from _stats, which therefore has to be filled first. SetBombAreaPosition pulls
        // farther targets back to this distance.
        _bombDistance =
            grenade->_distance +
            WeaponManager::GetUpgradeValue(WEAPON_DETAIL::GRENADE, WEAPON_VALUE::DISTANCE) +
            _stats._bonusBombDistance;
        targetSize = WeaponManager::GetValue(grenade, WEAPON_VALUE::RANGE, true, true, true);
    }
    if (engine::GameObject* area = _bombArea.get()) {
        area->transform()->SetLocalScale({_bombDistance, _bombDistance, 1.0f});
        area->SetActive(false);
    }
    if (engine::GameObject* target = _bombTarget.get()) {
        target->transform()->SetLocalScale({targetSize, targetSize, 1.0f});
        target->SetActive(false);
    }
}

// GetBombReady reads the area's active flag, so this switch decides whether a bomb counts as
// ready, not just what is drawn.
void Player::SetBombArea(bool on) {
    if (engine::GameObject* area = _bombArea.get()) area->SetActive(on);
    if (engine::GameObject* target = _bombTarget.get()) target->SetActive(on);
}
