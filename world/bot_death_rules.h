#pragma once
// The numbers of a bot's spawn, death and revive, as plain rules.

#include <vector>

struct EmoticonData;

class BotDeathRules {
public:
    // Seconds of protection a new bot starts with, less the time since the
    // master created it.
    static constexpr float SPAWN_PROTECTION = 10.0f;
    // Seconds a dead bot lies before it is removed...
    static constexpr float DEFAULT_DIE_TIME = 3.0f;
    // ...or, in the two-team mode, revived.
    static constexpr float REVIVE_DIE_TIME = 5.0f;
    // Seconds of protection after a revive.
    static constexpr float REVIVE_PROTECTION = 3.0f;
    // Seconds after death at which a bot may taunt.
    static constexpr float EMOTE_DELAY = 1.0f;
    // Seconds after a kill at which a killer bot may taunt.
    static constexpr float KILL_EMOTE_DELAY = 0.5f;
    // Chance in a hundred of each taunt.
    static constexpr int EMOTE_CHANCE = 5;

    // Protection of a bot created `elapsed` seconds ago (by the relay's
    // clock, already carried across its wrap), within 0..10.
    static float SpawnProtection(double elapsed);
    // One roll of a taunt (random).
    static bool RollEmote();
    // The id of a random one of `list` (random); 0 when the list is empty.
    static int DrawEmoticon(const std::vector<const EmoticonData*>& list);
};
