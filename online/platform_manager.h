#pragma once
// The game's side of the device platform's services: the game-services
// sign-in, a cloud key-value store (the profile's platform copy), the
// saved-games store read when the cloud holds nothing, the daily local
// notification, the share sheet, and the analytics hooks (which do nothing).
//
// Every Save ends in exactly one SaveResult and every Load in exactly one
// LoadResult, failures included, on the main thread on a later frame. A
// caller subscribes before it calls and unsubscribes in its handler.
// Operations run one at a time in the order asked: one asked while another
// is under way (waiting for the sign-in, say) starts after that one's answer.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "online/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

class PlatformManager : public engine::Behaviour {
public:
    // Finds or creates the holder "PlatformManager" kept across scenes; the
    // first call of a client also starts the social-network client.
    static void Initialize();

    // (success): the value read back after the save is non-empty.
    static inline engine::EngineLocal<CallbackList<bool>> SaveResult;
    // (key, data, success).
    static inline engine::EngineLocal<CallbackList<std::string, std::string, bool>> LoadResult;

    // Stores data under key and synchronises, signing in first when needed.
    static void Save(const std::string& key, const std::optional<std::string>& data);
    // Synchronises and reads key, signing in first when needed; when the
    // store holds nothing, reads the saved game of that name instead.
    static void Load(const std::string& key);

    // Registers the notification kinds and cancels every local notification.
    static void ResetLocalPush();
    // Leaves exactly one local notification: one day from now, repeating
    // daily. On the editor it only cancels.
    static void SetLocalPush(const std::string& title, const std::string& message);

    static constexpr int64_t kOneDaySeconds = 86400;

    // Opens the share sheet with the text of "share_msg" and hides the
    // loading overlay. The device gives the game no picture of its screen,
    // so no screenshot is attached.
    static void ShareSnapshot();

    // Analytics hooks: events are named and dropped.
    static void FirstEvent(const std::string&) {}
    static void CustomEvent(const std::string&) {}
    static void InitializeAnalitics() {}

private:
    // The queue of operations: Enqueue starts one at once when none is under
    // way; every answer goes through AnswerSave / AnswerLoad, which start the next.
    static void Enqueue(std::function<void()> start);
    static void RunNext();
    static void StartSave(const std::string& key, const std::optional<std::string>& data);
    static void StartLoad(const std::string& key);
    static void AnswerSave(bool success);
    static void AnswerLoad(const std::string& key, const std::string& data, bool success);

    static bool IsConnectedGameService();
    static void ConnectGameService();
    static void OnGameServiceAuthenticate(bool success, const std::string& error);
    static void OnSaveSyncFinished(bool success);
    static void OnLoadSyncFinished(bool success);
    static void InitSavedGame();
    static void OpenSavedGame(const std::string& name);
    static void LoadGameData(const std::string& name);
    static void FailLoad();
    // Saved-game bytes as UTF-16 little-endian code units, as text.
    static std::string GetString(const std::string& bytes);
    static void CreateNotification(int64_t fireAfterSec, int64_t repeatInterval,
                                   const std::string& title, const std::string& msg);
    // Runs fn on the main thread on a later frame.
    static void Later(std::function<void()> fn);

    static inline engine::EngineLocal<engine::Ref<PlatformManager>> _instance;
    static inline engine::EngineLocal<bool> _saveProcess{false};
    static inline engine::EngineLocal<bool> _loadProcess{false};
    static inline engine::EngineLocal<std::string> _key;
    static inline engine::EngineLocal<std::optional<std::string>> _data;
    static inline engine::EngineLocal<bool> _busy{false};
    static inline engine::EngineLocal<std::deque<std::function<void()>>> _waiting;
};
