/*
 * Reduces one client's visible match state to a single 64-bit number. Collect reads the room, the
 * roster, the registered units and the global counters, and the Add overloads append each value to
 * one byte buffer, which Digest then hashes. Order is part of the result: moving, adding or
 * dropping an Add changes the digest, so digests compare only between runs of the same Collect.
 * The managers are reached through static calls, so OfCurrentClient belongs inside the scope of
 * the client to be hashed.
 */
#include "tests/support/state_hash.h"

#include "combat/player.h"
#include "combat/unit.h"
#include "match/match_character.h"
#include "match/match_mission.h"
#include "match/match_roster.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace testsupport {

uint64_t StateHash::OfCurrentClient() {
    StateHash h;
    h.Collect();
    return h.Digest();
}

StateHash& StateHash::Add(int64_t v) {
    // Low half first, then high half: 2^32 + 5 is written as 5 and then 1, and -1 as two words
    // with all bits set.
    bytes_.U32(static_cast<uint32_t>(v));
    bytes_.U32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
    return *this;
}

StateHash& StateHash::Add(float v) {
    // Goes in without rounding or tolerance, so even a tiny drift in a position counts as a
    // difference.
    bytes_.F32(v);
    return *this;
}

StateHash& StateHash::Add(bool v) {
    bytes_.Bool(v);
    return *this;
}

StateHash& StateHash::Add(std::string_view v) {
    bytes_.Str(v);
    return *this;
}

StateHash& StateHash::Add(const glm::vec3& v) {
    return Add(v.x).Add(v.y).Add(v.z);
}

StateHash& StateHash::Add(const relay::Value& v) {
    bytes_.Val(v);
    return *this;
}

uint64_t StateHash::Digest() {
    // This is 64-bit FNV-1a: xor in a byte, then multiply, with overflow wrapping. The buffer is
    // left as it was, so a later Add extends the same sequence.
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes_.bytes()) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

void StateHash::Collect() {
    // The room as the relay shows it to this client.
    const relay::RoomState* room = NetworkManager::GetRoom();
    // Written even without a room, so being outside one is itself part of the state.
    Add(room != nullptr);
    if (relay::Client* c = NetworkManager::GetClient(); c && room) {
        // The explicit types choose the overload: a plain int would convert equally well to
        // int64_t, float or bool, and the call would be ambiguous.
        Add(std::string_view(room->name)).Add(int64_t{room->maxPlayers});
        // The local actor makes this one client's view, so clients in the same room are not
        // expected to share a digest.
        Add(int64_t{c->LocalActor()}).Add(int64_t{c->MasterActor()});
        for (const relay::Player* p : c->Players())
            Add(int64_t{p->actor}).Add(std::string_view(p->nickname));
        for (const relay::NetworkObject* o : c->Objects()) {
            Add(int64_t{o->viewId}).Add(std::string_view(o->path));
            Add(int64_t{o->creator}).Add(int64_t{o->owner}).Add(o->roomObject);
            Add(o->position);
            // The count marks where one object's values end, so a value moving from one object's
            // data to the next still changes the bytes.
            Add(int64_t{static_cast<int64_t>(o->data.size())});
            for (const relay::Value& v : o->data) Add(v);
        }
    }
    // The characters, in the roster's team order.
    if (MatchRoster* roster = MatchRoster::Get()) {
        for (MatchCharacter* m : roster->SortPlayer()) {
            Add(int64_t{static_cast<int>(m->GetUnitType())}).Add(int64_t{m->GetID()});
            Add(std::string_view(m->GetNickname())).Add(int64_t{m->GetTeamNumber()});
            Add(int64_t{m->GetCurrentPoint()}).Add(int64_t{static_cast<int>(m->GetStatus())});
            Add(m->GetCurrentHP()).Add(m->IsEnd());
            Add(int64_t{m->GetKillPlayerCount()}).Add(int64_t{m->GetKillZombieCount()});
            Add(int64_t{m->GetKillSpecialCount()}).Add(int64_t{m->GetCarryCount()});
            // A character without a body adds no position.
            if (engine::GameObject* body = m->GetCharacterObject())
                Add(body->transform()->position());
        }
    }
    // Every unit of the registry, in the order they registered.
    for (const Unit* u : ObjectManager::GetUnitList()) {
        // An empty entry adds nothing, so a gap in the list does not show in the digest.
        if (!u) continue;
        Add(int64_t{static_cast<int>(u->GetUnitType())});
        Add(int64_t{static_cast<int>(u->GetStatus())}).Add(int64_t{u->GetTeamNumber()});
        Add(u->GetCurrentHP()).Add(u->GetMaxHP()).Add(int64_t{u->GetPower()});
        Add(int64_t{u->GetKillerID()}).Add(u->IsDrown());
        Add(int64_t{u->GetKillPlayerCount()}).Add(int64_t{u->GetKillZombieCount()});
        Add(int64_t{u->GetKillSpecialCount()}).Add(int64_t{u->GetCarryCount()});
        Add(u->transform()->position()).Add(u->transform()->forward());
        Add(u->gameObject()->activeSelf());
        // Only units that are players have these fields; others end with the common ones above.
        if (const auto* p = dynamic_cast<const Player*>(u)) {
            Add(p->GetInvincibilityTime()).Add(int64_t{p->GetMountWeaponSlot()});
            Add(int64_t{p->GetMountWeaponAni()}).Add(p->IsZombieForm());
        }
    }
    // Counters, clocks and scores.
    Add(NetworkManager::GetRoomTime()).Add(ObjectManager::GetTreasureTime());
    Add(PlayManager::GetTime()).Add(int64_t{PlayManager::GetFood()});
    Add(int64_t{PlayManager::GetZombieModeFood()}).Add(int64_t{PlayManager::GetRebirthCount()});
    Add(int64_t{PlayManager::GetReposCount()});
    Add(int64_t{TeamManager::GetTeam()}).Add(TeamManager::GetStart());
    Add(int64_t{TeamManager::GetTeamScore(TEAM_TYPE::RED_TEAM)});
    Add(int64_t{TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM)});
    const MatchMission& mission = MatchMission::Current();
    // No mission is written as id 0, which keeps the field in place.
    Add(int64_t{mission.GetMission() ? mission.GetMission()->_id : 0}).Add(mission.GetValue());
}

}  // namespace testsupport
