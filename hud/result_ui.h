#pragma once
// The screen that ends a life or a match for the local player, and the base
// of the other result screens. Opening it (Initialize) works out the league
// change and the coins (ResultRules), commits the match to the profile and
// saves it (ResultCommit), then fills the screen. It offers a revive for
// coins or as a zombie, shows emoticons that arrive while it is open, and
// its close button, once its timer has run, leads back to the lobby.
//
// A revive is offered only after a death, and takes the commit back, so the next opening commits
// the match's totals again and nothing is counted twice. Leaving without a result (the exit panel)
// commits nothing.

#include <cstdint>

#include "hud/result_commit.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class DeathCertificateUI;
class IngameEmoticonCellUI;
class LeagueChangeUI;
class ResultInfoUI;

class ResultUI : public engine::Behaviour {
public:
    static constexpr float CLOSE_WAIT = 5.0f;

    // Set in the screen's layout; each may be absent.
    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::Text> _timer;
    engine::Ref<engine::Text> _rebirthCost;
    engine::Ref<engine::Button> _close;
    engine::Ref<engine::Text> _coin;
    engine::Ref<IngameEmoticonCellUI> _enemyEmoji;
    engine::Ref<IngameEmoticonCellUI> _playerEmoji;
    engine::Ref<engine::Button> _emojiButton;
    engine::Ref<engine::GameObject> _emojiList;
    engine::Ref<engine::Button> _reviveZombie;
    engine::Ref<engine::GameObject> _rebirth;  // carries the coin revive's button
    engine::Ref<engine::Text> _rebirthCount;
    // Looked up among the children when not set.
    engine::Ref<DeathCertificateUI> _deathCertificateUI;
    engine::Ref<LeagueChangeUI> _leagueChangeUI;
    engine::Ref<ResultInfoUI> _resultInfoUI;

    // Fills the screen and commits the result; once per opening, before the
    // screen is shown.
    virtual void Initialize();
    // The local player's match points; 0 in a coin-only mode.
    virtual int GetScore();
    // Commits statistics and coins to the profile and saves it.
    virtual void SaveUserData();
    // The coins this result pays.
    virtual int64_t GetFood();
    // An emoticon from the local player's killer / from the local player:
    // shown in its slot when it has a record.
    virtual void EnemyEmoji(int viewId, int emoticonId);
    virtual void PlayerEmoji(int viewId, int emoticonId);

    // The price of the next coin revive.
    int64_t GetRebirthCost() const;
    // A death ended the life (not the time limit or the team end).
    bool ReviveOffered() const;
    // Button handlers: a revive (false: for coins, true: as a zombie), back
    // to the lobby, the emoticon list.
    void Revive(bool zombie);
    void Close();
    void Emoticon();

    int GetAddedLeaguePoint() const { return _addedLeaguePoint; }
    float GetTimerValue() const { return _timerValue; }

    void Update() override;

protected:
    void FindPanels();

    ResultCommit _commit;
    float _visibility = 0.0f;
    float _timerValue = 0.0f;
    int _addedLeaguePoint = 0;
};
