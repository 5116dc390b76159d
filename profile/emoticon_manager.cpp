/*
 * Keeps two id lists, the owned emoticons and the mounted slots, and moves them to and from the
 * profile XML. In the slot list the index is the slot number and -1 marks a hole, so emptying a
 * slot overwrites it and does not erase it. _maxSlot bounds the slots that mounting fills and has
 * to be set before InitMountedList runs. Load replaces both lists and falls back to the DEFAULT
 * emoticons for a section that is absent or yields no id.
 */
#include "profile/emoticon_manager.h"

#include <algorithm>
#include <unordered_set>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "profile/manager_holder.h"
#include "profile/user_manager.h"
#include "profile/value_text.h"

void EmoticonManager::Initialize() {
    if (_instance) return;
    _instance = FindOrCreateHolder<EmoticonManager>("EmoticonManager");
}

std::vector<int> EmoticonManager::DefaultIds() {
    std::vector<int> ids;
    for (const EmoticonData* e : DataManager::GetEmoticonList(EMOTICON_TYPE::DEFAULT))
        ids.push_back(e->_id);
    return ids;
}

void EmoticonManager::Clear() {
    InitCollection();
    InitMount();
}

void EmoticonManager::InitCollection() {
    _collectionList = DefaultIds();
}

void EmoticonManager::InitMount() {
    // The slot count goes first: it starts at 0, and with 0 the list fill would stop before its
    // first id.
    InitMountSlotMax();
    InitMountedList();
}

void EmoticonManager::InitMountSlotMax() {
    _maxSlot = MAX_SLOT;
}

void EmoticonManager::InitMountedList() {
    _mountedList->clear();
    for (int id : DefaultIds()) {
        if (static_cast<int>(_mountedList->size()) >= _maxSlot) break;
        _mountedList->push_back(id);
    }
}

bool EmoticonManager::Collect(int emoticonId) {
    if (IsCollected(emoticonId)) return false;
    _collectionList->push_back(emoticonId);
    return true;
}

bool EmoticonManager::IsCollected(int emoticonId) {
    return std::find(_collectionList.begin(), _collectionList.end(), emoticonId) !=
           _collectionList.end();
}

bool EmoticonManager::Mount(int emoticonId) {
    for (int i = 0; i < _maxSlot; ++i) {
        // A slot past the list's end counts as empty, so with 4 slots {5, 6} takes a new emoticon
        // at slot 2, while {5, -1, 7} takes it at slot 1.
        bool empty = i >= static_cast<int>(_mountedList->size()) || _mountedList[i] == -1;
        if (!empty) continue;
        Mount(i, emoticonId);
        return true;
    }
    return false;
}

void EmoticonManager::Mount(int slot, int emoticonId) {
    if (slot < 0 || slot >= _maxSlot) return;
    // Mounting at slot 3 of {5} gives {5, -1, -1, id}; an occupied slot is simply overwritten.
    if (slot >= static_cast<int>(_mountedList->size())) _mountedList->resize(slot + 1, -1);
    _mountedList[slot] = emoticonId;
}

bool EmoticonManager::IsMounted(int emoticonId) {
    return FindSlot(emoticonId) >= 0;
}

int EmoticonManager::FindSlot(int emoticonId) {
    auto it = std::find(_mountedList.begin(), _mountedList.end(), emoticonId);
    return it == _mountedList.end() ? -1 : static_cast<int>(it - _mountedList.begin());
}

void EmoticonManager::Unmount(int emoticonId) {
    int slot = FindSlot(emoticonId);
    if (slot >= 0) _mountedList[slot] = -1;
}

std::vector<int> EmoticonManager::GetMountedList() {
    return _mountedList;
}

int EmoticonManager::GetMaxSlot() {
    return _maxSlot;
}

bool EmoticonManager::CheckNoti() {
    for (const EmoticonData* e : DataManager::GetEmoticonList(EMOTICON_TYPE::BUY))
        if (!IsCollected(e->_id) && e->_cost <= UserManager::GetFood()) return true;
    return false;
}

void EmoticonManager::Save() {
    UserManager::Save();
}

void EmoticonManager::Save(pugi::xml_document* doc, pugi::xml_node root) {
    if (!doc || !root) return;
    pugi::xml_node owned = root.append_child("emoticon_list");
    for (int id : _collectionList)
        owned.append_child("emoticon").append_attribute("id").set_value(valuetext::Int(id).c_str());
    pugi::xml_node slots = root.append_child("emoticon_slot_list");
    slots.append_attribute("max").set_value(valuetext::Int(_maxSlot).c_str());
    // Holes are written as -1 too, because Load rebuilds the slot numbers from the order of the
    // entries.
    for (int id : _mountedList)
        slots.append_child("emoticon").append_attribute("id").set_value(valuetext::Int(id).c_str());
}

bool EmoticonManager::Load(pugi::xml_node root) {
    pugi::xml_node owned = root.child("emoticon_list");
    if (owned) {
        _collectionList->clear();
        std::unordered_set<int> seen;  // linear in the list, however long the file makes it
        for (pugi::xml_node e : owned.children("emoticon"))
            if (auto id = valuetext::ParseInt32(e.attribute("id").value()))
                if (seen.insert(*id).second) _collectionList->push_back(*id);
        if (_collectionList->empty()) InitCollection();
    } else {
        InitCollection();
    }

    pugi::xml_node slots = root.child("emoticon_slot_list");
    if (slots) {
        _mountedList->clear();
        // Saved counts are forced into 4 to 16: 2 becomes 4 and 100 becomes 16.
        if (auto max = valuetext::ParseInt32(slots.attribute("max").value()))
            _maxSlot = std::clamp(*max, MAX_SLOT, kMaxLoadedSlot);
        // Needed when the attribute is missing or unreadable: _maxSlot then still has its earlier
        // value, which is 0 if nothing has set it.
        _maxSlot = std::max(*_maxSlot, MAX_SLOT);
        // Slots past the slot count could never be shown or changed.
        for (pugi::xml_node e : slots.children("emoticon")) {
            if (static_cast<int>(_mountedList->size()) >= _maxSlot) break;
            if (auto id = valuetext::ParseInt32(e.attribute("id").value()))
                _mountedList->push_back(*id);
        }
        if (_mountedList->empty()) InitMountedList();
    } else {
        InitMount();
    }
    // False tells the caller that a section was missing; the fallbacks above have been applied by
    // then.
    return owned && slots;
}
