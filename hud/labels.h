#pragma once
// Small labels of the match: a text shown from the string table in the
// current language, and the floating number of a food pick-up. The name
// over a player is NicknameUI.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

class SimpleTextUI : public engine::Behaviour {
public:
    // The text id, set in the template.
    std::string _stringID;

    void Start() override;
};

class BattleRewardUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _num;

    void Initialize(int num);
};
