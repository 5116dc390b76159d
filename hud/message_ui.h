#pragma once
// The match's message log: kill lines, the local player's equipment
// upgrades, and ship and leave information, in a column of pooled cells
// (timing and placement: MessageLog). The log of the current play scene is
// reached through the static adders; nothing is added once the local
// player has left on the ship.

#include <array>
#include <string>
#include <vector>

#include "foundation/types/game_enums.h"
#include "hud/message_log.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

enum class MESSAGE_TYPE { LOG = 0, UPGRADE = 1, INFO = 2 };

class MessageUI : public engine::Behaviour {
public:
    // Cell templates by MESSAGE_TYPE.
    static constexpr std::array<const char*, 3> CELL_PATHS = {
        "UI/MessageKillCellUI", "UI/MessageCellUI", "UI/MessageInfoCellUI"};

    // The container of the cells; set in the template.
    engine::Ref<engine::Transform> _list;

    // An UPGRADE cell (value: an INVENTORY kind) or an INFO cell (value: a
    // MessageInfoCellUI::TYPE, name: its text value).
    static void AddMessage(MESSAGE_TYPE type, int value, const std::string& name);
    // A kill line: killer and victim by player or bot id, the weapon by name.
    static void AddKillMessage(int killerID, const std::string& killerWeapon, int userID);
    // Releases the oldest cell.
    void RemoveLast();

    static MessageUI* Current();
    // The shown cells, newest first.
    std::vector<engine::GameObject*> Cells() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<MessageUI>> _instance;

    // A pooled cell of the kind at the top of the column; null when the
    // log may not take one now.
    engine::GameObject* TakeCell(MESSAGE_TYPE type);
    void Place();

    MessageLog _log;
    std::vector<engine::Ref<engine::GameObject>> _cellList;  // as _log's entries
    int _nextId = 0;
};

// An UPGRADE cell.
class MessageCellUI : public engine::Behaviour {
public:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _title, _info;

    // "{item} LV{lv}" and the item's description, for the five equipment kinds.
    void Initialize(INVENTORY inven, int lv);
};

// An INFO cell.
class MessageInfoCellUI : public engine::Behaviour {
public:
    enum class TYPE {
        SHIP_ARRIVE = 0,
        BARRIER_CLOSE = 1,
        LEAVE_SHIP = 2,
        RIDE_SHIP = 3,
        LEAVE_EMOTICON = 4
    };

    engine::Ref<engine::Text> _title, _info;
    engine::Ref<engine::Image> _ship, _icon, _emoticon;

    void Initialize(TYPE type, const std::string& value);
};

// A kill line.
class MessageKillCellUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _box;
    engine::Ref<engine::Image> _weaponIcon, _skinIcon;
    engine::Ref<engine::Text> _title, _info;

    void Initialize(int killerID, const std::string& killerWeapon, int userID);
};
