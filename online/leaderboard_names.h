#pragma once
// The game's leaderboards, by the statistic names the backend keeps them
// under: solo and team league points, best kills, play time and zombie
// league points. A backend serves the boards its settings name; the game's
// own servers are given these.

#include <string>
#include <vector>

inline const std::vector<std::string>& GameLeaderboards() {
    static const std::vector<std::string> names = {"Rank", "Team", "Kill", "Time", "Zombie"};
    return names;
}
