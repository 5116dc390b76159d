/*
 * Turns the seconds left until the ship's call into a bar fill and a label. CountdownFor does the
 * arithmetic without touching the scene, SetLeaveTime looks up the record and draws the result,
 * and Update refreshes the reward separately each frame.
 */
#include "hud/ship_cell_ui.h"

#include <algorithm>
#include <cmath>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/etc_data.h"
#include "foundation/util/util.h"
#include "match/match_character.h"
#include "match/match_roster.h"
#include "platform/core/game_object.h"

ShipCellUI::Countdown ShipCellUI::CountdownFor(float t, const EtcData* shipDelay) {
    Countdown out;
    float v = t;
    // With values 90 and 30, t = 75 becomes 45 over a span of 60: fill 0.75, label 45. At 30 or
    // below t is used as it is, and without a record the fill is 0.
    if (shipDelay && v > shipDelay->_val2) v -= shipDelay->_val2;
    const float span = shipDelay ? shipDelay->_val1 - shipDelay->_val2 : 0.0f;
    // A record whose two values meet has no countdown to draw.
    out.fill = span > 0.0f ? std::clamp(v / span, 0.0f, 1.0f) : 0.0f;
    out.seconds = static_cast<int64_t>(std::max(v, 0.0f));
    return out;
}

void ShipCellUI::SetLeaveTime(float t) {
    const Countdown c = CountdownFor(t, DataManager::GetEtcData("ship_delay"));
    if (engine::Image* bar = _progress.get()) bar->SetFillAmount(c.fill);
    if (engine::Text* label = _current.get()) label->SetText(Util::TimeToStringMS(c.seconds));
}

void ShipCellUI::SetStatus(SHIPUI_STATUS status) {
    if (status == _status) return;
    _status = status;
    if (status == SHIPUI_STATUS::OUT) gameObject()->SetActive(false);
}

void ShipCellUI::Update() {
    MatchCharacter* player = MatchRoster::LocalPlayer();
    engine::Text* reward = _reward.get();
    if (!player || !reward) return;
    // Widened before doubling, so the product cannot overflow 32 bits.
    reward->SetText(Util::IntToCommaString(int64_t{player->GetCurrentPoint()} * 2));
}
