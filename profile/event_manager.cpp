/*
 * Runs one sale offer at a time, held in _currentData with its start in _startTime. SetCurrentData
 * is the gate for a new, loaded or running offer: it rebuilds the shop row and item lists from the
 * tables and clears the offer if a rule fails. CheckCurrentEvent ends offers by age and may draw a
 * new one through MakeNewEvent; EventPurchase grants the items and ends the offer. Save and Load
 * keep the start time and the offer's id in a small XML file, without an id when no offer runs.
 */
#include "profile/event_manager.h"
#include "lobby/purchase_event_ui.h"
#include "profile/saturating.h"

#include <sstream>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/util.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "profile/value_text.h"
#include "profile/weapon_manager.h"

void EventManager::Awake() {
    _instance = this;
}

void EventManager::Start() {
    _startTime = 0;
    // Load also returns true for a damaged file, so that file is not replaced here; a fresh one is
    // written just when none exists.
    if (!Load()) Save();
    CheckCurrentEvent(false);
}

int64_t EventManager::GetGapTime() {
    // A loaded start time can be any 64-bit value, so the difference stops at the limits instead
    // of overflowing.
    return saturating::Sub(Util::GetSystemTime(), *_startTime);
}

void EventManager::Drop() {
    _currentData = nullptr;
    _skinData->clear();
    _weaponData->clear();
}

bool EventManager::CheckCurrentEvent(bool newEvent) {
    const int64_t gap = GetGapTime();
    if (_currentData) {
        // An age of 3600 still runs, 3601 has ended.
        if (gap > kOfferSeconds || gap < 0)
            SetCurrentData(nullptr);
        else
            SetCurrentData(_currentData);  // drops it when an item is owned by now
    }
    // A negative gap also stops here, so after the clock was set back no new offer starts until it
    // is a full interval past the old start.
    if (gap < kOfferInterval || !newEvent) return false;
    const int plays = UserManager::GetPlayCount();
    if (plays < kFirstOfferPlays) return false;
    // From 5 to 14 plays a starter offer is drawn, from 15 on a regular one.
    SetCurrentData(MakeNewEvent(plays < kRegularPlays));
    // The one draw may fail the rules; _startTime is then unchanged, so a later call can draw
    // again.
    if (!_currentData) return false;
    _startTime = Util::GetSystemTime();
    Save();
    ShowEventPopup();
    return true;
}

void EventManager::SetCurrentData(const PurchaseEventData* data) {
    _shopData = nullptr;
    _skinData->clear();
    _weaponData->clear();
    _currentData = data;
    if (!data) return;
    _shopData = DataManager::GetShopData(data->_shopIndex);
    if (!_shopData) {
        _currentData = nullptr;
        return;
    }
    // One owned item is enough to refuse the whole offer; ids without a table row are skipped, as
    // long as one item remains.
    bool skinOwned = false;
    for (int32_t id : data->_skinList) {
        if (SkinManager::IsCollected(id)) {
            skinOwned = true;
            break;
        }
        if (const SkinData* skin = DataManager::GetSkinData(id)) _skinData->push_back(skin);
    }
    for (int32_t id : data->_weaponList) {
        if (WeaponManager::IsCollected(id)) {
            Drop();
            return;
        }
        if (const WeaponData* weapon = DataManager::GetWeaponData(id))
            _weaponData->push_back(weapon);
    }
    if (skinOwned || (_skinData->empty() && _weaponData->empty())) Drop();
}

const PurchaseEventData* EventManager::MakeNewEvent(bool starter) {
    std::vector<const PurchaseEventData*> kept;
    // Bound by reference because the address of the table's entry is kept; that of a copy would
    // dangle.
    for (const auto& entry : DataManager::GetPurchaseEventDic())
        if (entry.value._starter == starter) kept.push_back(&entry.value);
    if (kept.empty()) return nullptr;
    return kept[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kept.size())))];
}

void EventManager::ShowEventPopup() {
    if (!_currentData) return;
    const char* path = _currentData->_starter ? "UI/StarterEventUI" : "UI/PurchaseEventUI";
    auto* tmpl = dynamic_cast<const engine::Template*>(ResourceManager::LoadObject(path));
    if (!tmpl) {
        engine::Log::Errorf("Error : object path not found {}", path);
        return;
    }
    engine::GameObject* popup = engine::Instantiate(tmpl);
    if (auto* ui = popup->GetComponent<PurchaseEventUI>()) ui->Initialize();
    PopupManager::Popup(popup);
}

const PurchaseEventData* EventManager::EventPurchase(const ShopData* shopData) {
    if (!_currentData || !_shopData || !shopData || _shopData->_index != shopData->_index)
        return nullptr;
    for (int32_t id : _currentData->_skinList)
        if (!SkinManager::IsCollected(id)) SkinManager::Collect(id);
    for (int32_t id : _currentData->_weaponList)
        if (!WeaponManager::IsCollected(id)) WeaponManager::Collect(id);
    // Taken first, since SetCurrentData clears _currentData. _startTime stays, so the wait for the
    // next offer still counts from this one's start.
    const PurchaseEventData* granted = _currentData;
    SetCurrentData(nullptr);
    Save();
    return granted;
}

void EventManager::Save() {
    pugi::xml_document doc;
    pugi::xml_node event = doc.append_child("save").append_child("event");
    event.append_attribute("time").set_value(valuetext::Int(_startTime).c_str());
    if (_currentData)
        event.append_attribute("id").set_value(valuetext::Int(_currentData->_id).c_str());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    engine::Log::Debugf("event save : {}", out.str());
    Util::WriteStringToFile(out.str(), EVENT_SAVE);
}

bool EventManager::Load() {
    StoredFileRead read = Util::ReadStoredFile(EVENT_SAVE);
    if (read.status == StoredFileRead::Status::Missing) {
        engine::Log::Debug("load info fail");
        return false;
    }
    if (!read.ok()) {
        engine::Log::Errorf("{} cannot be read: {}", EVENT_SAVE,
                            read.error.empty() ? "the file is empty" : read.error);
        engine::Log::Debug("event load success");
        return true;
    }
    engine::Log::Debugf("event load info : {}", read.text);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(read.text.c_str());
    pugi::xml_node event = doc.child("save").child("event");
    pugi::xml_attribute timeAttr = event.attribute("time");
    pugi::xml_attribute idAttr = event.attribute("id");
    std::optional<int64_t> time = timeAttr ? valuetext::ParseInt64(timeAttr.value()) : std::nullopt;
    std::optional<int32_t> id = idAttr ? valuetext::ParseInt32(idAttr.value()) : std::nullopt;
    // An absent attribute is accepted and keeps the present value; one that is there but does not
    // parse rejects the file.
    if (!parsed || !event || (timeAttr && !time) || (idAttr && !id)) {
        // All or nothing: half a state would pair one offer with another's time.
        engine::Log::Errorf("{} cannot be read: {}", EVENT_SAVE,
                            !parsed ? parsed.description() : "not the sale-event layout");
    } else {
        if (time) _startTime = *time;
        if (id) _currentData = DataManager::GetPurchaseEventData(*id);
        // The file holds just the id, so this call fills the shop row and item lists, or drops an
        // offer that no longer passes.
        SetCurrentData(_currentData);
    }
    engine::Log::Debug("event load success");
    return true;
}
