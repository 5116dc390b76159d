/*
 * Shows a unit's HP bar for a limited time and rescales it when the HP or its maximum has changed.
 * SetOn adds time and shows the bar; Update counts that time down and hides the bar at its end, on
 * death or once the unit is gone.
 */
#include "hud/hp_bar_ui.h"

#include "combat/unit.h"
#include "hud/bar_math.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

void HPBarUI::Awake() {
    _unit = gameObject()->GetComponentInParent<Unit>();
    Show(false);
}

void HPBarUI::Show(bool on) {
    if (engine::Image* bar = _bar.get()) bar->gameObject()->SetActive(on);
}

bool HPBarUI::IsShown() const {
    engine::Image* bar = _bar.get();
    return bar && bar->gameObject()->activeSelf();
}

void HPBarUI::SetOn(float time) {
    _time += time;
    if (_time > 0.0f) Show(true);
}

void HPBarUI::Update() {
    if (!IsShown()) return;
    Unit* unit = _unit.get();
    if (!unit) {
        Show(false);
        return;
    }
    if (unit->GetCurrentHP() != _currentHp || unit->GetMaxHP() != _maxHp) {
        _currentHp = unit->GetCurrentHP();
        _maxHp = unit->GetMaxHP();
        // 30 HP of 120 gives a scale of 0.25; a maximum of 0 gives 0.
        if (engine::Image* bar = _bar.get())
            bar->transform()->SetLocalScale({hudbar::Rate(_currentHp, _maxHp), 1.0f, 1.0f});
    }
    if (hudbar::RunDown(_time, engine::Time::deltaTime())) {
        _time = 0.0f;
        Show(false);
    } else if (!unit->IsLive()) {
        Show(false);
    }
}
