#pragma once
// The numbers of a bot's fighting, as plain rules: how often it looks for
// an enemy, what it can see, how near it must be to shoot, how fast it
// turns onto its target and how it dodges while it fights.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class BotCombatRules {
public:
    // Metres within which a bot notices an enemy (compared squared).
    static constexpr float DETECT_RANGE = 30.0f;
    static constexpr float DEFAULT_VIEW_ANGLE = 180.0f;
    static constexpr float MAX_VIEW_ANGLE = 360.0f;
    // The scan period is this less the bot's level...
    static constexpr float FIND_TIME = 4.0f;
    // ...but never shorter than a level-3 bot's, so a record above level 3
    // still scans once a second rather than every frame.
    static constexpr float MIN_FIND_TIME = 1.0f;
    // The level of a bot without a record (a substitute).
    static constexpr int DEFAULT_LEVEL = 3;
    // An idle assassin notices anything this near, in any direction and
    // through walls (metres, compared squared).
    static constexpr float ASSASSIN_RANGE = 15.0f;
    // Reach correction against zombies: bots close in further on them. It
    // shortens a reach to 0 at the least.
    static constexpr float ZOMBIE_REACH = -2.5f;
    // Squared metres past the reach within which a target is chased; beyond
    // them it is given up.
    static constexpr float CHASE_MARGIN = 50.0f;
    // Squared metres within which a bot shoots without a sight check.
    static constexpr float POINT_BLANK = 4.0f;
    // Eyes and targets are looked at this far above the feet.
    static constexpr float EYE_HEIGHT = 0.75f;

    static float FindTime(int level);

    // What to do about a target at squared distance `distanceSq`.
    enum class Band {
        DROP,         // beyond reach + margin: give it up
        CHASE,        // beyond reach: walk towards it
        CHECK_SIGHT,  // inside reach: shoot if it can be seen
        ATTACK,       // point blank, or right at the rim: shoot
    };
    static Band DistanceBand(float distanceSq, float weaponDistance, bool targetIsZombie);

    // The view cone: 180 degrees, all round in battle or while a team-mate
    // carries the chicken (only a target exactly behind is out of view).
    static float ViewAngle(bool inBattle, bool teamMateCarriesChicken);
    // `dir` (unit length) lies strictly inside the cone around `forward`.
    static bool InView(const glm::vec3& forward, const glm::vec3& dir, float viewAngle);
    static bool AssassinNotices(float distanceSq);

    // A target inside reach that cannot be seen is chased unless the bot is
    // the weaker one (at most half its health left while the target has at
    // least half); then it holds and fires.
    static bool ChaseUnseen(float ownHpRate, float targetHpRate);

    // Aim lag. The turn fraction grows by aim² a second; the bot turns that
    // fraction of the way (clamped to 1) each frame, and the fraction starts
    // again from 0 once it has reached 1.
    struct Aim {
        float fraction = 0.0f;   // of the way to turn this frame
        float followAim = 0.0f;  // the accumulator after this frame
    };
    static Aim FollowAim(float followAim, float aim, float deltaTime);
    // The rotation that looks along `dir` (non-zero), y up.
    static glm::quat LookRotation(const glm::vec3& dir);
    // Linear interpolation of rotations, the short way round, normalised.
    static glm::quat Lerp(const glm::quat& from, const glm::quat& to, float t);

    // Dodging: a weak bot (below 30 %) against a healthy target (above
    // 50 %), or anyone against a melee zombie, backs away; everyone else
    // strafes.
    static bool Retreats(float ownHpRate, float targetHpRate, bool meleeZombie);
    static constexpr float MIN_DODGE_TIME = 0.2f;
    static constexpr float MAX_DODGE_TIME = 0.6f;
    static constexpr float MIN_RETREAT = 2.5f;
    static constexpr float MAX_RETREAT = 5.0f;
    static constexpr float STRAFE = 4.0f;
    // Seconds until the next dodge step (random).
    static float DodgeInterval();
    // Where the next dodge step goes, relative to the bot (random): back
    // along the facing by 2.5 to 5 m on each axis, or anywhere in a 4 m
    // square.
    static glm::vec3 DodgeOffset(bool retreat, const glm::vec3& forward);
};
