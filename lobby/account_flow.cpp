/*
 * Chains the asynchronous backend calls behind account login and registration. Login goes through
 * download, check, file write and profile load; registration goes through upload of the local
 * profile file. Each step starts in the callback of the one before, and the first failure ends the
 * chain with its message id.
 */
#include "lobby/account_flow.h"

#include <utility>

#include "online/backend_manager.h"
#include "platform/core/log.h"
#include "profile/user_manager.h"

namespace accountflow {

namespace {

// Logs out before answering, so the caller can start another login from within done.
void LogOutWith(const Done& done, const char* message) {
    BackendManager::Logout();
    if (done) done(message);
}

}  // namespace

void AccountLogin(const std::string& id, const std::string& pw, Done done) {
    // The callbacks copy done because they may run after this function has returned. An empty done
    // is allowed, hence the tests before each call.
    BackendManager::Login(id, pw, [done](bool success) {
        if (!success) {
            if (done) done("error_login");
            return;
        }
        BackendManager::Load([done](bool loaded, const std::string& data, int, int64_t) {
            if (!loaded) return LogOutWith(done, "error_login");
            if (data.empty()) return LogOutWith(done, "cloud_load_notfound");
            std::string why;
            // Checked before the write, so an unreadable copy does not replace the local profile
            // file.
            if (!UserManager::IsLoadableLine(data, &why)) {
                engine::Log::Errorf("the account's cloud copy cannot be loaded ({})", why);
                return LogOutWith(done, "cloud_load_failure");
            }
            if (!UserManager::SaveToFile(data)) return LogOutWith(done, "cloud_load_failure");
            // The profile brings the account's custom login id; the login
            // file takes it, so the guest login of this device reaches the
            // same account from now on.
            UserManager::Load();
            BackendManager::SaveLoginInfo(true);
            if (done) done("");
        });
    });
}

// Several codes may share a message, and an unlisted code gives "register_failure". The result
// points to a string literal, so it may be kept.
const char* RegisterMessage(int code) {
    switch (code) {
        case 1005:
            return "register_invalid_email";
        case 1006:
        case 1046:
            return "register_used_email";
        case 1007:
            return "register_invalid_id";
        case 1008:
            return "register_invalid_password";
        case 1009:
        case 1065:
            return "register_used_id";
        default:
            return "register_failure";
    }
}

void Register(const std::string& email, const std::string& id, const std::string& pw, Done done) {
    BackendManager::Register(email, id, pw, [done](int code) {
        if (code != 0) {
            if (done) done(RegisterMessage(code));
            return;
        }
        BackendManager::Save(
            UserManager::LoadFromFile(), UserManager::_saveCount, [done](bool saved) {
                // The backend holds the name and password now,
                // whatever happened to the upload.
                BackendManager::SaveLoginInfo(true);
                if (!saved) {
                    engine::Log::Error(
                        "registered, but the profile was not uploaded; "
                        "it is tried again");
                    // The file is read again, so the retry sends the profile as it is now. It gets
                    // no callback, because done is answered once, with the first upload's result.
                    BackendManager::SaveWithCheck(UserManager::LoadFromFile(),
                                                  UserManager::_saveCount, nullptr);
                }
                if (done) done(saved ? "" : "cloud_save_failure");
            });
    });
}

}  // namespace accountflow
