// BackendManager: the cloud record, its version rule and the checked save's
// hand-over to a newer owner.

#include <charconv>
#include <string>

#include "foundation/popups/popup_manager.h"
#include "online/app_version.h"
#include "online/backend_link.h"
#include "online/backend_manager.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "profile/user_manager.h"

namespace {

// Stores and fetches the profile's cloud record and guards it against a second run writing over
// it. Save writes without a condition, while SaveWithCheck first reads through Load, and
// CheckCallback then picks CheckedWrite or, for a foreign session, OtherDevice. A failed read or
// write goes to CheckFailed, whose RetryCheck starts again from the read. The pending save lives
// in _saveData, _checkCount and _saveCallback, and checkGeneration marks which answers still
// belong to it. Numbers in a record are text, and a missing or malformed one counts as 0.
template <typename T>
T NumberOr0(const backend::CloudRecord& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return 0;
    T value = 0;
    const std::string& text = it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12" gives 12, while "12x", an empty text or a number too
    // large for T gives 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

// Leaves the fields of a pending checked save alone; the callback travels inside the lambdas
// instead.
void BackendManager::Save(const std::optional<std::string>& data, int count,
                          SaveCallback callback) {
    engine::Log::Debugf("save start : {}", count);
    // Each save answers its own caller: a checked save under way keeps its
    // callback and never hears this one's outcome as its own.
    backend::Client* c = Client();
    // An upload of nothing would leave the account without its profile.
    if (!data || data->empty() || !c) {
        engine::Log::Error(c ? "save refused: no profile line" : "no backend to save to");
        Later([callback] {
            if (callback) callback(false);
        });
        return;
    }
    backend::CloudRecord record{{"save", *data},
                                {"ver", engine::Device::facts().appVersion},
                                {"session", std::to_string(_session.value())},
                                {"count", std::to_string(count)}};
    // No expected session is passed, so the write does not depend on who owns the record. This is
    // how a run takes it over.
    c->WriteRecord(record, std::nullopt, [callback](const backend::RecordResult& r) {
        if (r.status.ok()) {
            engine::Log::Debug("save success");
            if (callback) callback(true);
            return;
        }
        FabError("save", r.status.http_status, r.status.code, r.status.error);
        if (callback) callback(false);
    });
}

void BackendManager::Load(LoadCallback callback) {
    backend::Client* c = Client();
    if (!c) {
        engine::Log::Error("no backend to load from");
        Later([callback] {
            if (callback) callback(false, "", 0, 0);
        });
        return;
    }
    c->ReadRecord([callback](const backend::RecordResult& r) { LoadResult(r, callback); });
}

void BackendManager::LoadResult(const backend::RecordResult& r, const LoadCallback& callback) {
    if (!r.status.ok()) {
        FabError("load", r.status.http_status, r.status.code, r.status.error);
        if (callback) callback(false, "", 0, 0);
        return;
    }
    auto save = r.data.find("save");
    // Without a profile neither version nor session is looked at. The session is reported as 0, so
    // a checked save goes on to write.
    if (save == r.data.end()) {
        if (callback) callback(true, "", 0, 0);
        return;
    }
    const int count = NumberOr0<int>(r.data, "count");
    const int64_t session = NumberOr0<int64_t>(r.data, "session");
    auto ver = r.data.find("ver");
    // A record without a version counts as "1.0.0", which an app of that version or later accepts.
    const std::string stored = ver == r.data.end() ? "1.0.0" : ver->second;
    const std::string& app = engine::Device::facts().appVersion;
    // App "1.2.10" against a stored "1.3.0" is negative and stops here. A version text that cannot
    // be read compares as 0, so the record is loaded.
    if (appversion::Compare(app, stored) < 0) {
        engine::Log::Errorf("the cloud record is of version {}, newer than {}", stored, app);
        PopupManager::OKPopup(0, "low_version", &BackendManager::ExitPopupCallback);
        // The callback is not called, so a checked save that began this read ends here: it neither
        // overwrites the newer record nor plans a retry.
        return;
    }
    if (callback) callback(true, save->second, count, session);
}

// ---------------------------------------------------------------- checked save

void BackendManager::SaveWithCheck(const std::optional<std::string>& data, int count,
                                   SaveCallback callback) {
    engine::Log::Debugf("save check : {}", count);
    Link& link = L();
    // A retry still waiting would later start another round for a save that this one replaces.
    if (link.checkRetry && _instance.value()) _instance->StopSequence(link.checkRetry);
    link.checkRetry = {};
    _saveCallback = std::move(callback);
    // Empty data is not refused yet. The read still runs, so a foreign session is noticed, and
    // CheckedWrite refuses the data afterwards.
    _saveData = data;
    _checkCount = count;
    const uint64_t generation = ++link.checkGeneration;
    Load([generation](bool success, const std::string& stored, int storedCount, int64_t session) {
        // A newer checked save or a hand-over has raised the number since, and the fields now
        // belong to that.
        if (generation != L().checkGeneration) return;
        CheckCallback(success, stored, storedCount, session);
    });
}

void BackendManager::CheckCallback(bool success, const std::string& data, int count,
                                   int64_t session) {
    engine::Log::Debugf("save check load : {}", count);
    if (!success) {
        // Unread, the record may hold another device's newer profile: a
        // write now would destroy it.
        CheckFailed("the record could not be read");
        return;
    }
    // With own session 57, a record holding 57 or 0 (no owner) may be written; one holding 91
    // belongs to another run.
    if (session > 0 && session != _session.value()) {
        OtherDevice(data, session);
        return;
    }
    CheckedWrite();
}

void BackendManager::CheckedWrite() {
    backend::Client* c = Client();
    const std::optional<std::string> data = _saveData;
    if (!c || !data || data->empty()) {
        engine::Log::Error("checked save refused: no profile line");
        SaveCallback cb = _saveCallback.value();
        if (cb) cb(false);
        return;
    }
    // Taken over, not raised: read and write are two steps of the same checked save.
    const uint64_t generation = L().checkGeneration;
    const std::string session = std::to_string(_session.value());
    backend::CloudRecord record{{"save", *data},
                                {"ver", engine::Device::facts().appVersion},
                                {"session", session},
                                {"count", std::to_string(_checkCount.value())}};
    // The write itself is refused when another run took the record over
    // since the read.
    c->WriteRecord(record, session, [generation](const backend::RecordResult& r) {
        if (generation != L().checkGeneration) return;
        if (r.status.ok()) {
            engine::Log::Debug("save success");
            SaveCallback cb = _saveCallback.value();
            if (cb) cb(true);
            return;
        }
        // The refusal brings the current record with it, so the hand-over needs no second read.
        if (r.status.http_status == 409 && r.status.code == backend::code::kRecordConflict) {
            auto save = r.data.find("save");
            OtherDevice(save == r.data.end() ? std::string() : save->second,
                        NumberOr0<int64_t>(r.data, "session"));
            return;
        }
        FabError("save", r.status.http_status, r.status.code, r.status.error);
        CheckFailed("the record could not be written");
    });
}

void BackendManager::CheckFailed(const char* what) {
    engine::Log::Errorf("save check : {}; tried again in {} s", what, kCheckRetrySeconds);
    // The sequence runs on the holder, so without one no retry is started. The handle is kept for
    // SaveWithCheck to cancel.
    if (BackendManager* self = _instance.value().get())
        L().checkRetry = self->StartSequence(self->RetryCheck());
}

engine::Sequence BackendManager::RetryCheck() {
    co_await engine::WaitRealSeconds(kCheckRetrySeconds);
    // Must come before SaveWithCheck, which would otherwise stop the very sequence that is calling
    // it.
    L().checkRetry = {};
    // Starts over with a fresh read, because the record may have changed owner during the wait.
    SaveWithCheck(_saveData.value(), _checkCount.value(), _saveCallback.value());
}

// Reached from the read and from a refused write. The save callback is not called on this path;
// the popup's button quits the game.
void BackendManager::OtherDevice(const std::string& data, int64_t session) {
    engine::Log::Debugf("session : {} {}", _session.value(), session);
    ++L().checkGeneration;  // nothing of this run's checked save goes on
    std::string why;
    // Both checks come before SaveToFile, which replaces the local profile: an empty or unloadable
    // line must not take its place.
    if (data.empty()) {
        engine::Log::Error("the other device's record holds no profile; the local one stays");
    } else if (!UserManager::IsLoadableLine(data, &why)) {
        engine::Log::Errorf("the other device's profile cannot be loaded ({}); the local one stays",
                            why);
    } else {
        UserManager::SaveToFile(data);
    }
    PopupManager::OKPopup(0, "other_device_error", &BackendManager::OtherDevicePopup);
}

void BackendManager::OtherDevicePopup(int, const std::string&) {
    engine::Log::Debug("exit!");
    engine::Device::Quit();
}

void BackendManager::ExitPopupCallback(int, const std::string&) {
    engine::Device::Quit();
}
