// The profile file of UserManager: writing the whole profile, loading it
// with the damaged-file rules, and the raw line moved by the copies.

#include <memory>
#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "foundation/util/util.h"
#include "online/backend_manager.h"
#include "platform/core/log.h"
#include "platform/core/stored_form.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "profile/emoticon_manager.h"
#include "profile/kept_copies.h"
#include "profile/login_id.h"
#include "profile/profile_document.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "profile/weapon_manager.h"

namespace {

bool IsGoodLine(std::string_view line) {
    return UserManager::IsLoadableLine(line);
}

// What one of the profile's files holds. Damaged means its content was read
// and failed its checks; Unreadable means it could not be read at all (no
// access, an I/O error, no free descriptors), so what it holds is unknown.
struct ProfileRead {
    enum class Found { Good, Missing, Damaged, Unreadable };
    Found found = Found::Missing;
    std::unique_ptr<pugi::xml_document> doc;  // the checked document when Good
    size_t characters = 0;
    std::string fault;
};

ProfileRead ReadProfileFile(std::string_view file) {
    ProfileRead out;
    StoredFileRead read = Util::ReadStoredFile(file);
    switch (read.status) {
        case StoredFileRead::Status::Missing:
            return out;
        case StoredFileRead::Status::Unreadable:
            out.found = ProfileRead::Found::Unreadable;
            out.fault = read.error;
            return out;
        case StoredFileRead::Status::Empty:
            out.found = ProfileRead::Found::Damaged;
            out.fault = "the file is empty";
            return out;
        case StoredFileRead::Status::Damaged:
            out.found = ProfileRead::Found::Damaged;
            out.fault = "damaged (" + read.error + ")";
            return out;
        case StoredFileRead::Status::Ok:
            break;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    if (auto fault = ProfileDocument::Parse(read.text, *doc)) {
        out.found = ProfileRead::Found::Damaged;
        out.fault = *fault;
        return out;
    }
    out.found = ProfileRead::Found::Good;
    out.doc = std::move(doc);
    out.characters = read.text.size();
    return out;
}

}  // namespace

bool UserManager::IsLoadableLine(std::string_view storedLine, std::string* why) {
    if (storedLine.size() > Util::kMaxStoredFileBytes) {
        if (why) *why = fmt::format("larger than {} bytes", Util::kMaxStoredFileBytes);
        return false;
    }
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

bool UserManager::Save() {
    if (!_fileReadFailure->empty()) {
        engine::Log::Errorf("not saved: {}", _fileReadFailure);
        return false;
    }
    _saveCount = saturating::Add(*_saveCount, 1);
    engine::Log::Debugf("Save! : {}", _saveCount);
    return StoreProfileText(BuildProfileText());
}

bool UserManager::StoreProfileText(const std::string& text) {
    // Replaced without its backup, a damage to the new file would lose both
    // the new profile and the one before it.
    if (!keptcopies::KeepBackup(SAVE_FILE, IsGoodLine)) return false;
    return Util::WriteStringToFile(text, SAVE_FILE);
}

void UserManager::ApplyProfile(pugi::xml_node save) {
    ProfileDocument::ReadRecord(save);
    // An id that cannot log in is refused, and the device keeps its own.
    std::string uid = save.child("info").attribute("uid").value();
    if (IsUsableLoginId(uid))
        BackendManager::_uniqueID = uid;
    else if (!uid.empty())
        engine::Log::Error("the profile's login id is malformed; the device's id is kept");
    EmoticonManager::Load(save);
    AbilityManager::Load(save);
    SkinManager::Load(save);
    WeaponManager::Load(save);
    AchievementManager::Load(save);
}

bool UserManager::HoldFiles(std::string_view file, const std::string& why) {
    _fileReadFailure = fmt::format("{} could not be read ({})", file, why);
    engine::Log::Errorf("{}; the profile's files are left as they are and nothing is saved",
                        _fileReadFailure);
    _firstRun = false;
    return true;
}

bool UserManager::Load() {
    // The id the device logs in with survives a load that brings none.
    const std::string heldId = BackendManager::_uniqueID;
    Clear();
    if (!heldId.empty()) BackendManager::_uniqueID = heldId;

    using Found = ProfileRead::Found;
    ProfileRead file = ReadProfileFile(SAVE_FILE);
    // A file that could not be read may hold the newest profile: nothing is
    // set aside, restored or written over while that is so.
    if (file.found == Found::Unreadable) return HoldFiles(SAVE_FILE, file.fault);
    if (file.found != Found::Good) {
        const std::string backupName = keptcopies::BackupName(SAVE_FILE);
        ProfileRead backup = ReadProfileFile(backupName);
        if (backup.found == Found::Unreadable) return HoldFiles(backupName, backup.fault);
        if (file.found == Found::Damaged) {
            // Never loaded in part and never overwritten unseen.
            engine::Log::Errorf("{} cannot be loaded: {}; kept as {}", SAVE_FILE, file.fault,
                                keptcopies::CorruptName(SAVE_FILE));
            keptcopies::KeepCorrupt(SAVE_FILE);
        }
        if (backup.found == Found::Good) {
            // Put back too, so the next upload or cloud copy sends good data.
            if (keptcopies::RestoreBackup(SAVE_FILE))
                engine::Log::Errorf("{} restored from {}", SAVE_FILE, backupName);
            file = std::move(backup);
        } else if (file.found == Found::Missing) {
            _fileReadFailure->clear();
            engine::Log::Debug("load fail");
            return false;
        } else {
            engine::Log::Errorf("no good {}; the profile starts anew", backupName);
        }
    }
    _fileReadFailure->clear();
    if (file.doc) {
        engine::Log::Debugf("load : {} characters", file.characters);
        ApplyProfile(file.doc->child("save"));
    }
    _firstRun = false;
    engine::Log::Debug("load success");
    return true;
}

bool UserManager::SaveToFile(const std::optional<std::string>& data) {
    if (!data || data->empty()) return false;
    if (!_fileReadFailure->empty()) {
        engine::Log::Errorf("not written: {}", _fileReadFailure);
        return false;
    }
    if (!keptcopies::KeepBackup(SAVE_FILE, IsGoodLine)) return false;
    return Util::WriteRawToFile(*data, SAVE_FILE);
}

std::optional<std::string> UserManager::LoadFromFile() {
    return Util::ReadRawFromFile(SAVE_FILE);
}
