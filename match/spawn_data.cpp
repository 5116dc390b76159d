/*
 * Packs the arguments of each kind of spawn into a relay value array by position. The int32_t
 * casts and the order of the elements fix what a reader finds at each index, so a change here must
 * be matched by the readers.
 */
#include "match/spawn_data.h"

relay::ValueArray SpawnData::Player(int handgunWeaponId, PLAY_TYPE playType) {
    return {int32_t{handgunWeaponId}, static_cast<int32_t>(playType)};
}

relay::ValueArray SpawnData::Zombie(int idleType, int body, int treasureRecordId) {
    return {int32_t{idleType}, int32_t{body}, int32_t{treasureRecordId}};
}

relay::ValueArray SpawnData::Bot(double relayTime, int botId, int recordId, int zombieKills,
                                 int teamNumber) {
    return {relayTime, int32_t{botId}, int32_t{recordId}, int32_t{zombieKills},
            int32_t{teamNumber}};
}

relay::ValueArray SpawnData::Substitute(double relayTime, int playerId, const std::string& nickname,
                                        int teamNumber) {
    // The literal 0 fills the zombie kills' place, keeping the team at index 4 as in Bot.
    return {relayTime, int32_t{playerId}, nickname, int32_t{0}, int32_t{teamNumber}};
}

relay::ValueArray SpawnData::ItemBox(std::optional<int> count) {
    // No count gives an empty array, while a count of 0 still gives one element.
    if (!count) return {};
    return {int32_t{*count}};
}

relay::ValueArray SpawnData::Mine(float power, float radius, int placerViewId,
                                  std::optional<int> teamNumber) {
    relay::ValueArray data = {power, radius, int32_t{placerViewId}};
    if (teamNumber) data.emplace_back(int32_t{*teamNumber});
    return data;
}
