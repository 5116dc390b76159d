/*
 * Holds the decisions behind mines and honey areas, without touching scene objects. WriteSpawn and
 * ReadSpawn are the two ends of one array layout, so its order, kinds and length must change in
 * both. SetsOff judges one unit at a time from a filled-in Candidate. HoneyHolds keeps a set of
 * areas per held unit and drops a set once it is empty, which is why Held can be a plain lookup.
 */
#include "combat/mine_rules.h"

#include <cmath>

std::optional<MineRules::Spawn> MineRules::ReadSpawn(const relay::ValueArray& data, bool teamMode) {
    const size_t need = teamMode ? 4 : 3;
    if (data.size() < need) return std::nullopt;
    if (!data[0].IsFloat() || !data[1].IsFloat() || !data[2].IsInt()) return std::nullopt;
    if (teamMode && !data[3].IsInt()) return std::nullopt;
    Spawn s;
    s.power = data[0].AsFloat();
    s.radius = data[1].AsFloat();
    s.placerViewID = data[2].AsInt();
    if (teamMode) s.teamNumber = data[3].AsInt();
    // A NaN radius would make the blast's too-far test false for any unit, so distance would spare
    // nobody.
    if (!std::isfinite(s.power) || !std::isfinite(s.radius)) return std::nullopt;
    return s;
}

relay::ValueArray MineRules::WriteSpawn(const Spawn& spawn, bool teamMode) {
    relay::ValueArray data{relay::Value(spawn.power), relay::Value(spawn.radius),
                           relay::Value(spawn.placerViewID)};
    if (teamMode) data.emplace_back(spawn.teamNumber);
    return data;
}

float MineRules::GroundDistanceSq(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool MineRules::SetsOff(const Candidate& unit, const glm::vec3& minePos, int32_t placerViewID,
                        bool teamMode, int32_t mineTeam) {
    if (!unit.hasView || !unit.live || !unit.active) return false;
    if (unit.viewID == placerViewID) return false;
    if (teamMode && unit.playerOrBot && unit.teamNumber == mineTeam) return false;
    // The limit is 2.2 * 2.2 = 4.84: an offset of (2, 0.9) gives 4.81 and sets the mine off, (2,
    // 1) gives 5 and does not.
    return GroundDistanceSq(unit.position, minePos) <= DETECTION_RANGE * DETECTION_RANGE;
}

bool HoneyHolds::Enter(Key unit, Key area) {
    _areasOf[unit].insert(area);
    return true;
}

bool HoneyHolds::Leave(Key unit, Key area) {
    auto it = _areasOf.find(unit);
    if (it == _areasOf.end()) return false;
    it->second.erase(area);
    if (it->second.empty()) {
        _areasOf.erase(it);
        return false;
    }
    return true;
}

std::vector<HoneyHolds::Key> HoneyHolds::EndArea(Key area) {
    std::vector<Key> released;
    for (auto it = _areasOf.begin(); it != _areasOf.end();) {
        // The first erase tells whether this area held the unit at all; a unit still held
        // elsewhere stays in the map and is not reported.
        if (it->second.erase(area) && it->second.empty()) {
            released.push_back(it->first);
            it = _areasOf.erase(it);
        } else {
            ++it;
        }
    }
    return released;
}

void HoneyHolds::Forget(Key unit) {
    _areasOf.erase(unit);
}

bool HoneyHolds::Held(Key unit) const {
    return _areasOf.contains(unit);
}
