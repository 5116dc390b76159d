/*
 * Passes requests from the match rules on to functions registered at run time. Setters store a
 * plain function pointer in the slots held for the engine, and the request of the same name looks
 * that slot up when it is called. A request made before its setter has run therefore does nothing,
 * and is not kept for later.
 */
#include "match/match_displays.h"

#include "platform/core/engine_local.h"

namespace {

struct Slots {
    MatchDisplays::ReadMissionFn readMission = nullptr;
    MatchDisplays::RestoreMissionFn restoreMission = nullptr;
    MatchDisplays::ActionFn hideLeftTop = nullptr;
    MatchDisplays::ActionFn refreshTeamScore = nullptr;
    MatchDisplays::ActionFn sortTeamWait = nullptr;
    MatchDisplays::ActionFn resetRankUI = nullptr;
    MatchDisplays::ActionFn createReposPopup = nullptr;
};

engine::EngineLocal<Slots> g_slots;

// The last registration wins, and registering null empties the slot again.
template <typename Fn>
void Fill(Fn& slot, Fn fn) {
    slot = fn;
}

void Run(MatchDisplays::ActionFn fn) {
    if (fn) fn();
}

}  // namespace

void MatchDisplays::SetReadMission(ReadMissionFn fn) {
    Fill(g_slots->readMission, fn);
}
void MatchDisplays::SetRestoreMission(RestoreMissionFn fn) {
    Fill(g_slots->restoreMission, fn);
}
void MatchDisplays::SetHideLeftTop(ActionFn fn) {
    Fill(g_slots->hideLeftTop, fn);
}
void MatchDisplays::SetRefreshTeamScore(ActionFn fn) {
    Fill(g_slots->refreshTeamScore, fn);
}
void MatchDisplays::SetSortTeamWait(ActionFn fn) {
    Fill(g_slots->sortTeamWait, fn);
}
void MatchDisplays::SetResetRankUI(ActionFn fn) {
    Fill(g_slots->resetRankUI, fn);
}
void MatchDisplays::SetCreateReposPopup(ActionFn fn) {
    Fill(g_slots->createReposPopup, fn);
}

// The caller cannot tell an empty slot from a registered function that returned none.
std::optional<MissionProgress> MatchDisplays::ReadMission() {
    return g_slots->readMission ? g_slots->readMission() : std::nullopt;
}

// Tests its slot itself, since Run takes only functions without arguments.
void MatchDisplays::RestoreMission(const MissionData* mission, float value) {
    if (g_slots->restoreMission) g_slots->restoreMission(mission, value);
}

void MatchDisplays::HideLeftTop() {
    Run(g_slots->hideLeftTop);
}
void MatchDisplays::RefreshTeamScore() {
    Run(g_slots->refreshTeamScore);
}
void MatchDisplays::SortTeamWait() {
    Run(g_slots->sortTeamWait);
}
void MatchDisplays::ResetRankUI() {
    Run(g_slots->resetRankUI);
}
void MatchDisplays::CreateReposPopup() {
    Run(g_slots->createReposPopup);
}
