#pragma once
// The panels of the result screens: the match statistics with new-best
// marks, the card telling how the local player died and by whose hand, and
// the league of a main mode with the change a result brought. They show
// what they are given and read the profile; they change nothing.

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ResultInfoUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _time;
    engine::Ref<engine::GameObject> _bestTime;
    engine::Ref<engine::Text> _playerKill;
    engine::Ref<engine::GameObject> _bestPlayerKill;
    engine::Ref<engine::Text> _zombieKill;
    engine::Ref<engine::GameObject> _bestZombieKill;
    engine::Ref<engine::Text> _stagePoint;
    engine::Ref<engine::GameObject> _bestStagePoint;
    engine::Ref<engine::Text> _food;

    // "-" in every cell, every best mark hidden.
    void Initialize();
    void SetTime(const std::string& text, bool best);
    void SetPlayerKill(const std::string& text, bool best);
    void SetZombieKill(const std::string& text, bool best);
    void SetStagePoint(const std::string& text, bool best);
    void SetFood(const std::string& text);
    // Typed forms: seconds as "mm:ss" (truncated, negative as 0), counts
    // with thousands separators.
    void SetTime(float seconds, bool best);
    void SetPlayerKill(int count, bool best);
    void SetZombieKill(int count, bool best);
    void SetStagePoint(int point, bool best);
    void SetFood(int64_t food);
};

class DeathCertificateUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _title, _info;
    engine::Ref<engine::Image> _causeImg, _causeSkin;

    void Initialize() { SetDeathCertificate(0, false); }
    // Drowned, suicide, a zombie's or a person's kill, or (no killer found)
    // a zombie's.
    void SetDeathCertificate(int killerID, bool isDrown);
};

class LeagueChangeUI : public engine::Behaviour {
public:
    static inline const glm::vec4 GAIN_COLOR{244 / 255.0f, 67 / 255.0f, 54 / 255.0f, 1.0f};
    static inline const glm::vec4 LOSS_COLOR{37 / 255.0f, 183 / 255.0f, 211 / 255.0f, 1.0f};

    engine::Ref<engine::Text> _leagueName, _addLeaguePoint, _leaguePoint;
    engine::Ref<engine::GameObject> _leaguePointUp, _leaguePointDown, _leaguePointSame;
    engine::Ref<engine::Image> _exp, _level;
    engine::Ref<engine::GameObject> _root;

    void Initialize(int mode) { SetLeaguePoint(mode, 0, 0); }
    // The change `add` with its indicator, then the mode's league, points,
    // progress and symbol as the profile has them now (after the commit).
    void SetLeaguePoint(int mode, int add, int newLeaguePoint);
    void SetEnalbe(bool on);
};
