#pragma once
// What an opened air drop holds: a coin box at one of its four places,
// chosen at random, and at each other place one box drawn by the air-drop
// weights, with at most two weapons and at most one RPG or minigun among
// them as long as the item list allows.

#include <vector>

#include <glm/vec3.hpp>

#include "world/itembox_type.h"

struct ItemData;

class AirDropContents {
public:
    static constexpr int PLACES = 4;
    static constexpr int MAX_WEAPONS = 2;
    static constexpr int MAX_SPECIALS = 1;
    // How far from the crate the boxes land, in metres.
    static constexpr float PLACE_DISTANCE = 1.0f;
    // The coin box's record.
    static constexpr const char* COIN_RECORD = "food_dropbox";

    // Place 0 to 3: right, left, front and back of the crate.
    static glm::vec3 PlaceOffset(int index, const glm::vec3& right, const glm::vec3& forward);

    // The records one non-coin place draws from: the list without the coin
    // record, without weapons once two came out, else without the special
    // weapons once one came out. Missing records are left out.
    std::vector<const ItemData*> Candidates(const std::vector<const ItemData*>& list) const;
    // A box of `kind` came out of this opening.
    void Count(ITEMBOX_TYPE kind);

    int Weapons() const { return _weaponCount; }
    int Specials() const { return _specialCount; }

private:
    int _weaponCount = 0;
    int _specialCount = 0;
};
