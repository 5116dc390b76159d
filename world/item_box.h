#pragma once
// An item lying on the map: a weapon, equipment, a consumable, coins or the
// chicken. Boxes are room objects the master makes ("Prefab/Items/<item>"),
// or local objects in the training scene.
//
// Every client runs every box for its own player: within 2 m the box is
// taken at once, or, for a weapon that would replace the main weapon,
// offered in the pick-up list. Taking asks the master, which grants the box
// to the first asker only and destroys it over the network; the taker
// applies the effect when the grant arrives, so a box is never taken twice.
// An unanswered request is repeated every 5 s while the box exists.

#include <optional>

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "world/item_box_rules.h"
#include "world/itembox_type.h"

class NetworkView;
class Player;
struct ItemData;
struct RpcInfo;
struct WeaponData;

class ItemBox : public engine::Behaviour {
public:
    // Seconds between two requests to the master for a box taken here.
    static constexpr float DESTROY_RETRY = 5.0f;
    static constexpr float PICKUP_RANGE = ItemBoxRules::PICKUP_RANGE;

    // Set by its template.
    ITEMBOX_TYPE _itemType = ITEMBOX_TYPE::NULL_;

    ITEMBOX_TYPE GetItemType() const { return _itemType; }
    int GetCount() const { return _count; }
    bool IsWeapon() const { return ItemBoxRules::IsWeapon(_itemType); }
    bool IsSpecial() const { return ItemBoxRules::IsSpecial(_itemType); }
    const ItemData* GetData() const { return _data; }
    NetworkView* GetView() const;
    // The weapon a kind gives: the mounted weapon of a weapon kind's class,
    // the "Chicken" record for the chicken; none for the others.
    static const WeaponData* ItemTypeToWeaponData(ITEMBOX_TYPE kind);

    // Whether the local player takes the box on contact.
    bool AutoPickUp() const;
    // The local player takes the box (the pick-up cell calls this too).
    void PickUp();
    // The master's bot `botId` takes the box. The box is granted to it
    // unless it was granted to anyone already, or this client's own player
    // has asked for it; then it is hidden and removed over the network, and
    // the bot applies what it gives. False when refused: the bot gets
    // nothing.
    bool TakeForBot(int botId);
    // This client has taken the box and waits for it to go.
    bool IsTaken() const { return _isFirst; }
    // The master granted the box to this client and its effect was applied.
    bool IsGranted() const { return _granted; }
    // In the local player's pick-up list.
    bool IsPickable() const { return _pickable; }

    // A local box of the training scene (no relay, destroyed at once).
    void SetTraining(bool training) { _isTraining = training; }
    bool IsTraining() const { return _isTraining; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    ItemBoxRules::Taker TakerOf(const Player* local) const;
    void RequestDestroy();
    // The master: a client asks for the box.
    void OnDestroyRequest(const RpcInfo& info);
    // This client: the master granted the box.
    void OnGranted();
    // What the box gives the local player.
    void ApplyEffect();
    void SetPickable(bool on);

    const ItemData* _data = nullptr;
    engine::Ref<NetworkView> _view;
    int _count = 0;
    float _destroyTimer = 0.0f;
    bool _isFirst = false;
    bool _pickable = false;
    bool _granted = false;
    bool _isTraining = false;
    bool _destroyRequested = false;
    ItemBoxClaim _claim;
};
