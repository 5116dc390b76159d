/*
 * Feeds and draws the match's message log. The static AddMessage and AddKillMessage find the
 * current display, take a new cell through TakeCell and let the cell's own component fill in its
 * texts and icons. Update steps the MessageLog, releases the oldest cell when the log reports a
 * removal, and has Place copy the positions onto the cells. The log's entries and _cellList run in
 * parallel, both newest first, so they must grow and shrink together.
 */
#include "hud/message_ui.h"

#include <cstdlib>

#include <fmt/format.h>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/emoticon_data.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "hud/hud_match.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/time.h"

namespace {

constexpr const char* kUnknownName = "UNKNOWN";

void SetText(const engine::Ref<engine::Text>& ref, std::string text) {
    if (engine::Text* t = ref.get()) {
        t->SetFont(StringManager::GetFont());
        t->SetText(std::move(text));
    }
}

void SetSprite(const engine::Ref<engine::Image>& ref, const std::string& path) {
    if (engine::Image* image = ref.get()) image->SetSprite(ResourceManager::LoadSprite(path));
}

void ShowImage(const engine::Ref<engine::Image>& ref, bool on) {
    if (engine::Image* image = ref.get()) image->gameObject()->SetActive(on);
}

std::string NicknameOf(int id) {
    HudMatch* match = HudMatch::Get();
    HudCharacter* c = match ? match->FindPlayerAndAI(id) : nullptr;
    return c ? c->GetNickName() : kUnknownName;
}

// A whole decimal number, or none.
bool ReadInt(const std::string& text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12a" leaves end on the letter and is
    // refused. For an empty string end already sits on the terminator, hence the separate test.
    if (text.empty() || !end || *end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

MessageUI* MessageUI::Current() {
    return _instance.value().get();
}

void MessageUI::Awake() {
    _instance = this;
}

void MessageUI::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// Skips cells whose object is gone, so an index here need not match one in _cellList.
std::vector<engine::GameObject*> MessageUI::Cells() const {
    std::vector<engine::GameObject*> cells;
    for (const auto& ref : _cellList)
        if (engine::GameObject* go = ref.get()) cells.push_back(go);
    return cells;
}

// Adds to the log and to _cellList only once the cell is loaded, so a player who is leaving or a
// failed load changes neither.
engine::GameObject* MessageUI::TakeCell(MESSAGE_TYPE type) {
    HudPlayer* me = HudMatch::Player();
    if (me && me->IsLeave()) return nullptr;
    engine::GameObject* cell = ResourceManager::Load(
        CELL_PATHS[static_cast<size_t>(type)], _list.get(), {MessageLog::START_X, 0.0f, 0.0f});
    if (!cell) return nullptr;
    _log.Add(_nextId++);
    _cellList.insert(_cellList.begin(), cell);
    return cell;
}

// The value is a MessageInfoCellUI::TYPE for INFO and an INVENTORY for UPGRADE, and the name is
// used by INFO alone. Kill lines need two ids and go through AddKillMessage.
void MessageUI::AddMessage(MESSAGE_TYPE type, int value, const std::string& name) {
    MessageUI* log = _instance.value().get();
    if (!log) return;
    engine::GameObject* cell = log->TakeCell(type);
    if (!cell) return;
    if (type == MESSAGE_TYPE::INFO) {
        if (auto* info = cell->GetComponent<MessageInfoCellUI>())
            info->Initialize(static_cast<MessageInfoCellUI::TYPE>(value), name);
    } else if (type == MESSAGE_TYPE::UPGRADE) {
        HudPlayer* me = HudMatch::Player();
        const auto kind = static_cast<INVENTORY>(value);
        // Shows the level held at this moment, so the item has to be added before the message for
        // the new level to appear.
        if (auto* upgrade = cell->GetComponent<MessageCellUI>())
            upgrade->Initialize(kind, me ? me->GetInventory(kind) : 0);
    }
}

void MessageUI::AddKillMessage(int killerID, const std::string& killerWeapon, int userID) {
    MessageUI* log = _instance.value().get();
    if (!log) return;
    engine::GameObject* cell = log->TakeCell(MESSAGE_TYPE::LOG);
    if (!cell) return;
    if (auto* line = cell->GetComponent<MessageKillCellUI>())
        line->Initialize(killerID, killerWeapon, userID);
}

void MessageUI::RemoveLast() {
    if (_cellList.empty()) return;
    if (engine::GameObject* oldest = _cellList.back().get()) ResourceManager::Release(oldest);
    // The slot goes even when its object is already gone, to stay in step with the log.
    _cellList.pop_back();
}

void MessageUI::Update() {
    if (_log.entries().empty()) return;
    // Tests whether an id came back, not its value, so id 0 counts too. The cell has to go before
    // Place runs, so that equal indexes mean the same message again.
    if (_log.Step(engine::Time::deltaTime())) RemoveLast();
    Place();
}

void MessageUI::Place() {
    const auto& entries = _log.entries();
    for (size_t i = 0; i < entries.size() && i < _cellList.size(); ++i)
        if (engine::GameObject* cell = _cellList[i].get())
            cell->transform()->SetLocalPosition({entries[i].position, 0.0f});
}

// One key builds the icon path and both string ids: HELMET gives "Icon/Item/item_helmet",
// "inven_helmet" and "inven_helmet_info", and at level 2 the title ends in "LV2".
void MessageCellUI::Initialize(INVENTORY inven, int lv) {
    const char* key = nullptr;
    switch (inven) {
        case INVENTORY::HELMET:
            key = "helmet";
            break;
        case INVENTORY::ARMOR:
            key = "armor";
            break;
        case INVENTORY::SHOES:
            key = "shoes";
            break;
        case INVENTORY::SCOPE:
            key = "scope";
            break;
        case INVENTORY::PAN:
            key = "pan";
            break;
        default:
            break;
    }
    // Kinds without a key, such as HEAL, blank the cell so that nothing set earlier stays visible.
    if (!key) {
        SetText(_title, "");
        SetText(_info, "");
        if (engine::Image* icon = _icon.get()) icon->SetSprite(nullptr);
        return;
    }
    const std::string name(key);
    SetSprite(_icon, "Icon/Item/item_" + name);
    SetText(_title, fmt::format("{} LV{}", StringManager::GetString("inven_" + name), lv));
    SetText(_info, StringManager::GetString("inven_" + name + "_info"));
}

void MessageInfoCellUI::Initialize(TYPE type, const std::string& value) {
    // Kept by SHIP_ARRIVE and BARRIER_CLOSE; the other types replace it.
    std::string title = StringManager::GetString("message_info");
    std::string info;
    // All three images are hidden first, so each case below turns on just the ones it needs.
    ShowImage(_ship, false);
    ShowImage(_icon, false);
    ShowImage(_emoticon, false);
    switch (type) {
        case TYPE::SHIP_ARRIVE:
            info = StringManager::GetString("ship_arrive");
            ReplacePlaceholder(info, "[a]", value);
            break;
        case TYPE::BARRIER_CLOSE:
            info = StringManager::GetString("barrier_close");
            ReplacePlaceholder(info, "[a]", value);
            break;
        case TYPE::LEAVE_SHIP:
            title = StringManager::GetString("empty_ship_title");
            info = StringManager::GetString("leave_ship_info");
            ShowImage(_ship, true);
            break;
        case TYPE::RIDE_SHIP: {
            int id = 0;
            HudMatch* match = HudMatch::Get();
            HudCharacter* rider =
                match && ReadInt(value, id) ? match->FindPlayerAndAI(id) : nullptr;
            title = StringManager::GetString("ride_ship_title");
            ReplacePlaceholder(title, "[a]", rider ? rider->GetNickName() : kUnknownName);
            info = StringManager::GetString("leave_ship_info");
            ShowImage(_ship, true);
            if (rider && rider->GetSkin()) {
                ShowImage(_icon, true);
                SetSprite(_icon, rider->GetSkin()->_icon);
            }
            break;
        }
        case TYPE::LEAVE_EMOTICON: {
            title = StringManager::GetString("leave_emoticon_title");
            info = StringManager::GetString("leave_emoticon_info");
            ShowImage(_emoticon, true);
            int id = 0;
            if (const EmoticonData* e =
                    ReadInt(value, id) ? DataManager::GetEmoticonData(id) : nullptr)
                SetSprite(_emoticon, e->_icon);
            break;
        }
    }
    SetText(_title, std::move(title));
    SetText(_info, std::move(info));
}

void MessageKillCellUI::Initialize(int killerID, const std::string& killerWeapon, int userID) {
    HudMatch* match = HudMatch::Get();
    HudCharacter* victim = match ? match->FindPlayerAndAI(userID) : nullptr;
    if (engine::Text* title = _title.get();
        title && PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
        // In this mode the title takes the colour of the victim's team, or of team 0 when the
        // victim cannot be found.
        glm::vec4 colour = TeamManager::GetTeamColor(victim ? victim->GetTeamNumber() : 0);
        // Only red, green and blue come from the team; the label keeps its own alpha.
        colour.w = title->color().w;
        title->SetColor(colour);
    }
    std::string dead = StringManager::GetString("kill_log_dead");
    ReplacePlaceholder(dead, "[a]", NicknameOf(userID));
    std::string killer = StringManager::GetString("kill_log_killer");
    ReplacePlaceholder(killer, "[a]", NicknameOf(killerID));
    SetText(_title, std::move(dead));
    SetText(_info, std::move(killer));

    HudCharacter* k = match ? match->FindPlayerAndAI(killerID) : nullptr;
    // Both names are already written by now, with UNKNOWN for a missing killer; only the icons are
    // left as they were.
    if (!k) return;
    if (k->GetPlayType() == PLAY_TYPE::HUMAN) {
        if (const SkinData* skin = k->GetSkin()) SetSprite(_skinIcon, skin->_icon);
        if (engine::Image* weapon = _weaponIcon.get()) {
            weapon->SetEnabled(true);
            if (const WeaponData* w = DataManager::GetWeaponData(killerWeapon))
                weapon->SetSprite(ResourceManager::LoadSprite(w->_icon));
        }
    } else {
        // Killers that are not human share one icon and show no weapon.
        SetSprite(_skinIcon, "Icon/Skin/zp");
        if (engine::Image* weapon = _weaponIcon.get()) weapon->SetEnabled(false);
    }
}
