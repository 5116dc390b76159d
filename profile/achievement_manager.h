#pragma once
// The achievements as one chain: exactly one is current at a time, taken in
// ascending id order from the achievement table, with a progress counter and
// whether its reward was taken. Only reports of the current achievement's
// type count; taking the reward moves the chain on.
//
// One holder object "AchievementManager" kept across scenes; the state is
// class-wide and part of the profile (the element "achievement").

#include <cstdint>

#include "foundation/types/design_enums.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

struct AchievementData;

class AchievementManager : public engine::Behaviour {
public:
    // Finds the existing instance or creates the holder; loads nothing.
    static void Initialize();

    // The chain's start: the lowest-id achievement, counter 0, not received.
    static void Clear();
    // Counts a report when the current achievement has that type: HIGH
    // keeps the highest value, every other kind adds it.
    static void Add(ACHIEVEMENT_TYPE type, int value);
    // The current achievement; null once the chain has run out.
    static const AchievementData* GetCurrentData();
    static int64_t GetCount();
    static bool IsRecevedReward();
    // The counter has reached the current achievement's target.
    static bool IsCompleteAchievement();
    // The achievement after the current one, or null.
    static const AchievementData* GetNextData();
    // Marks the reward taken and moves to the next achievement (counter 0,
    // not received); after the last one none is current and the flag stays.
    static void NextAchievement();

    // The whole-profile save and load.
    static void Save();
    static void Load();
    // Writes "achievement" (id, count, received); nothing without doc or root.
    static void Save(pugi::xml_document* doc, pugi::xml_node root);
    static bool Load(pugi::xml_node root);

private:
    static inline engine::EngineLocal<engine::Ref<AchievementManager>> _instance;
    static inline engine::EngineLocal<const AchievementData*> _data{nullptr};
    static inline engine::EngineLocal<int64_t> _count{0};
    static inline engine::EngineLocal<bool> _received{false};
    static inline engine::EngineLocal<int64_t> _lastId{0};
};
