#pragma once
// Whom an idle zombie goes for. Once a second every client looks for a
// target: the client that owns the zombie among every player and bot, any
// other client only for its own player (and the master for the bots), so
// the client whose player is found can take the zombie over.
//
// A player or bot that counts as a zombie is left alone unless it was the
// last to hit this zombie. A player still under more than 5 s of spawn
// protection is never chosen. The zombie-perfume ability shrinks only
// another client's search for its own player.

#include <cstddef>
#include <vector>

// A player or bot as the search sees it.
struct ChaseCandidate {
    float squaredDistance = 0.0f;
    bool alive = true;
    bool controllable = true;     // protection not above 5 s
    bool active = true;           // its object is active
    bool countsAsZombie = false;  // a zombie-form player, or a bot in the zombie skin
    int id = 0;                   // actor number, or the bot's id
};

// How often an idle zombie searches; a first hit brings the search forward.
class SearchCadence {
public:
    static constexpr float FIND_TIME = 1.0f;

    // The clock runs by `dt`; true (and back to 0) once it reached FIND_TIME.
    bool Due(float dt);
    // The next frame searches: the zombie was hit by someone new.
    void Hasten() { _currentFindTime += FIND_TIME; }
    float Time() const { return _currentFindTime; }

private:
    float _currentFindTime = 0.0f;
};

class TargetSearch {
public:
    // Metres a zombie sees in.
    static constexpr float DETECT_RANGE = 20.0f;
    // Metres added to the sight of every zombie near one that was hit.
    static constexpr float ALERT_DETECT = 30.0f;

    // A radius squared, for comparison with squared distances; a radius
    // below 0 (a reduction larger than the radius) is 0, never a circle
    // that grows again.
    static float SquaredRange(float radius);
    // The squared sight: 20 m plus `addDetect`, less `perfume` (the local
    // player's ability value; 0 for the owner's search).
    static float DetectRange(float addDetect, float perfume);
    // May be chased: alive, controllable, active, and not a zombie unless
    // it is `damagePlayer`.
    static bool Eligible(const ChaseCandidate& c, int damagePlayer);

    struct Pick {
        enum class Kind { NONE, HUMAN, BOT };
        Kind kind = Kind::NONE;
        size_t index = 0;  // into the list of its kind
        bool found() const { return kind != Kind::NONE; }
    };
    // One search. `owner`: this client owns the zombie and `humans` holds
    // every player; otherwise `humans` holds at most the local player, who
    // is sought within the perfumed sight, and the bots are sought only
    // when `master`. The nearest eligible candidate strictly inside the
    // sight wins, the humans first on a tie.
    static Pick Choose(bool owner, bool master, float addDetect, float perfume, int damagePlayer,
                       const std::vector<ChaseCandidate>& humans,
                       const std::vector<ChaseCandidate>& bots);
};
