#pragma once
// What an item box is and gives, as plain rules: its item record, how many
// bullets, units or coins it holds, what taking it does, and when the
// local player takes it just by walking over it.
//
// A box is granted once: every client that takes it asks the master, and
// the master grants it to the first asker alone and destroys it; the
// others' requests are refused. So two players who reach a box in the same
// frame never both get it.

#include <optional>
#include <string_view>

#include "foundation/types/game_enums.h"
#include "world/itembox_type.h"

struct ItemData;
struct WeaponData;

class ItemBoxRules {
public:
    // Squared metres within which the local player reaches a box (2 m).
    static constexpr float PICKUP_RANGE = 4.0f;
    // Squared metres within which the master sees an asker when it grants
    // a box: the reach plus room for where the stream last showed him.
    static constexpr float CLAIM_RANGE = 25.0f;

    // A kind the game has (1 to 22).
    static bool IsValid(ITEMBOX_TYPE kind);
    // The name of the kind's item record; empty for NULL and unknown kinds.
    static std::string_view RecordName(ITEMBOX_TYPE kind);
    // SMG, AR, SG, SR, RPG, MINIGUN.
    static bool IsWeapon(ITEMBOX_TYPE kind);
    // RPG, MINIGUN.
    static bool IsSpecial(ITEMBOX_TYPE kind);
    // The weapon class of a weapon kind; NONE otherwise.
    static WEAPON_DETAIL WeaponClass(ITEMBOX_TYPE kind);

    enum class Effect {
        NONE,
        WEAPON,      // the mounted weapon of the class, with the count as bullets
        CHICKEN,     // the chicken, carried
        EQUIPMENT,   // inventory; the stats change and an upgrade message shows
        CONSUMABLE,  // inventory only
        COINS,       // the match's coins
    };
    static Effect EffectOf(ITEMBOX_TYPE kind);
    // The inventory slot of an equipment or consumable kind.
    static std::optional<INVENTORY> Slot(ITEMBOX_TYPE kind);

    // The count a box is made with: for a weapon kind the bullets of the
    // mounted weapon of its class (`mounted`; 0 without one), for the others
    // the record's min, or a draw from min to max inclusive when they
    // differ; a count carried in the instantiation data replaces it.
    static int CountAtCreation(ITEMBOX_TYPE kind, const ItemData* record, const WeaponData* mounted,
                               std::optional<int> carried);

    // The local player as a box sees him.
    struct Taker {
        bool exists = true;
        bool active = true;
        bool zombiePlayTypeMatch = false;  // the match is played in the zombie play type
        bool zombieForm = false;           // the player is in zombie form
        bool zombiePlayType = false;       // the player's own play type is zombie
        bool mainWeaponEmpty = true;
        WEAPON_DETAIL mainWeaponClass = WEAPON_DETAIL::NONE;
    };
    // Taken on contact. Never in a zombie play-type match, and never by a
    // player in zombie form, who would take it with no effect. A weapon box
    // only fills an empty main slot or tops up the main weapon's class.
    static bool AutoPickUp(ITEMBOX_TYPE kind, const Taker& taker);
    // Offered in the pick-up list instead: a weapon box not taken on
    // contact, to a player who does not play as a zombie.
    static bool Offered(ITEMBOX_TYPE kind, const Taker& taker);
};

// The master's record of who was granted a box.
class ItemBoxClaim {
public:
    // True for the first asker and again for the same asker (a repeated
    // request); false for everyone else.
    bool Grant(int actor);
    bool Granted() const { return _grantedTo.has_value(); }
    std::optional<int> GrantedTo() const { return _grantedTo; }

private:
    std::optional<int> _grantedTo;
};
