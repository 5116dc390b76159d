/*
 * Runs one item box on each client, from registration to removal. Update watches the local
 * player's distance and either takes the box or lists it for picking up. PickUp marks it as taken
 * and asks the master, whose OnDestroyRequest grants it to one actor and destroys it; OnGranted
 * then applies the effect on the taker's client. A training box skips the request and applies its
 * effect at once, and a bot's take goes through TakeForBot on the same claim.
 */
#include "world/item_box.h"

#include <glm/geometric.hpp>

#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "foundation/sound/sound_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "profile/weapon_manager.h"
#include "world/field_reports.h"

namespace {

// Left squared because the ranges it is compared with are squared too: 2 m apart gives 4, which is
// PICKUP_RANGE.
float SquaredDistance(const engine::Behaviour* a, const engine::Behaviour* b) {
    const glm::vec3 d = a->transform()->position() - b->transform()->position();
    return glm::dot(d, d);
}

// No value means that nothing usable was carried, which differs from a carried 0: that one does
// replace the computed count.
std::optional<int> CarriedCount(const NetworkView* view) {
    if (!view) return std::nullopt;
    const relay::ValueArray& data = view->GetInstantiationData();
    if (data.empty() || !data[0].IsInt()) return std::nullopt;
    return data[0].AsInt();
}

}  // namespace

NetworkView* ItemBox::GetView() const {
    return _view.get();
}

const WeaponData* ItemBox::ItemTypeToWeaponData(ITEMBOX_TYPE kind) {
    if (ItemBoxRules::IsWeapon(kind))
        return WeaponManager::GetMountedData(ItemBoxRules::WeaponClass(kind));
    // The chicken is not a weapon kind and has no weapon class, so it needs its own record.
    if (kind == ITEMBOX_TYPE::CHICKEN) return DataManager::GetWeaponData("Chicken");
    return nullptr;
}

// ---------------------------------------------------------------- life

void ItemBox::Awake() {
    ObjectManager::AddBox(this);
    // The training flag is read here, so it must be set before Awake for the box to stay without a
    // view and its RPCs.
    if (!_isTraining) _view = GetComponent<NetworkView>();
    if (PlayManager::GetPlayType() == PLAY_TYPE::ZOMBIE)
        if (engine::Transform* effect = transform()->FindDeep("effect"))
            effect->gameObject()->SetActive(false);
    const std::string_view name = ItemBoxRules::RecordName(_itemType);
    // A kind without a record name leaves _data null, and PickUp then refuses the box.
    _data = name.empty() ? nullptr : DataManager::GetItemData(name);
    _count = ItemBoxRules::CountAtCreation(_itemType, _data, ItemTypeToWeaponData(_itemType),
                                           CarriedCount(_view.get()));
    if (NetworkView* view = _view.get()) {
        // The handlers hold a Ref and check it, so a message that finds the box gone does nothing.
        engine::Ref<ItemBox> self(this);
        view->RegisterRpc<>(rpc::DestroyItemBox, [self](const RpcInfo& info) {
            if (ItemBox* box = self.get()) box->OnDestroyRequest(info);
        });
        view->RegisterRpc<>(rpc::RpcGrantItemBox, [self](const RpcInfo&) {
            if (ItemBox* box = self.get()) box->OnGranted();
        });
    }
}

void ItemBox::OnDestroy() {
    // Both lists were given this pointer, so it must leave them before the object goes.
    ObjectManager::RemoveBox(this);
    ObjectManager::RemovePickableWeapon(this);
}

void ItemBox::Update() {
    Player* local = ObjectManager::GetPlayer();
    if (!local || !local->IsLive()) return;
    // Once taken, the box no longer looks at distances; it only repeats its request until the
    // grant comes. The check for a living player stands above this, so the retry timer also halts
    // while he is dead.
    if (_isFirst) {
        if (_isTraining || _granted) return;
        _destroyTimer += engine::Time::deltaTime();
        if (_destroyTimer > DESTROY_RETRY) {
            _destroyTimer = 0.0f;
            RequestDestroy();
        }
        return;
    }
    // At 1.5 m the squared distance is 2.25 and the box is in reach; at exactly 2 m it is 4 and is
    // not.
    if (SquaredDistance(local, this) < PICKUP_RANGE) {
        const ItemBoxRules::Taker taker = TakerOf(local);
        if (ItemBoxRules::AutoPickUp(_itemType, taker))
            PickUp();
        else if (ItemBoxRules::Offered(_itemType, taker))
            SetPickable(true);
    } else {
        SetPickable(false);
    }
}

// Gathers what the rules need from the live player, so ItemBoxRules itself touches no scene
// object. Without a player only exists is set, to false, and both rules refuse on that.
ItemBoxRules::Taker ItemBox::TakerOf(const Player* local) const {
    ItemBoxRules::Taker t;
    t.exists = local != nullptr;
    if (!local) return t;
    t.active = local->gameObject()->activeInHierarchy();
    t.zombiePlayTypeMatch = PlayManager::GetPlayType() == PLAY_TYPE::ZOMBIE;
    t.zombieForm = local->IsZombieForm();
    t.zombiePlayType = local->GetPlayType() == PLAY_TYPE::ZOMBIE;
    const WeaponData* main = local->GetMainWeaponData();
    t.mainWeaponEmpty = main == nullptr;
    t.mainWeaponClass = main ? main->_detail : WEAPON_DETAIL::NONE;
    return t;
}

void ItemBox::SetPickable(bool on) {
    // Update calls this every frame, so the list is touched only when the state changes.
    if (on == _pickable) return;
    _pickable = on;
    if (on)
        ObjectManager::AddPickableWeapon(this);
    else
        ObjectManager::RemovePickableWeapon(this);
}

bool ItemBox::AutoPickUp() const {
    return ItemBoxRules::AutoPickUp(_itemType, TakerOf(ObjectManager::GetPlayer()));
}

// ---------------------------------------------------------------- taking

void ItemBox::PickUp() {
    // The flag makes a second call harmless, whether it comes from Update or from the pick-up
    // cell.
    if (!_data || _isFirst) return;
    if (_data->_pickUpSound) SoundManager::PlayEffect(_data->_pickUpSound, transform()->position());
    // Raised before the request leaves, because OnGranted ignores a grant for a box not marked as
    // taken.
    _isFirst = true;
    SetPickable(false);
    if (_isTraining) {
        ApplyEffect();
        engine::Destroy(gameObject());
        return;
    }
    RequestDestroy();
}

bool ItemBox::TakeForBot(int botId) {
    NetworkView* view = _view.get();
    const bool shared = view && view->IsBound();
    // Bots run on the master, which alone grants the room's boxes.
    if (shared && !NetworkManager::IsMasterClient()) return false;
    // An earlier grant, or a request already made by this client's own player, wins over the bot.
    if (IsBeingDestroyed() || _isFirst || _claim.Granted()) return false;
    // Recorded in the same claim that OnDestroyRequest consults, so a client whose request arrives
    // later is refused.
    _claim.Grant(botId);
    // Hidden at once, so no one here takes it again before it is gone.
    gameObject()->SetActive(false);
    if (shared && !_destroyRequested) _destroyRequested = NetworkManager::Destroy(view);
    // Outside a room nobody else holds a copy.
    if (!_destroyRequested) engine::Destroy(gameObject());
    return true;
}

void ItemBox::RequestDestroy() {
    if (NetworkView* view = _view.get()) view->RPC(rpc::DestroyItemBox, relay::RpcTarget::Master());
}

void ItemBox::OnDestroyRequest(const RpcInfo& info) {
    NetworkView* view = _view.get();
    if (!view || !NetworkManager::IsMasterClient()) return;
    // The asker's player must stand at the box as far as this client sees.
    Player* asker = ObjectManager::FindPlayer(info.sender);
    // With CLAIM_RANGE at 25, an asker seen 4 m away (16) passes and one seen 6 m away (36) is
    // refused.
    if (!asker || SquaredDistance(asker, this) > ItemBoxRules::CLAIM_RANGE) {
        engine::Log::Errorf("{} from {}, who is not at the box; refused", rpc::DestroyItemBox,
                            info.sender);
        return;
    }
    // A repeated request from the same actor passes again and gets the grant sent once more.
    if (!_claim.Grant(info.sender)) return;
    // Sent before the destroy, since the taker's handler needs its copy of the box to apply the
    // effect.
    view->RPC(rpc::RpcGrantItemBox, relay::RpcTarget::Player(info.sender));
    // The flag keeps repeated requests from destroying the box twice.
    if (!_destroyRequested) _destroyRequested = NetworkManager::Destroy(view);
}

void ItemBox::OnGranted() {
    // A repeated grant stops here, so the effect is applied once.
    if (_granted || !_isFirst) return;
    _granted = true;
    ApplyEffect();
}

void ItemBox::ApplyEffect() {
    Player* local = ObjectManager::GetPlayer();
    // A player in zombie form takes a box with no effect.
    if (!local || local->IsZombieForm()) return;
    switch (ItemBoxRules::EffectOf(_itemType)) {
        case ItemBoxRules::Effect::WEAPON:
        case ItemBoxRules::Effect::CHICKEN:
            local->PickupWeapon(ItemTypeToWeaponData(_itemType), _count);
            break;
        case ItemBoxRules::Effect::EQUIPMENT:
            if (std::optional<INVENTORY> slot = ItemBoxRules::Slot(_itemType)) {
                // The slot changes before the stats are reset, so the reset runs with the new
                // piece in the inventory.
                ObjectManager::AddInventory(*slot, _count);
                local->ResetPlayerStats();
                FieldReports::UpgradeMessage(*slot);
            }
            break;
        case ItemBoxRules::Effect::CONSUMABLE:
            if (std::optional<INVENTORY> slot = ItemBoxRules::Slot(_itemType))
                ObjectManager::AddInventory(*slot, _count);
            break;
        case ItemBoxRules::Effect::COINS:
            PlayManager::AddFood(_count);
            FieldReports::CoinReward(*local, _count);
            break;
        case ItemBoxRules::Effect::NONE:
            break;
    }
}
