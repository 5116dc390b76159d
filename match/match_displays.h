#pragma once
// What the match rules ask of the in-match interface and the play scene:
// the mission panel's progress for the rejoin snapshot, the two-team panels'
// refreshes, and the scene's start-position prompt and ranking refresh.
// Those sit above this library, so each registers the function that serves
// a slot when it starts; an empty slot answers as an absent display would
// (no mission, nothing refreshed). Slots are cleared with the engine.

#include <optional>

struct MissionData;

struct MissionProgress {
    const MissionData* mission = nullptr;  // none after a completed mission
    float value = 0.0f;
};

class MatchDisplays {
public:
    using ReadMissionFn = std::optional<MissionProgress> (*)();  // none: no mission panel
    using RestoreMissionFn = void (*)(const MissionData* mission, float value);
    using ActionFn = void (*)();

    static void SetReadMission(ReadMissionFn fn);
    static void SetRestoreMission(RestoreMissionFn fn);
    static void SetHideLeftTop(ActionFn fn);
    static void SetRefreshTeamScore(ActionFn fn);
    static void SetSortTeamWait(ActionFn fn);
    static void SetResetRankUI(ActionFn fn);
    static void SetCreateReposPopup(ActionFn fn);

    // The mission panel's mission and progress; none without the panel.
    static std::optional<MissionProgress> ReadMission();
    // Gives the mission panel a saved mission and its progress.
    static void RestoreMission(const MissionData* mission, float value);
    // Hides the human display's top-left panel (the two-team wait).
    static void HideLeftTop();
    // Redraws the team scores on the team score panel.
    static void RefreshTeamScore();
    // Lets the two-team wait panel re-sort its lists, when it is shown.
    static void SortTeamWait();
    // The scene's ranking refresh.
    static void ResetRankUI();
    // Opens the start-position prompt of the play scene.
    static void CreateReposPopup();
};
