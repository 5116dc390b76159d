#pragma once
// The evacuation ship's call at one leave zone, as every client runs it from
// the moment the call reaches it: the ship arrives in 30 s, waits up to 30 s
// for one boarder and leaves in 20 s. The boarder's match ends 5 s into the
// departure.
//
// Who boards is not left to each client's view of the players: the
// boarder's own client claims the place with a call, the master accepts the
// first claim it gets and announces it, and every client takes the first
// announcement, so all agree on the one boarder.

#include <optional>

class ShipTimeline {
public:
    enum class MODE { NONE = 0, ARRIVE = 1, WAIT = 2, LEAVE = 3 };

    static constexpr float ARRIVE_TIME = 30.0f;
    static constexpr float WAIT_TIME = 30.0f;
    static constexpr float LEAVE_TIME = 20.0f;
    // Squared metres from the zone within which a player may board (2 m).
    static constexpr float ARRIVE_DIST = 4.0f;
    // Boarders per call.
    static constexpr int MAX_COUNT = 1;
    // Seconds of the departure left when the boarder's match ends.
    static constexpr float END_TIME = 15.0f;

    // What a frame brought about.
    struct Events {
        std::optional<MODE> entered;  // the mode changed to this one
        bool leftEmpty = false;       // the wait ran out with nobody aboard
        bool endBoarder = false;      // the boarder's match ends (every frame from then on)
    };

    // Enters `m` with its full time.
    void SetMode(MODE m);
    Events Advance(float dt);

    // Whether a player may board now: the ship waits (or has just left with
    // nobody, on a client whose clock ran a little ahead) and nobody is
    // aboard yet.
    bool Boardable() const;
    // The first boarder of this call takes the place; later ones are
    // refused. Entering LEAVE from WAIT follows.
    bool Board(int actor);
    std::optional<int> Boarder() const { return _boarder; }
    // May the local player claim the place: near enough, alive, active, in
    // human form.
    static bool CanClaim(float squaredDistance, bool alive, bool active, bool zombieForm);

    MODE Mode() const { return _mode; }
    bool IsReady() const { return _mode == MODE::NONE; }
    bool IsLeave() const { return _mode == MODE::LEAVE; }
    float GetArriveTime() const { return _mode == MODE::ARRIVE ? _time : 0.0f; }
    float GetMoveArrive() const;
    float GetWaitTime() const { return _mode == MODE::WAIT ? _time : 0.0f; }
    float GetLeaveTime() const { return _mode == MODE::LEAVE ? _time : 0.0f; }
    float GetMoveLeave() const;
    int Count() const { return _count; }

private:
    MODE _mode = MODE::NONE;
    float _time = ARRIVE_TIME;
    int _count = 0;
    std::optional<int> _boarder;
    bool _leftEmpty = false;  // this call's wait ran out with nobody aboard
};
