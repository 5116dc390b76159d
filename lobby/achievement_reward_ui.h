#pragma once
// The popup that hands out an achievement's reward: its name as the title
// and the reward as a comma-grouped number. OK answers "ok"; the back key
// closes it without an answer (it carries no OkCancelUI).

#include <cstdint>
#include <string>

#include "foundation/popups/popup_callback.h"
#include "platform/core/component.h"
#include "platform/ui/text.h"

class AchievementRewardUI : public engine::Behaviour {
public:
    void Initialize(int id, const std::string& name, int64_t reward, PopupCallback callback);
    void OnClickOK();

    engine::Text* _title = nullptr;
    engine::Text* _reward = nullptr;

private:
    int _id = 0;
    PopupCallback _callback;
};
