/*
 * Fills a reward popup and keeps the id and callback that OnClickOK later passes to AnswerPopup.
 * Initialize has to run first, or the answer goes out with id 0 and an empty callback.
 */
#include "lobby/achievement_reward_ui.h"

#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "platform/core/game_object.h"

void AchievementRewardUI::Initialize(int id, const std::string& name, int64_t reward,
                                     PopupCallback callback) {
    _id = id;
    _callback = std::move(callback);
    if (_title) {
        _title->SetFont(StringManager::GetFont());
        _title->SetText(name);
    }
    if (_reward) {
        _reward->SetFont(StringManager::GetFont());
        _reward->SetText(Util::IntToCommaString(reward));
    }
}

void AchievementRewardUI::OnClickOK() {
    AnswerPopup(_callback, _id, "ok", *gameObject());
}
