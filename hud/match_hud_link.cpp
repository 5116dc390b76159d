/*
 * Lets the displays read the match through the HudMatch interface. A lookup goes from
 * ObjectManager to Wrap, which hands back one PlayerView per character and creates it when needed.
 * The view forwards most calls to its character, while moving, sending shots and using items go to
 * the managers. The link owns the views, and HudMatch is only given a pointer to the link, so the
 * link has to be detached before it dies.
 */
#include "hud/match_hud_link.h"

#include <algorithm>

#include "combat/match_reports.h"
#include "combat/player.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/regen_point.h"

// Copies nothing from the character, so two reads can differ as the match goes on. The forwarding
// calls go through P(), which does not test for null: use a view only while its character exists.
class MatchHudLink::PlayerView final : public HudPlayer {
public:
    explicit PlayerView(::Player* p) : _player(p) {}
    ::Player* player() const { return _player.get(); }

    engine::GameObject* GetCharacterObject() const override { return P().gameObject(); }
    int GetID() const override { return P().GetID(); }
    std::string GetNickName() const override { return P().GetNickName(); }
    UNIT_TYPE GetUnitType() const override { return P().GetUnitType(); }
    PLAY_TYPE GetPlayType() const override { return P().GetPlayType(); }
    bool IsZombie() const override { return P().IsZombie(); }
    const SkinData* GetSkin() const override { return P().GetSkin(); }
    UNIT_STATUS GetStatus() const override { return P().GetStatus(); }
    int GetTeamNumber() const override { return P().GetTeamNumber(); }
    float GetCurrentHP() const override { return P().GetCurrentHP(); }
    float GetMaxHP() const override { return P().GetMaxHP(); }
    glm::vec3 GetPosition() const override { return P().transform()->position(); }
    glm::vec3 GetForward() const override { return P().transform()->forward(); }

    // Goes to ObjectManager without naming a character, so the result does not depend on which one
    // this view wraps.
    void PlayerMove(const glm::vec3& move, float turn) override {
        ObjectManager::PlayerMove(move, turn);
    }
    bool GetShot() const override { return P().GetShot(); }
    bool IsContol() const override { return P().IsContol(); }
    const WeaponInventory* GetMountedWeapon() const override {
        const WeaponInventory* w = P().GetMountedWeapon();
        // A weapon without its record is reported as no weapon, so callers can read _data once
        // they have tested the pointer.
        return w && w->_data ? w : nullptr;
    }
    const WeaponInventory* GetWeapon(int slot) const override {
        const WeaponInventory* w = P().GetWeapon(slot);
        // The same rule as for the mounted weapon: a slot whose weapon has no record counts as
        // empty.
        return w && w->_data ? w : nullptr;
    }
    float GetCurrentShotDelay() const override { return P().GetCurrentShotDelay(); }
    float GetShotDelay() const override { return P().GetShotDelay(); }
    float GetShotAngle() override { return P().GetShotAngle(); }
    void RpcShot(const glm::vec3& pos, const glm::vec3& forward, float angle,
                 int ownerID) override {
        P().RpcShot(pos, forward, angle, ownerID);
    }
    void SendShot(const glm::vec3& pos, const glm::vec3& forward, float angle) override {
        NetworkManager::SendShot(pos, forward, angle);
    }

    void SetBombArea(bool on) override { P().SetBombArea(on); }
    void SetBombAreaPosition(const glm::vec3& point) override { P().SetBombAreaPosition(point); }
    glm::vec3 GetBombAreaPosition() const override { return P().GetBombAreaPosition(); }
    bool GetBombReady() const override { return P().GetBombReady(); }

    int GetInventory(INVENTORY kind) const override { return P().GetInventory(kind); }
    bool UseInventory(INVENTORY kind) override { return ObjectManager::UseInventory(kind); }
    float GetHpRecovery(INVENTORY kind, float rate, float limitRate) const override {
        return P().GetHpRecovery(kind, rate, limitRate);
    }
    float GetHpRecoveryRate(float extra) const override { return P().GetHpRecoveryRate(extra); }
    float GetBoostTime() const override { return P().GetBoostTime(); }
    bool IsBoostMove() const override { return P().IsBoostMove(); }
    bool IsLeave() const override { return P().IsLeave(); }

    int GetKillerID() const override { return P().GetKillerID(); }
    const WeaponData* GetKillerWeapon() const override { return P().GetKillerWeapon(); }
    const SkinData* GetKillerSkin() const override { return P().GetKillerSkin(); }
    bool IsDrown() const override { return P().IsDrown(); }
    bool IsSuicide() const override { return P().IsSuicide(); }
    bool GetPlayZombie() const override { return P()._playZombie; }
    void SetPlayZombie(bool on) override { P()._playZombie = on; }
    bool IsZombieForm() const override { return P()._isZombie; }
    void SetZombieForm(bool on) override { P()._isZombie = on; }

    int GetKillPlayerCount() const override { return P().GetKillPlayerCount(); }
    int GetKillZombieCount() const override { return P().GetKillZombieCount(); }
    int GetKillSpecialCount() const override { return P().GetKillSpecialCount(); }
    int GetCurrentPoint() const override { return P().GetCurrentPoint(); }

    bool Send(std::string_view method, relay::RpcTarget target, relay::ValueArray args) override {
        // A character without a network view sends nothing and reports false.
        NetworkView* view = P().GetView();
        return view && view->Send(method, target, std::move(args));
    }

private:
    // Asked only of a view whose character the link just found alive.
    ::Player& P() const { return *_player.get(); }

    // A Ref and not a raw pointer, because Wrap relies on it reading null once the character is
    // gone.
    engine::Ref<::Player> _player;
};

MatchHudLink::MatchHudLink() = default;

MatchHudLink::~MatchHudLink() {
    Detach();
}

void MatchHudLink::Detach() {
    // Only the link that is current clears the slot, so an old link destroyed after a new one was
    // attached does not take the new one away.
    if (HudMatch::Get() == this) HudMatch::Set(nullptr);
}

MatchHudLink::PlayerView* MatchHudLink::Wrap(::Player* player) {
    // Runs on every lookup, even one that finds nobody, and deletes the views of characters that
    // are gone. Pointers to those views dangle from then on, so look a character up again instead
    // of keeping its view.
    std::erase_if(_views, [](const std::unique_ptr<PlayerView>& v) { return !v->player(); });
    if (!player) return nullptr;
    // The same character gets the same view back, so view pointers can be compared.
    for (const auto& v : _views)
        if (v->player() == player) return v.get();
    // The vector holds unique_ptrs, so growing it moves only the pointers, and views already
    // handed out stay where they are.
    _views.push_back(std::make_unique<PlayerView>(player));
    return _views.back().get();
}

HudPlayer* MatchHudLink::GetPlayer() {
    return Wrap(ObjectManager::GetPlayer());
}

HudCharacter* MatchHudLink::FindPlayerAndAI(int id) {
    return Wrap(ObjectManager::FindPlayerAndAI(id));
}

bool MatchHudLink::IsMasterClient() {
    return NetworkManager::IsMasterClient();
}

int MatchHudLink::GetLocalActor() {
    return NetworkManager::GetLocalActor();
}

void MatchHudLink::UIReset() {
    MatchReports::UIReset();
}

void MatchHudLink::NormalDirection() {
    ObjectManager::NormalDirection();
}

void MatchHudLink::ReposRandom() {
    ::Player* p = ObjectManager::GetPlayer();
    RegenPoint* point = ObjectManager::RandomRegenPoint();
    // Takes the position of the point but keeps the player's own rotation; without a player or a
    // point nothing moves.
    if (p && point) p->Warp(point->transform()->position(), p->transform()->rotation());
}

void MatchHudLink::ReposTeam() {
    ObjectManager::Repos();
}
