/*
 * Keeps the worn skin id and the list of owned ids, and moves both between memory and the
 * profile's XML. SkinReward chains the parts: it collects the skin, saves the profile through
 * UserManager, then builds the popup. The worn id and the list are loaded separately, so one can
 * fall back to its default while the other comes from the file.
 */
#include "profile/skin_manager.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/string_manager.h"
#include "platform/core/log.h"
#include "profile/manager_holder.h"
#include "profile/user_manager.h"
#include "profile/value_text.h"
#include "profile/weapon_manager.h"

void SkinManager::Initialize() {
    if (_instance) return;
    _instance = FindOrCreateHolder<SkinManager>("SkinManager");
}

void SkinManager::Clear() {
    InitMount();
    InitCollection();
}

void SkinManager::InitMount() {
    _mountedId = 0;
}

void SkinManager::InitCollection() {
    // One element of value 0: assign takes the count first.
    _collectionList->assign(1, 0);
}

void SkinManager::Mount(int id) {
    if (!IsCollected(id) || IsMounted(id)) return;
    // Set before the call, so that GetMountedID already gives the new skin while the weapons are
    // re-mounted.
    _mountedId = id;
    WeaponManager::SkinMounted();
}

bool SkinManager::IsMounted(int id) {
    return _mountedId == id;
}

int SkinManager::GetMountedID() {
    return _mountedId;
}

const SkinData* SkinManager::GetMountedData() {
    return DataManager::GetSkinData(_mountedId);
}

void SkinManager::Collect(int id) {
    if (!IsCollected(id)) _collectionList->push_back(id);
}

bool SkinManager::IsCollected(int id) {
    return std::find(_collectionList.begin(), _collectionList.end(), id) != _collectionList.end();
}

void SkinManager::SkinReward(int id) {
    if (IsCollected(id)) return;
    const SkinData* skin = DataManager::GetSkinData(id);
    Collect(id);
    Save();
    // An id without a record stays collected and saved; only the popup, which needs the record's
    // name and icon, is skipped.
    if (!skin) return;

    std::string msg = StringManager::GetString("get_skin");
    std::string name = StringManager::GetString("skin_" + valuetext::Int(skin->_id));
    // Replaces the first "[a]" only, 3 being its length: "Got [a]!" with "Red" becomes "Got Red!".
    // A text without the marker is shown as it is.
    if (size_t at = msg.find("[a]"); at != std::string::npos) msg.replace(at, 3, name);

    auto* tmpl = dynamic_cast<const engine::Template*>(ResourceManager::LoadObject(kRewardPopup));
    if (!tmpl) {
        engine::Log::Errorf("Error : object path not found {}", kRewardPopup);
        return;
    }
    engine::GameObject* popup = engine::Instantiate(tmpl);
    if (auto* ui = popup->GetComponent<OkCancelUI>()) {
        ui->SetTarget(0, nullptr);
        ui->SetMsg(msg);  // already localised
        if (ui->_icon) ui->_icon->SetSprite(ResourceManager::LoadSprite(skin->_icon));
    }
    PopupManager::Popup(popup);
}

void SkinManager::Save() {
    UserManager::Save();
}

void SkinManager::Save(pugi::xml_document* doc, pugi::xml_node root) {
    if (!doc || !root) return;
    SaveMount(root);
    SaveCollection(root);
}

void SkinManager::SaveMount(pugi::xml_node root) {
    // "info" must already be in the document, otherwise the worn id is left out.
    if (pugi::xml_node info = root.child("info"))
        info.append_attribute("skin").set_value(valuetext::Int(_mountedId).c_str());
}

void SkinManager::SaveCollection(pugi::xml_node root) {
    pugi::xml_node list = root.append_child("skin_list");
    for (int id : _collectionList)
        list.append_child("skin").append_attribute("id").set_value(valuetext::Int(id).c_str());
}

bool SkinManager::Load(pugi::xml_node root) {
    // Both run before the results are combined; a direct && would skip LoadCollection after a
    // failed mount and leave the old list in place.
    bool mount = LoadMount(root);
    bool collection = LoadCollection(root);
    return mount && collection;
}

bool SkinManager::LoadMount(pugi::xml_node root) {
    auto id =
        root ? valuetext::ParseInt32(root.child("info").attribute("skin").value()) : std::nullopt;
    if (!id) {
        InitMount();
        return false;
    }
    _mountedId = *id;
    return true;
}

bool SkinManager::LoadCollection(pugi::xml_node root) {
    pugi::xml_node list = root ? root.child("skin_list") : pugi::xml_node();
    if (!list) {
        InitCollection();
        return false;
    }
    // The default is for a missing list only; a present one replaces the whole collection.
    _collectionList->clear();
    std::unordered_set<int> seen;  // linear in the list, however long the file makes it
    // Ids that do not parse are skipped and the first of equal ids keeps its place: 0, 3, 3, 5
    // loads as 0, 3, 5.
    for (pugi::xml_node s : list.children("skin"))
        if (auto id = valuetext::ParseInt32(s.attribute("id").value()))
            if (seen.insert(*id).second) _collectionList->push_back(*id);
    return true;
}
