/*
 * Lets match tests run against characters and a roster whose answers they set by hand. Most
 * getters return a plain field, and calls that would have an effect in the game change a field or
 * append to a list that the test reads afterwards. The roster publishes itself through
 * MatchRoster::Set, so code that asks MatchRoster::Get reaches it. It holds its characters by Ref
 * and filters them at each listing, so destroyed ones drop out without being removed from the
 * lists.
 */
#pragma once
// Stand-ins for the character classes and the registry, which are built
// above the match core: a character with plain fields, and a roster that
// lists the characters that exist.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "match/match_character.h"
#include "match/match_roster.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "platform/core/game_object.h"

namespace matchtest {

// As a component it has to be added to a game object: its object and its view are both looked up
// through that owner.
class FakeCharacter : public engine::Behaviour, public MatchCharacter {
public:
    UNIT_TYPE type = UNIT_TYPE::USER;
    int id = 0;
    std::string nickname;
    bool destroying = false;
    int teamNumber = 0;
    int points = 0;
    UNIT_STATUS status = UNIT_STATUS::IDLE;
    bool isEnd = false;
    float hp = 100.0f;
    int killPlayer = 0, killZombie = 0, killSpecial = 0, carry = 0;
    // Index 1 is the main weapon. Slot numbers are used unchecked, so only 0 and 1 are valid.
    WeaponInventory slots[2];
    // Tells a slot that was never filled from one that was emptied. RemoveWeapon clears the slot
    // but leaves this flag, so after SetMain and RemoveWeapon(1) GetMainWeapon returns an empty
    // entry, not null.
    bool slotWritten[2] = {false, false};
    int mounted = 0;
    // Pickups are only recorded here; they do not fill a slot.
    std::vector<std::pair<const WeaponData*, int>> pickups;
    // While this is false GetAllInventory returns null, even if the map below has entries.
    bool hasInventory = false;
    std::map<INVENTORY, int> inventory;
    std::vector<std::pair<int, int>> nicknameUI;  // (team, my team)
    std::vector<int> shadows;

    engine::GameObject* GetCharacterObject() const override { return gameObject(); }
    NetworkView* GetView() const override { return GetComponent<NetworkView>(); }
    UNIT_TYPE GetUnitType() const override { return type; }
    int GetID() const override {
        // A user with a view is known by the view's owner and its id field is ignored. Bots, and
        // users without a view, answer with the field.
        if (type == UNIT_TYPE::USER && GetView()) return GetView()->GetOwnerID();
        return id;
    }
    std::string GetNickname() const override { return nickname; }
    // The flag lets a test report a character as destroyed while its object still exists.
    bool IsDestroy() const override { return destroying || IsBeingDestroyed(); }
    int GetTeamNumber() const override { return teamNumber; }
    int GetCurrentPoint() const override { return points; }
    UNIT_STATUS GetStatus() const override { return status; }
    void SetStatus(UNIT_STATUS s) override { status = s; }
    bool IsEnd() const override { return isEnd; }
    float GetCurrentHP() const override { return hp; }
    void SetCurrentHP(float h) override { hp = h; }
    int GetKillPlayerCount() const override { return killPlayer; }
    int GetKillZombieCount() const override { return killZombie; }
    int GetKillSpecialCount() const override { return killSpecial; }
    int GetCarryCount() const override { return carry; }
    void AddKillPlayerCount(int c) override { killPlayer += c; }
    void AddKillZombieCount(int c) override { killZombie += c; }
    void AddKillSpecialCount(int c) override { killSpecial += c; }
    void AddCarryCount(int c) override { carry += c; }
    const WeaponInventory* GetMainWeapon() const override {
        return slotWritten[1] ? &slots[1] : nullptr;
    }
    int GetMountWeaponSlot() const override { return mounted; }
    void RemoveWeapon(int slot) override { slots[slot] = WeaponInventory{}; }
    void MountWeapon(int slot) override { mounted = slot; }
    void PickupWeapon(const WeaponData* w, int ammo) override { pickups.emplace_back(w, ammo); }
    const std::map<INVENTORY, int>* GetAllInventory() const override {
        return hasInventory ? &inventory : nullptr;
    }
    void ReleaseInventory() override { inventory.clear(); }
    void InitNicknameUI(int team, int myTeam) override { nicknameUI.emplace_back(team, myTeam); }
    void InitShadow(int team) override { shadows.push_back(team); }

    void SetMain(const WeaponData* data, int ammo) {
        slots[1] = WeaponInventory{data, ammo, 0.0f};
        slotWritten[1] = true;
    }
};

// Lists the characters that exist; humans and bots in team order as the
// registry sorts them (by view id, a player's by its owner).
class FakeRoster : public MatchRoster {
public:
    // Registers with the current client; one made before its client
    // registers with MatchRoster::Set once the client exists.
    FakeRoster() {
        if (engine::Engine::CurrentOrNull()) MatchRoster::Set(this);
    }
    ~FakeRoster() override {
        // Unregisters only itself, so a roster that ends late does not remove one registered after
        // it. The engine is asked for first because the client may already be gone.
        if (engine::Engine::CurrentOrNull() && MatchRoster::Get() == this)
            MatchRoster::Set(nullptr);
    }

    std::vector<engine::Ref<FakeCharacter>> players;
    std::vector<engine::Ref<FakeCharacter>> bots;
    engine::Ref<FakeCharacter> local;
    // A plain pointer, unlike the Refs above, so the test must keep this character alive while it
    // is set.
    MatchCharacter* top = nullptr;
    std::function<void()> createTeamBot;
    int itemBoxRemovals = 0;
    int kills = 0;
    int rebirths = 0;
    std::vector<std::pair<INVENTORY, int>> added;

    // The list is chosen by the type at this moment, so set type before adding; a later change
    // does not move the character.
    void Add(FakeCharacter* c) { (c->type == UNIT_TYPE::AI ? bots : players).push_back(c); }

    // Ids above 1000 are reduced to their thousands, so a player's view 2001 gives 2, while a
    // bot's view 2 stays 2 and 1000 itself stays 1000. A character without a view gets 0 and sorts
    // first.
    static int TeamKey(MatchCharacter* c) {
        NetworkView* v = c->GetView();
        int id = v ? v->GetViewID() : 0;
        return id > 1000 ? id / 1000 : id;
    }

    std::vector<FakeCharacter*> Live(const std::vector<engine::Ref<FakeCharacter>>& list) const {
        std::vector<FakeCharacter*> out;
        for (const auto& r : list)
            if (r && !r->IsBeingDestroyed()) out.push_back(r.get());
        return out;
    }

    MatchCharacter* GetPlayer() override { return local.get(); }
    std::vector<MatchCharacter*> SortPlayer() override {
        std::vector<MatchCharacter*> out;
        for (FakeCharacter* c : Live(players)) out.push_back(c);
        for (FakeCharacter* c : Live(bots)) out.push_back(c);
        // The sort must be stable: player 2001 and bot 2 share key 2, and the player stays in
        // front because players were appended first.
        std::stable_sort(out.begin(), out.end(), [](MatchCharacter* a, MatchCharacter* b) {
            return TeamKey(a) < TeamKey(b);
        });
        return out;
    }
    size_t GetAICount() override { return Live(bots).size(); }
    MatchCharacter* GetTopPlayer() override { return top; }
    void CreateTeamBot() override {
        // Without a hook the call does nothing. A hook that makes a bot must also Add it for the
        // roster to list it.
        if (createTeamBot) createTeamBot();
    }
    void RemoveLastBot() override {
        // Last means the live bot added last, not the one with the highest view id. Its entry
        // stays in bots and is skipped by Live from then on.
        std::vector<FakeCharacter*> live = Live(bots);
        if (live.empty()) return;
        // A bot whose view is bound is removed through the network manager; any other is destroyed
        // as a plain object.
        if (NetworkView* v = live.back()->GetView(); v && v->IsBound())
            NetworkManager::Destroy(v);
        else
            engine::Destroy(live.back()->gameObject());
    }
    void RemoveItemBoxes() override { ++itemBoxRemovals; }
    void AddInventory(INVENTORY kind, int count) override { added.emplace_back(kind, count); }
    void KillPlayer() override { ++kills; }
    void Rebirth() override { ++rebirths; }
};

}  // namespace matchtest
