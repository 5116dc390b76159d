#pragma once
// How a human player takes a hit: the blast fall-off, the attacker's skin
// and the zombie hunter's reduction, the flat reduction of non-piercing
// weapons, the minimum of 1, the frying pan and the head block, then the
// helmet on head shots and the armour on body hits.
//
// Plain rules: the victim's Player gathers the inputs from its own
// equipment, skin and abilities, and applies the outcome to its HP. The
// random draws come from `roll`, one uniform number in [0, 1] per call.

#include <functional>

struct WeaponData;

// One hit as the victim's client sees it.
struct HitIntake {
    float d = 0.0f;
    bool critical = false;  // head shot
    // The attacker is a zombie nobody tamed (owner id 0): its hit is cut by
    // the zombie hunter's ability instead of gaining the attacker's skin bonus.
    bool untamedZombie = false;
    float maidBonus = 0.0f;       // the attacker's MAID value (%), against a male victim only
    float zombieHunter = 0.0f;    // ZOMBIE_HUNTER
    bool piercing = false;        // the weapon goes through armour and the flat reduction
    float dropDamage = 0.0f;      // the victim's flat reduction
    float pan = 0.0f;             // chance that the frying pan blocks any hit
    float headBlock = -1.0f;      // chance that a head shot is blocked; -1 never
    float helmet = 1.0f;          // head-shot factor
    float armor = 1.0f;           // body-hit factor
    float headshotResist = 0.0f;  // HEADSHOT_RESIST (%)
};

struct HitOutcome {
    bool dropped = false;  // not a finite amount: nothing happens at all
    bool blocked = false;  // the pan or the head block took it: 0 dealt, block feedback
    float dealt = 0.0f;
};

class DamageRules {
public:
    // Blasts deal their full amount up to this distance from the centre.
    static constexpr float FALLOFF_START = 2.0f;
    // The least a hit that is not blocked deals before the armour factor.
    static constexpr float MIN_DAMAGE = 1.0f;

    using Roll = std::function<float()>;

    // A blast of `d` with `range` at `dist` from its centre, for a victim
    // with EXPLOSION_DETECT `explosionDetect` (%): full up to 2 units, then
    // falling linearly to (1 - explosionDetect / 100) at the range. A range
    // of 2 or less leaves no room to fall off: the full amount.
    static float BlastFalloff(float d, float range, float dist, float explosionDetect);

    // The hit intake, in order. The helmet and armour factors are taken
    // within [0, 1], so no stack of equipment turns a hit into a heal or
    // makes it worse than bare.
    static HitOutcome Intake(const HitIntake& hit, const Roll& roll);

    // A protection factor within [0, 1] (NaN reads as 1, no protection).
    static float ClampFactor(float factor);

    // The weapon goes through armour: one of its attributes is PIERCING.
    // Null (an unknown weapon id) is not piercing.
    static bool IsPiercing(const WeaponData* weapon);
};
