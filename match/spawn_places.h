#pragma once
// Where spawned things go: a uniform draw from a list of spawn points that
// falls back to the general points when a map lacks the kind asked for; the
// paid move's draw, which gives up after a bounded number of draws; and the
// clearance a new zombie keeps from every human, with its tries.
//
// Templates over the point type, so the rules are driven in tests with
// plain values; `where` gives a point's position.

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/core/log.h"
#include "platform/core/random.h"

class SpawnPlaces {
public:
    // Draws for a point at least 5 m away before the paid move takes the
    // farthest point it saw.
    static constexpr int MAX_REPOS_DRAWS = 32;
    static constexpr float REPOS_DISTANCE2 = 25.0f;
    // Squared metres a new zombie keeps from every human player.
    static constexpr float CREATE_DISTANCE = 9.0f;
    // A zombie tries this many places (limits 0 to 10) before it is dropped.
    static constexpr int MAX_ZOMBIE_TRIES = 11;

    // A uniform pick from `list`; an empty list falls back to `all` (the
    // general points) and logs the kind that was missing. Null when both are
    // empty.
    template <typename T>
    static T* Draw(const std::vector<T*>& list, const std::vector<T*>& all, std::string_view kind) {
        if (!list.empty()) return Pick(list);
        if (&list != &all) engine::Log::Errorf("No {} spawn point: drawing from all points", kind);
        return all.empty() ? nullptr : Pick(all);
    }

    // The point of a paid move away from `from`: points are drawn until one
    // lies at least 5 m away; after MAX_REPOS_DRAWS draws the farthest drawn
    // is taken. Null when `draw` gives none.
    template <typename T>
    static T* ChooseRepos(const glm::vec3& from, const std::function<T*()>& draw,
                          const std::function<glm::vec3(const T&)>& where) {
        T* best = nullptr;
        float farthest = -1.0f;
        for (int i = 0; i < MAX_REPOS_DRAWS; ++i) {
            T* point = draw();
            if (!point) break;
            const glm::vec3 d = where(*point) - from;
            const float d2 = glm::dot(d, d);
            if (d2 > farthest) {
                farthest = d2;
                best = point;
            }
            if (d2 >= REPOS_DISTANCE2) break;
        }
        return best;
    }

    // Whether a zombie may appear at `candidate`: the smallest squared
    // distance to any human is at least CREATE_DISTANCE (exactly 3 m is fine).
    static bool IsClear(const glm::vec3& candidate, const std::vector<glm::vec3>& humans) {
        float nearest = CREATE_DISTANCE;
        for (const glm::vec3& h : humans) {
            const glm::vec3 d = candidate - h;
            nearest = std::min(nearest, glm::dot(d, d));
        }
        return nearest >= CREATE_DISTANCE;
    }

    // The first clear place among the candidates `candidate` gives (none:
    // the map has no place), trying from `limit` up to MAX_ZOMBIE_TRIES
    // tries in all; none when every try is too near a human.
    static std::optional<glm::vec3> FindZombiePlace(
        const std::function<std::optional<glm::vec3>()>& candidate,
        const std::vector<glm::vec3>& humans, int limit = 0) {
        for (; limit < MAX_ZOMBIE_TRIES; ++limit) {
            std::optional<glm::vec3> at = candidate();
            if (!at) return std::nullopt;
            if (IsClear(*at, humans)) return at;
        }
        return std::nullopt;
    }

private:
    template <typename T>
    static T* Pick(const std::vector<T*>& list) {
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
};
