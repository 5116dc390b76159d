#pragma once
// The zombie-form display, as far as the touch controller reads it: whether
// it is the scene's shown display and whether a zombie skill is being cast
// (a skill blocks the shot). Its skills and counters come with the zombie
// display itself.

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

class IngameZombieUI : public engine::Behaviour {
public:
    // The scene's zombie display, or null.
    static IngameZombieUI* Current();

    bool IsSkillCasting() const { return _skillCasting; }
    void SetSkillCasting(bool on) { _skillCasting = on; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<IngameZombieUI>> _instance;
    bool _skillCasting = false;
};
