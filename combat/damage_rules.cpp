/*
 * Works out what a hit does from plain numbers and keeps no state between calls. Intake returns
 * early for a dropped or blocked hit, so its dealt amount stays at the default 0. Blast fall-off
 * and the piercing test are separate helpers whose results a caller can feed in as inputs.
 */
#include "combat/damage_rules.h"

#include <algorithm>
#include <cmath>

#include "foundation/data/records/weapon_data.h"

float DamageRules::BlastFalloff(float d, float range, float dist, float explosionDetect) {
    // Written as a negation so that a NaN range also gives the full amount; past this line the
    // span is above 0.
    if (dist < FALLOFF_START || !(range > FALLOFF_START)) return d;
    const float span = range - FALLOFF_START;
    const float past = std::min(dist - FALLOFF_START, span);
    // With d 100, range 10, dist 6 and explosionDetect 50, half the span is passed and 75 is left.
    return d * (1.0f - past / span * explosionDetect / 100.0f);
}

float DamageRules::ClampFactor(float factor) {
    if (std::isnan(factor)) return 1.0f;
    return std::clamp(factor, 0.0f, 1.0f);
}

bool DamageRules::IsPiercing(const WeaponData* weapon) {
    if (!weapon) return false;
    return std::any_of(
        weapon->_attributes.begin(), weapon->_attributes.end(),
        [](const WeaponAttributeData& a) { return a._type == ATTRIBUTE_TYPE::PIERCING; });
}

HitOutcome DamageRules::Intake(const HitIntake& hit, const Roll& roll) {
    HitOutcome out;
    float d = hit.d;
    if (!std::isfinite(d)) {
        out.dropped = true;
        return out;
    }
    if (hit.untamedZombie)
        d -= hit.zombieHunter;
    else
        d += d * hit.maidBonus / 100.0f;
    if (!hit.piercing) d -= hit.dropDamage;
    d = std::max(d, MIN_DAMAGE);
    if (!std::isfinite(d)) {  // a bonus that overflowed
        out.dropped = true;
        return out;
    }

    if (roll() <= hit.pan) {
        out.blocked = true;
    } else if (hit.critical && roll() <= hit.headBlock) {
        out.blocked = true;
    }
    if (out.blocked) return out;

    if (hit.critical) {
        // A helmet factor of 0.6 with 20 % resistance leaves 0.4, so 50 becomes 20. Piercing skips
        // the armour below but not the helmet.
        const float factor = std::max(ClampFactor(hit.helmet) - hit.headshotResist / 100.0f, 0.0f);
        out.dealt = std::max(d * factor, MIN_DAMAGE);
    } else {
        // The minimum is not applied again here, so armour can bring a body hit below 1.
        out.dealt = hit.piercing ? d : d * ClampFactor(hit.armor);
    }
    return out;
}
