// The platform cloud copy of the profile: the save and restore sequences
// with their waiting overlay and result popups.

#include "foundation/popups/popup_manager.h"
#include "online/platform_manager.h"
#include "platform/core/log.h"
#include "platform/core/stored_form.h"
#include "profile/user_manager.h"

namespace {
const char* Flag(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void UserManager::SaveToCloud() {
    if (!_instance) {
        engine::Log::Error("SaveToCloud before UserManager::Initialize");
        return;
    }
    _instance->StartSequence(CloudSave());
}

void UserManager::LoadFromCloud() {
    if (!_instance) {
        engine::Log::Error("LoadFromCloud before UserManager::Initialize");
        return;
    }
    _instance->StartSequence(CloudLoad());
}

engine::Sequence UserManager::CloudSave() {
    PopupManager::EnableLoadingUI();
    co_await engine::EndOfFrame();
    // A copy that would not load must not replace a good one in the cloud.
    std::optional<std::string> line = LoadFromFile();
    std::string why = "no profile line could be read";
    if (!line || !IsLoadableLine(*line, &why)) {
        engine::Log::Errorf("the profile was not copied to the cloud: {}", why);
        CloudSaveResult(false);
        co_return;
    }
    // One handler at a time, so a repeated request cannot answer twice.
    PlatformManager::SaveResult->Remove(_cloudSaveToken);
    _cloudSaveToken = PlatformManager::SaveResult->Add(&UserManager::CloudSaveResult);
    PlatformManager::Save(KEY, std::move(line));
}

void UserManager::CloudSaveResult(bool success) {
    engine::Log::Debugf("CloudSaveResult : {}", Flag(success));
    PopupManager::DisableLoadingUI();
    PlatformManager::SaveResult->Remove(_cloudSaveToken);
    _cloudSaveToken = 0;
    PopupManager::OKPopup(-1, success ? "cloud_save_success" : "cloud_save_failure", nullptr);
}

engine::Sequence UserManager::CloudLoad() {
    PopupManager::EnableLoadingUI();
    co_await engine::WaitSeconds(3.0f);
    co_await engine::EndOfFrame();
    PlatformManager::LoadResult->Remove(_cloudLoadToken);
    _cloudLoadToken = PlatformManager::LoadResult->Add(&UserManager::CloudLoadResult);
    PlatformManager::Load(KEY);
}

void UserManager::CloudLoadResult(const std::string& key, const std::string& data, bool success) {
    engine::Log::Debugf("CloudLoadResult : {}", Flag(success));
    PopupManager::DisableLoadingUI();
    PlatformManager::LoadResult->Remove(_cloudLoadToken);
    _cloudLoadToken = 0;

    if (success && data.empty()) {
        PopupManager::OKPopup(0, "cloud_load_notfound", &UserManager::LoadFailurePopupCallback);
        return;
    }
    // Only a copy of this profile that this game can load is written; any
    // other answer is a failure, and the local file stays as it was.
    std::string why;
    if (success && key != KEY) {
        success = false;
        why = "it is stored under another key";
    } else if (success && !IsLoadableLine(data, &why)) {
        success = false;
    }
    if (!success) {
        if (!why.empty()) engine::Log::Errorf("the cloud copy was not restored: {}", why);
        PopupManager::OKPopup(0, "cloud_load_failure", &UserManager::LoadFailurePopupCallback);
        return;
    }
    if (!SaveToFile(data)) {
        // Told true, the caller would load the old file as if restored.
        PopupManager::OKPopup(0, "cloud_load_failure", &UserManager::LoadFailurePopupCallback);
        return;
    }
    PopupManager::OKPopup(1, "cloud_load_success", &UserManager::LoadSuccessPopupCallback);
}

void UserManager::LoadSuccessPopupCallback(int, const std::string&) {
    OnLoadFinish->Invoke(true);
}

void UserManager::LoadFailurePopupCallback(int, const std::string&) {
    OnLoadFinish->Invoke(false);
}
