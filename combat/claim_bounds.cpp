/*
 * Works out how much a hit or blast can honestly claim and tests claims against it. Ceiling stacks
 * the largest bonuses on a weapon's record, and HitWithin and BlastWithin compare with its result;
 * drops and deliveries are compared with what this client sees instead. A new damage bonus must be
 * added to Ceiling as well, or honest hits that use it may be refused.
 */
#include "combat/claim_bounds.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "foundation/data/data_manager.h"
#include "platform/core/log.h"

namespace {

// Infinity and not-a-number count as 0, so a bad table value cannot lift a ceiling.
float AtLeastZero(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

float MaxUpgrade(WEAPON_DETAIL d, WEAPON_VALUE v) {
    const WeaponUpgradeData* row = DataManager::GetWeaponUpgradeData(d, v);
    return row ? AtLeastZero(row->GetValue(row->_max)) : 0.0f;
}

// The ability's value at the highest level a profile can buy or a bot carries.
float MaxAbility(ABILITY a, bool zombie) {
    const AbilityData* data =
        zombie ? DataManager::GetZombieAbilityData(a) : DataManager::GetHumanAbilityData(a);
    if (!data) return 0.0f;
    int level = data->_max;
    // A bot may carry a level above the table's maximum: with a maximum of 5 and a bot at 7, the
    // value is taken at 7.
    if (!zombie)
        for (const auto& bot : DataManager::GetBotDic())
            if (const int32_t* lv = bot.value._abilites.Find(a)) level = std::max(level, *lv);
    return AtLeastZero(data->GetValue(level));
}

float BestSkin(SKIN type) {
    float best = 0.0f;
    for (const auto& skin : DataManager::GetSkinDic())
        if (skin.value._type == type) best = std::max(best, AtLeastZero(skin.value._value));
    return best;
}

}  // namespace

HitCeiling ClaimBounds::Ceiling(const WeaponData& w) {
    HitCeiling c;
    const bool acid = w._name == "Zombie_ACID";
    float power = w._power + MaxUpgrade(w._detail, WEAPON_VALUE::POWER) + BestSkin(SKIN::GOODY);
    if (w._detail == WEAPON_DETAIL::HG) power += MaxAbility(ABILITY::HG_POWER, false);
    if (w._type == WEAPON_TYPE::MELEE) power += MaxAbility(ABILITY::MEELE, false);
    // Thrown weapons add the grenade bonus on top of the power bonus.
    if (w._detail == WEAPON_DETAIL::GRENADE) power += BestSkin(SKIN::SPIKE) + BestSkin(SKIN::GOODY);
    if (acid) power += MaxAbility(ABILITY::ACID_DAMAGE, true);
    // Zombies hit with their own power.
    for (ZOMBIE_TYPE kind : {ZOMBIE_TYPE::NORMAL, ZOMBIE_TYPE::SPECIAL, ZOMBIE_TYPE::TREASURE})
        for (const auto& z : DataManager::GetZombieDic(kind))
            if (z.value._weapon == &w) {
                c.zombieWeapon = true;
                // The larger value wins, they are not added: a weapon sum of 30 and a zombie power
                // of 50 give 50.
                power = std::max(power, AtLeastZero(z.value._power));
            }
    c.power = AtLeastZero(power);
    // Upgrade and ability are percentages: a record of 1.5 with 20 and 10 gives 1.5 + 0.2 + 0.1 =
    // 1.8.
    c.headshotFactor = std::max(
        1.0f, w._headshotPower + MaxUpgrade(w._detail, WEAPON_VALUE::HEADSHOT_POWER) / 100.0f +
                  MaxAbility(ABILITY::HEADSHOT_DAMAG, false) / 100.0f);
    float radius = w._radius + MaxUpgrade(w._detail, WEAPON_VALUE::RANGE);
    if (acid) radius += MaxAbility(ABILITY::ACID_RANGE, true);
    c.radius = AtLeastZero(radius);
    return c;
}

bool ClaimBounds::HitWithin(const HitCeiling& c, float power, bool headShot) {
    if (!std::isfinite(power) || power < 0.0f) return false;
    // With power 100 and factor 2, a body hit passes up to 100.1 and a head shot up to 200.2.
    const float most = c.power * (headShot ? c.headshotFactor : 1.0f);
    return power <= most * SLACK;
}

bool ClaimBounds::BlastWithin(const HitCeiling& c, float power, float range) {
    if (!HitWithin(c, power, false)) return false;
    return std::isfinite(range) && range >= 0.0f && range <= c.radius * SLACK;
}

bool ClaimBounds::DropWithin(const Drop& d) {
    // Without the null test, two missing records would count as equal.
    if (!d.claimed || d.claimed != d.mirrored) return false;
    const float most = static_cast<float>(d.claimed->_bulletNum) * MAX_DROP_MAGAZINES;
    // A 30-round magazine allows 150 rounds; 151 is refused.
    if (d.ammo < 0 || static_cast<float>(d.ammo) > most) return false;
    const glm::vec3 off = d.pos - d.senderPos;
    const float distSq = glm::dot(off, off);
    return std::isfinite(distSq) && distSq <= NEAR_SENDER * NEAR_SENDER;
}

bool ClaimBounds::ChickenScoreWithin(bool carrierHoldsChicken, int32_t claimedID,
                                     int32_t carrierID) {
    return carrierHoldsChicken && claimedID == carrierID;
}

void ClaimLog::Dropped(std::string_view call, int32_t sender, std::string_view why) {
    // The insertion fails for a pair already stored, which is what keeps repeats silent.
    if (!_logged.emplace(std::string(call), sender).second) return;
    engine::Log::Errorf("{} dropped from {}: {}", call, sender, why);
}
