#include "world/ai_player.h"

#include "foundation/data/data_manager.h"
#include "foundation/data/records/bot_data.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/regen_point.h"
#include "platform/core/random.h"

void AIPlayer::Awake() {
    Player::Awake();
}

void AIPlayer::Start() {
    // Data: [0] relay time, [1] bot id, [2] bot record id (a substitute: the
    // player's nickname), [3] zombie kills, [4] team number.
    NetworkView* view = GetView();
    if (view) {
        const relay::ValueArray& data = view->GetInstantiationData();
        if (data.size() > 1 && data[1].IsInt()) _id = data[1].AsInt();
        if (_id < 0 && data.size() > 2 && data[2].IsInt())
            _data = DataManager::GetBotData(data[2].AsInt());
    }
    Initialize(UNIT_TYPE::AI);
    _started = true;
}

const WeaponData* AIPlayer::TypeToWeaponData(WEAPON_DETAIL weapon) const {
    if (_data) {
        if (const std::string* name = _data->_weapons.Find(weapon))
            if (const WeaponData* w = DataManager::GetWeaponData(*name)) return w;
    }
    return DataManager::GetBaseWeaponData(weapon);
}

void AIPlayer::Warp() {
    RegenPoint* point = ObjectManager::RandomTeamRegenPoint(_teamNumber);
    if (!point) return;
    const glm::vec3 offset{engine::Random::Range(-3.0f, 3.0f), 0.0f,
                           engine::Random::Range(-3.0f, 3.0f)};
    Player::Warp(point->transform()->position() + offset, transform()->rotation());
}
