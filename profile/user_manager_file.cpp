// The profile file of UserManager: writing the whole profile, loading it
// with the damaged-file rules, and the raw line moved by the copies.

#include <sstream>

#include <pugixml.hpp>

#include "foundation/util/util.h"
#include "online/backend_manager.h"
#include "platform/core/log.h"
#include "platform/core/stored_form.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "profile/emoticon_manager.h"
#include "profile/kept_copies.h"
#include "profile/profile_document.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "profile/weapon_manager.h"

namespace {

bool IsGoodLine(std::string_view line) {
    return UserManager::IsLoadableLine(line);
}

// The decoded text of a stored file that loads as a profile; the reason
// otherwise ("" for a missing file).
struct ReadProfile {
    std::optional<std::string> text;
    std::string fault;
    bool missing = false;
};

ReadProfile ReadProfileFile(std::string_view file) {
    ReadProfile out;
    StoredFileRead read = Util::ReadStoredFile(file);
    switch (read.status) {
        case StoredFileRead::Status::Missing:
            out.missing = true;
            return out;
        case StoredFileRead::Status::Empty:
            out.fault = "the file is empty";
            return out;
        case StoredFileRead::Status::Damaged:
            out.fault = "damaged (" + read.error + ")";
            return out;
        case StoredFileRead::Status::Unreadable:
            out.fault = "unreadable (" + read.error + ")";
            return out;
        case StoredFileRead::Status::Ok:
            break;
    }
    pugi::xml_document doc;
    if (auto fault = ProfileDocument::Parse(read.text, doc)) {
        out.fault = *fault;
        return out;
    }
    out.text = std::move(read.text);
    return out;
}

}  // namespace

bool UserManager::IsLoadableLine(std::string_view storedLine, std::string* why) {
    engine::StoredDecode decoded = engine::DecodeStored(storedLine);
    if (!decoded.text) {
        if (why) *why = "not in the stored form (" + decoded.error + ")";
        return false;
    }
    pugi::xml_document doc;
    if (auto fault = ProfileDocument::Parse(*decoded.text, doc)) {
        if (why) *why = *fault;
        return false;
    }
    return true;
}

std::string UserManager::BuildProfileText() {
    pugi::xml_document doc;
    pugi::xml_node save = doc.append_child("save");
    ProfileDocument::WriteRecord(save);
    EmoticonManager::Save(&doc, save);
    AbilityManager::Save(&doc, save);
    SkinManager::Save(&doc, save);
    WeaponManager::Save(&doc, save);
    AchievementManager::Save(&doc, save);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

void UserManager::Save() {
    ++_saveCount;
    engine::Log::Debugf("Save! : {}", _saveCount);
    StoreProfileText(BuildProfileText());
}

void UserManager::StoreProfileText(const std::string& text) {
    keptcopies::KeepBackup(SAVE_FILE, IsGoodLine);
    Util::WriteStringToFile(text, SAVE_FILE);
}

void UserManager::ApplyProfile(pugi::xml_node save) {
    ProfileDocument::ReadRecord(save);
    std::string uid = save.child("info").attribute("uid").value();
    if (!uid.empty()) BackendManager::_uniqueID = uid;
    EmoticonManager::Load(save);
    AbilityManager::Load(save);
    SkinManager::Load(save);
    WeaponManager::Load(save);
    AchievementManager::Load(save);
}

bool UserManager::Load() {
    // The id the device logs in with survives a load that brings none.
    const std::string heldId = BackendManager::_uniqueID;
    Clear();
    if (!heldId.empty()) BackendManager::_uniqueID = heldId;

    ReadProfile file = ReadProfileFile(SAVE_FILE);
    if (file.missing) {
        engine::Log::Debug("load fail");
        return false;
    }
    if (!file.text) {
        // Never loaded in part and never overwritten unseen: the file is kept
        // aside, and the last good one takes its place.
        engine::Log::Errorf("{} cannot be loaded: {}; kept as {}", SAVE_FILE, file.fault,
                            keptcopies::CorruptName(SAVE_FILE));
        keptcopies::KeepCorrupt(SAVE_FILE);
        ReadProfile backup = ReadProfileFile(keptcopies::BackupName(SAVE_FILE));
        if (backup.text) {
            // Put back too, so the next upload or cloud copy sends good data.
            if (keptcopies::RestoreBackup(SAVE_FILE))
                engine::Log::Errorf("{} restored from {}", SAVE_FILE,
                                    keptcopies::BackupName(SAVE_FILE));
            file = std::move(backup);
        } else {
            engine::Log::Errorf("no good {}; the profile starts anew",
                                keptcopies::BackupName(SAVE_FILE));
        }
    }
    if (file.text) {
        engine::Log::Debugf("load : {} characters", file.text->size());
        pugi::xml_document doc;
        ProfileDocument::Parse(*file.text, doc);
        ApplyProfile(doc.child("save"));
    }
    _firstRun = false;
    engine::Log::Debug("load success");
    return true;
}

bool UserManager::SaveToFile(const std::optional<std::string>& data) {
    if (!data || data->empty()) return false;
    keptcopies::KeepBackup(SAVE_FILE, IsGoodLine);
    return Util::WriteRawToFile(*data, SAVE_FILE);
}

std::optional<std::string> UserManager::LoadFromFile() {
    return Util::ReadRawFromFile(SAVE_FILE);
}
