/*
 * Fills labels: one takes its font and string from StringManager at Start, the other shows the
 * number given to Initialize.
 */
#include "hud/labels.h"

#include "foundation/strings/string_manager.h"
#include "platform/core/game_object.h"

void SimpleTextUI::Start() {
    engine::Text* text = gameObject()->GetComponent<engine::Text>();
    if (!text) return;
    text->SetFont(StringManager::GetFont());
    text->SetText(StringManager::GetString(_stringID));
}

void BattleRewardUI::Initialize(int num) {
    if (engine::Text* t = _num.get()) t->SetText(std::to_string(num));
}
