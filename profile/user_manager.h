#pragma once
// The player's profile for the whole run: the two currencies, league points
// per main mode, play and kill statistics with their bests, kills per weapon
// class, the daily reward and advertisement state, a few flags, the
// nickname, a remembered room name and the save count.
//
// The profile lives in one file, "save_v1.dat": one line in the stored form
// holding an XML document with this record and the sections of the other
// profile managers (emoticons, abilities, skins, weapons, achievement),
// which UserManager resets, saves and loads together. The same line is what
// the platform cloud copy and the backend's cloud record carry.
//
// The file is replaced atomically, and before that the previous good file
// is copied to "save_v1.dat.bak" (bytes of its own, so one damage never
// reaches both). A file that cannot be decoded or parsed is never loaded in
// part nor overwritten unseen: it is moved aside as "save_v1.dat.corrupt"
// and the backup is loaded (and put back) instead; a missing file is
// restored from the backup the same way. A file that cannot be read at all
// is not damaged but unknown: every file stays as it is and nothing is
// saved until a load reads them (FileReadFailure).
//
// State is class-wide; one holder object "UserManager" lives across scenes
// and runs the cloud sequences. Nothing here saves except Save() and
// SetRoomName.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include "platform/core/engine_local.h"
#include "profile/saturating.h"

#include "foundation/data/ordered_map.h"
#include "foundation/types/game_enums.h"
#include "online/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace engine {
class Sprite;
}
namespace pugi {
class xml_node;
}

class UserManager : public engine::Behaviour {
public:
    static constexpr const char* DEFAULT_NICKNAME = "PLAYER";
    // The platform cloud key of the profile copy.
    static constexpr const char* KEY = "com.quorvane.ashfallow.key";
    static constexpr const char* SAVE_FILE = "save_v1.dat";
    static constexpr int64_t ONE_DAY_TO_SECOND = 86400;
    // Seconds from one daily reward until the next is due (23 hours).
    static constexpr int64_t kDailyRewardGap = 82800;

    // --- lifecycle and storage ---
    // First call only: finds or creates the holder; with load, loads the
    // profile and starts a new one when there is no file, and tells the
    // player ("profile_read_failure") when the files could not be read; then
    // ResetPush.
    static void Initialize(bool load);
    // New-player defaults for the profile and every profile manager, with a
    // fresh backend login id (128 random bits as 32 lowercase hex digits).
    static void Clear();
    // Raises the save count by one and writes the whole profile; true once
    // it is on disk. False, writing nothing, while FileReadFailure is set or
    // when the current file could not be kept as the backup.
    static bool Save();
    // Resets, then reads "save_v1.dat" into every profile manager. False
    // only when neither the file nor a good backup exists (the new profile
    // stays). A damaged file is kept aside and the backup loaded and put
    // back, as is the backup when the file is missing; without a good
    // backup the new profile stays and the result is still true. When the
    // file, or the backup it needs, cannot be read, the new profile stays,
    // no file is touched, FileReadFailure says why and the result is true.
    // The login id is replaced only by a "uid" from the file that can log
    // in (IsUsableLoginId); an empty or malformed one leaves it.
    static bool Load();
    // Why the profile's files could not be read by the last Load; empty when
    // they were. While set, nothing writes to them.
    static const std::string& FileReadFailure() { return _fileReadFailure; }
    // Schedules the daily notification when the push option is on, else
    // cancels every local notification.
    static void ResetPush();

    // --- profile copies ---
    // Writes an already stored line unchanged as the file (keeping the
    // previous good file as the backup); nothing for none or empty text, or
    // while FileReadFailure is set. The profile in memory changes only with
    // the next Load. True only when the line was written.
    static bool SaveToFile(const std::optional<std::string>& data);
    // The file's line exactly as stored; none when there is no file.
    static std::optional<std::string> LoadFromFile();
    // Copies the stored line to the platform cloud, with the loading overlay
    // and a result popup. Only a line that loads is sent; any other is a
    // failure and leaves the cloud copy as it was.
    static void SaveToCloud();
    // Restores the platform cloud copy into the file, with the overlay and a
    // result popup whose closing tells OnLoadFinish whether a copy was
    // written. A copy under another key, or one that does not decode and
    // parse as a profile, is a failure and writes nothing.
    static void LoadFromCloud();
    // Whether the line is a profile this game can load (decodes and parses).
    static bool IsLoadableLine(std::string_view storedLine, std::string* why = nullptr);
    // Told once when a platform cloud restore ended and its popup closed.
    static inline engine::EngineLocal<CallbackList<bool>> OnLoadFinish;

    // --- currencies (none of these saves) ---
    static int64_t GetFood() { return _food; }
    static void AddFood(int64_t v) { _food = saturating::Add(*_food, v); }
    // Pays when the balance covers it; false, changing nothing, otherwise
    // and for a negative amount.
    static bool UseFood(int64_t v);
    static void SetFood(int v) { _food = v; }
    static int64_t GetZombieFood() { return _zombieFood; }
    static void AddZombieFood(int64_t v) { _zombieFood = saturating::Add(*_zombieFood, v); }
    static bool UseZombieFood(int64_t v);
    static void SetZombieFood(int v) { _zombieFood = v; }

    // --- league points and level ---
    static int GetExp(MAIN_MODE mode);
    // A result below 0 becomes 0.
    static void AddExp(MAIN_MODE mode, int gap);
    // (points - 1000) / 100 + 1, from 1 to 20.
    static int GetLevel(MAIN_MODE mode);
    // Progress within the level: 0 below -99, 1 from 2000 on, else
    // ((points - 1000) remainder 100) / 100, negative below 1000 points.
    static float GetExpRate(MAIN_MODE mode);
    // League points after a match scored `point` (match score + 1000): SOLO
    // truncate(0.05 point + 0.95 current) + 1, the others point + current - 1000.
    static int CalcExp(MAIN_MODE mode, int point);
    static engine::Sprite* GetLevelIcon(MAIN_MODE mode);

    // --- advertisement progression ---
    static int GetADLevel() { return _adLevel; }
    static void SetADLevel(int level) { _adLevel = level; }
    static int GetADExp() { return _adExp; }
    static void SetADExp(int exp) { _adExp = exp; }
    // reward × level plus the AD_BONUS percentage of it, truncated.
    static int GetADReward(int reward);

    // --- statistics; each adder receives one match's value, and every sum
    // stops at its type's limits ---
    static void AddPlayCount() { _playCount = saturating::Add(*_playCount, 1); }
    static void RemovePlayCount() { _playCount = saturating::Sub(*_playCount, 1); }
    static int GetPlayCount() { return _playCount; }
    static void AddZombiePlayCount() { _zombiePlayCount = saturating::Add(*_zombiePlayCount, 1); }
    static void RemoveZombiePlayCount() {
        _zombiePlayCount = saturating::Sub(*_zombiePlayCount, 1);
    }
    static int GetZombiePlayCount() { return _zombiePlayCount; }
    static void AddKillCount(int kill);
    // True when the value became the new best.
    static bool AddZombieKillCount(int kill);
    static bool AddPlayTime(float time);
    static void AddWeaponKillCount(WEAPON_DETAIL weapon, int kill);
    static bool SetStageScore(int score);
    static bool SetTeamStageScore(int score);
    static bool SetZombieModeStageScore(int score);
    static bool AddZombieModeKillCount(int kill);
    static bool AddZombieModeTamingCount(int count);
    static bool AddZombieModePlayTime(float time);
    // Kills per play; 0 without plays.
    static float GetKillDeathRate();
    // Total play time truncated to whole seconds.
    static int64_t GetPlayTime();
    static int GetKillCount() { return _killCount; }
    static int GetBestKillCount() { return _bestKillCount; }
    static int GetZombieKillCount() { return _zombieKillCount; }
    static float GetBestPlayTime() { return _bestPlayTime; }
    static int GetBestZombieKill() { return _bestZombieKill; }
    static int GetStageScore() { return _bestStageScore; }
    static int GetTeamStageScore() { return _bestTeamStageScore; }
    static float GetZombieModeStageScore() { return _zombieModeBestStageScore; }
    static int GetZombieModeBestKillCount() { return _zombieModeBestKillCount; }
    static int GetZombieModeKillCount() { return _zombieModeKillCount; }
    static int GetZombieModeTamingCount() { return _zombieModeTamingCount; }
    static int GetZombieModeBestTamingCount() { return _zombieModeBesTamingCount; }
    static float GetZombieModePlayTime() { return _zombieModePlayTime; }
    static float GetZombieModeBestPlayTime() { return _zombieModeBestPlayTime; }
    // 0 for a class never counted.
    static int GetWeaponKillCount(WEAPON_DETAIL weapon);
    static int GetBestWeaponKillCount(WEAPON_DETAIL weapon);

    // --- identity, room and daily reward ---
    static void SetNickname(const std::string& nickname) { _nickname = nickname; }
    static const std::string& GetNickname() { return _nickname; }
    // Remembers the name and saves.
    static void SetRoomName(const std::string& roomname);
    static const std::string& GetRoomName() { return _roomName; }
    // Seconds until the daily reward is due: reward time + 23 h - server time.
    static int64_t GetTodayGapTime(bool addDeviceTime);
    // True while today's reward is taken; otherwise claims it (reward time
    // := server time, one more connect) and returns false.
    static bool IsTodayPlay();
    static int GetConnectCount() { return _connectCount; }
    static int64_t GetRewardTime() { return _rewardTime; }

    // Fields other parts read and write directly.
    static inline engine::EngineLocal<bool> _tutorialFinish{false};
    static inline engine::EngineLocal<bool> _firstRun{false};
    static inline engine::EngineLocal<bool> _reviewFinish{false};
    static inline engine::EngineLocal<bool> _removeAD{false};
    static inline engine::EngineLocal<bool> _seasonEvent{false};
    // Device-clock seconds of the last rewarded video, by AD_TYPE (COIN,
    // ZOMBIE_FOOD, ZOMBIE_HP).
    static inline engine::EngineLocal<std::array<int64_t, 3>> _adTime;
    // The profile's version: raised by every Save.
    static inline engine::EngineLocal<int> _saveCount{0};

private:
    friend class ProfileFields;
    static std::string BuildProfileText();
    static bool StoreProfileText(const std::string& text);
    static bool HoldFiles(std::string_view file, const std::string& why);
    static void ApplyProfile(pugi::xml_node save);
    static engine::Sequence CloudSave();
    static engine::Sequence CloudLoad();
    static void CloudSaveResult(bool success);
    static void CloudLoadResult(const std::string& key, const std::string& data, bool success);
    static void LoadSuccessPopupCallback(int id, const std::string& buttonName);
    static void LoadFailurePopupCallback(int id, const std::string& buttonName);

    static inline engine::EngineLocal<engine::Ref<UserManager>> _instance;
    static inline engine::EngineLocal<int64_t> _food{0};
    static inline engine::EngineLocal<int> _playCount{0};
    static inline engine::EngineLocal<int> _adLevel{0};
    static inline engine::EngineLocal<int> _adExp{0};
    static inline engine::EngineLocal<std::string> _nickname;
    static inline engine::EngineLocal<int> _killCount{0};
    static inline engine::EngineLocal<float> _playTime{0};
    static inline engine::EngineLocal<int> _zombieKillCount{0};
    static inline engine::EngineLocal<int> _bestKillCount{0};
    static inline engine::EngineLocal<std::array<int, 3>> _exp;
    static inline engine::EngineLocal<float> _bestPlayTime{0};
    static inline engine::EngineLocal<int> _bestZombieKill{0};
    static inline engine::EngineLocal<int> _bestStageScore{0};
    static inline engine::EngineLocal<int> _bestTeamStageScore{0};
    static inline engine::EngineLocal<OrderedMap<WEAPON_DETAIL, int>> _weaponKillCount;
    static inline engine::EngineLocal<OrderedMap<WEAPON_DETAIL, int>> _bestWeaponKillCount;
    static inline engine::EngineLocal<int64_t> _rewardTime{0};
    static inline engine::EngineLocal<int> _connectCount{0};
    static inline engine::EngineLocal<int64_t> _zombieFood{0};
    static inline engine::EngineLocal<int> _zombiePlayCount{0};
    static inline engine::EngineLocal<int> _zombieModeKillCount{0};
    static inline engine::EngineLocal<int> _zombieModeBestKillCount{0};
    static inline engine::EngineLocal<int> _zombieModeTamingCount{0};
    static inline engine::EngineLocal<int> _zombieModeBesTamingCount{0};
    static inline engine::EngineLocal<float> _zombieModePlayTime{0};
    static inline engine::EngineLocal<float> _zombieModeBestPlayTime{0};
    static inline engine::EngineLocal<float> _zombieModeBestStageScore{0};
    static inline engine::EngineLocal<std::string> _roomName;
    static inline engine::EngineLocal<std::string> _fileReadFailure;
    static inline engine::EngineLocal<CallbackList<bool>::Token> _cloudSaveToken{0};
    static inline engine::EngineLocal<CallbackList<std::string, std::string, bool>::Token>
        _cloudLoadToken{0};
};
