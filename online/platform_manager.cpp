/*
 * Runs cloud saves and loads one at a time, and drives the share sheet and the daily notification.
 * Save and Load queue a start function; RunNext runs it, and the operation then moves through
 * sign-in and synchronisation callbacks until AnswerSave or AnswerLoad tells the subscribers and
 * starts the next. The static key, data and process flags belong to the one operation under way,
 * so each path must end in exactly one answer: without it the queue stays busy, and a second
 * answer would start another operation too early.
 */
#include "online/platform_manager.h"

#include <utility>

#include "foundation/popups/popup_manager.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/utf8.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/platform_services.h"

namespace {

const char* Flag(bool b) {
    return b ? "True" : "False";
}

services::PlatformServices& Services() {
    return services::PlatformServices::Get();
}

}  // namespace

void PlatformManager::Initialize() {
    if (_instance) return;
    // An instance already in the scene is adopted rather than doubled, and is not marked to
    // survive scene loads here.
    if (PlatformManager* existing = engine::FindObjectOfType<PlatformManager>()) {
        _instance = existing;
        return;
    }
    engine::GameObject* holder = engine::GameObject::Create("PlatformManager");
    engine::DontDestroyOnLoad(holder);
    _instance = holder->AddComponent<PlatformManager>();
    // The social-network client has nothing to do beyond being started.
    engine::Log::Debug("social client started");
}

void PlatformManager::ShareSnapshot() {
    Services().share().Share(StringManager::GetString("share_msg"), {});
    PopupManager::DisableLoadingUI();
}

void PlatformManager::Later(std::function<void()> fn) {
    engine::Engine::Current().mainThreadQueue().Post(std::move(fn));
}

// --- one operation at a time ---

void PlatformManager::Enqueue(std::function<void()> start) {
    // Pushed before the busy test, so RunNext finds it at the front when idle. The start function
    // then runs inside the caller's own Save or Load call.
    _waiting->push_back(std::move(start));
    if (!_busy) RunNext();
}

void PlatformManager::RunNext() {
    if (_waiting->empty()) {
        _busy = false;
        return;
    }
    _busy = true;
    // Taken out of the queue before it runs, because the operation may add to the queue or reach
    // RunNext again before it returns.
    std::function<void()> next = std::move(_waiting->front());
    _waiting->pop_front();
    next();
}

void PlatformManager::AnswerSave(bool success) {
    SaveResult->Invoke(success);  // a handler may ask again: that one waits its turn
    RunNext();
}

// The busy flag stays set while handlers run, so a Load asked from one is only queued, and the
// shared key and data are not overwritten until RunNext.
void PlatformManager::AnswerLoad(const std::string& key, const std::string& data, bool success) {
    LoadResult->Invoke(key, data, success);
    RunNext();
}

// --- sign-in ---

bool PlatformManager::IsConnectedGameService() {
    return Services().account().isAuthenticated();
}

void PlatformManager::ConnectGameService() {
    services::GameServicesAccount& account = Services().account();
    if (!account.hasLocalUser()) {
        engine::Log::Debug("np is null!!!!!!!!");
        // Answering directly would run the handlers before the caller's Save or Load had returned.
        Later([] { OnGameServiceAuthenticate(false, "no local game-services user"); });
        return;
    }
    account.Authenticate(
        [](bool success, std::string error) { OnGameServiceAuthenticate(success, error); });
}

// Resumes whichever operation was waiting for the sign-in. On success it starts again from the top
// with the stored key and data, now passing the connection check; on failure it is answered as
// failed.
void PlatformManager::OnGameServiceAuthenticate(bool success, const std::string& error) {
    if (success) {
        engine::Log::Debug("Sign-In Successfully");
        if (_saveProcess)
            StartSave(_key, _data);
        else if (_loadProcess)
            StartLoad(_key);
        return;
    }
    engine::Log::Debug("Sign-In Failed with error " + error);
    if (_saveProcess) {
        // Cleared before the answer, since AnswerSave may start the next operation, which sets its
        // own flag.
        _saveProcess = false;
        AnswerSave(false);
    } else if (_loadProcess) {
        _loadProcess = false;
        AnswerLoad("", "", false);
    }
}

// --- cloud key-value store ---

void PlatformManager::Save(const std::string& key, const std::optional<std::string>& data) {
    Enqueue([key, data] { StartSave(key, data); });
}

// Runs once when connected, or a second time from OnGameServiceAuthenticate after a sign-in. The
// process flag is set before connecting because that callback uses it to tell what to resume.
void PlatformManager::StartSave(const std::string& key, const std::optional<std::string>& data) {
    _key = key;
    _data = data;
    _saveProcess = true;
    // Missing data fails without touching the cloud; an empty string does go on to be stored, but
    // OnSaveSyncFinished then reports it as failed.
    if (!data) {
        engine::Log::Error("Null exception!!");
        _saveProcess = false;
        Later([] { AnswerSave(false); });
        return;
    }
    // The value is the player's profile: its size is logged, never its text.
    engine::Log::Debug("Save to cloud");
    engine::Log::Debugf("Key : {}", key);
    engine::Log::Debugf("Data : {} characters", data->size());
    if (!IsConnectedGameService()) {
        ConnectGameService();
        return;
    }
    services::CloudKeyValueStore& cloud = Services().cloud();
    cloud.SetString(key, *data);
    cloud.Synchronize([](bool success) { OnSaveSyncFinished(success); });
}

void PlatformManager::OnSaveSyncFinished(bool success) {
    _saveProcess = false;
    engine::Log::Debugf("Cloud SaveResult: {}", Flag(success));
    // Reads the value back rather than trusting the sync result alone: success needs both a good
    // sync and a non-empty stored value.
    _data = Services().cloud().GetString(_key);
    AnswerSave(success && _data && !_data->empty());
}

void PlatformManager::Load(const std::string& key) {
    Enqueue([key] { StartLoad(key); });
}

void PlatformManager::StartLoad(const std::string& key) {
    _key = key;
    _loadProcess = true;
    if (!IsConnectedGameService()) {
        ConnectGameService();
        return;
    }
    Services().cloud().Synchronize([](bool success) { OnLoadSyncFinished(success); });
}

// Three outcomes: a good sync with a value answers true, a good sync without one goes to the saved
// game, and a failed sync answers false with whatever value the store returned, or an empty
// string.
void PlatformManager::OnLoadSyncFinished(bool success) {
    _loadProcess = false;
    _data = Services().cloud().GetString(_key);
    if (success && (!_data || _data->empty())) {
        // No answer yet: the queue stays busy until LoadGameData or FailLoad gives it.
        InitSavedGame();
        return;
    }
    engine::Log::Debugf("Cloud LoadResult: {}", Flag(success));
    AnswerLoad(_key, _data.value().value_or(""), success);
}

// --- saved-games fall-back (read only) ---

void PlatformManager::InitSavedGame() {
    services::SavedGamesStore& saved = Services().savedGames();
    if (saved.isAuthenticated()) {
        OpenSavedGame(_key);
        return;
    }
    saved.Authenticate([](bool success) {
        engine::Log::Debugf("login : {}", Flag(success));
        if (success)
            OpenSavedGame(_key);
        else
            FailLoad();
    });
}

// Reads under the name the store hands back on opening, not the one asked for.
void PlatformManager::OpenSavedGame(const std::string& name) {
    Services().savedGames().Open(name, [](services::SavedGameStatus status, std::string opened) {
        if (status == services::SavedGameStatus::Success)
            LoadGameData(opened);
        else
            FailLoad();
    });
}

void PlatformManager::LoadGameData(const std::string& name) {
    Services().savedGames().Read(name, [](services::SavedGameStatus status, std::string bytes) {
        if (status != services::SavedGameStatus::Success) {
            FailLoad();
            return;
        }
        // Empty saved bytes decode to an empty string and still count as a successful load.
        _data = GetString(bytes);
        AnswerLoad(_key, *_data, true);
    });
}

// The key is sent empty too, so a handler cannot match a failed load by its key.
void PlatformManager::FailLoad() {
    AnswerLoad("", "", false);
}

// Works in two passes, bytes to 16-bit units and then units to code points. Bytes 41 00 give
// U+0041; an odd last byte is paired with a zero high byte.
std::string PlatformManager::GetString(const std::string& bytes) {
    std::u16string units;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        // The unsigned cast keeps bytes from 0x80 up from sign-extending into the high half.
        auto low = static_cast<unsigned char>(bytes[i]);
        auto high = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
        units.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // second unit is consumed as well.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        text += utf8::Encode(c);  // a lone surrogate becomes U+FFFD
    }
    return text;
}

// --- local notifications ---

void PlatformManager::ResetLocalPush() {
    services::LocalNotifications& notifications = Services().notifications();
    notifications.RegisterTypes();
    notifications.CancelAll();
}

// Cancelling first is what keeps repeated calls from piling up notices.
void PlatformManager::SetLocalPush(const std::string& title, const std::string& message) {
    ResetLocalPush();
    const int64_t now = engine::SystemClock::UnixMillis() / 1000;
    const int64_t fireAt = now + kOneDaySeconds;
    engine::Log::Debugf("Push Time : {} -> {}", now, fireAt);
    if (engine::Device::isEditor()) return;
    // CreateNotification adds the current time again, so the delay is measured afresh. With now
    // 1000, fireAt is 87400; if the clock has reached 1001, the delay is 86399.
    const int64_t delay = fireAt - engine::SystemClock::UnixMillis() / 1000;
    CreateNotification(delay, kOneDaySeconds, title, message);
}

void PlatformManager::CreateNotification(int64_t fireAfterSec, int64_t repeatInterval,
                                         const std::string& title, const std::string& msg) {
    services::LocalNotice notice;
    notice.title = title;
    notice.body = msg;
    notice.fireAtUnixSeconds = engine::SystemClock::UnixMillis() / 1000 + fireAfterSec;
    notice.repeatSeconds = repeatInterval;
    notice.largeIcon = "push_large.png";
    Services().notifications().Schedule(std::move(notice));
}
