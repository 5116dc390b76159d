#pragma once
// The match the displays see, over the real registry and characters: the
// local player and the players and bots by id, each read through a small
// wrapper that lives as long as its character. The play scene sets one
// while it plays (Attach), and clears it when it goes.

#include <memory>
#include <vector>

#include "hud/hud_match.h"
#include "platform/core/ref.h"

class Player;

class MatchHudLink final : public HudMatch {
public:
    MatchHudLink();
    ~MatchHudLink() override;
    MatchHudLink(const MatchHudLink&) = delete;
    MatchHudLink& operator=(const MatchHudLink&) = delete;

    // Makes this the match the current client's displays see / stops that.
    void Attach() { HudMatch::Set(this); }
    void Detach();

    HudPlayer* GetPlayer() override;
    HudCharacter* FindPlayerAndAI(int id) override;
    bool IsMasterClient() override;
    int GetLocalActor() override;
    void UIReset() override;
    void NormalDirection() override;
    void ReposRandom() override;
    void ReposTeam() override;

    class PlayerView;

private:
    // The wrapper of a character, made at its first lookup; wrappers of
    // characters that are gone are dropped.
    PlayerView* Wrap(::Player* player);

    std::vector<std::unique_ptr<PlayerView>> _views;
};
