#pragma once
// One row of equipment level pips on the human display.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class InventoryStatsUI : public engine::Behaviour {
public:
    // The pips, in order; set in the scene.
    std::vector<engine::Ref<engine::GameObject>> _lv;

    // Shows the first `level` pips (all of them for a higher level).
    void SetLevel(int level) {
        for (size_t i = 0; i < _lv.size(); ++i)
            if (engine::GameObject* pip = _lv[i].get()) pip->SetActive(static_cast<int>(i) < level);
    }
};
