#pragma once
// Stand-ins for the device platform's services, kept in files under one
// folder (by default <data folder>/platform-services), so a desktop run
// behaves like a phone with a game-services account:
//
//   GameServicesAccount  sign-in of the local game-services user
//   CloudKeyValueStore   text values by key, synchronised with the "cloud"
//   SavedGamesStore      named saved games (bytes), with their own sign-in
//   LocalNotifications   scheduled notices, kept across runs
//   ShareSheet           records what would have been shared
//
// Every asynchronous answer (sign-in, synchronisation, saved-game open and
// read) arrives once, on the main thread, on a later frame, through the
// engine's main-thread queue. Tests switch failures on through Faults.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Failures a test (or a curious operator) can switch on.
struct Faults {
    bool noLocalUser = false;  // the platform has no game-services user object
    bool signInFails = false;  // the game-services sign-in is refused
    bool syncFails = false;    // cloud synchronisation reports failure
    bool savedGamesSignInFails = false;
    bool savedGameOpenFails = false;
    bool savedGameReadFails = false;
};

class GameServicesAccount {
public:
    bool hasLocalUser() const;
    bool isAuthenticated() const { return authenticated_; }
    const std::string& userName() const { return userName_; }
    // done(success, error) on a later frame.
    void Authenticate(std::function<void(bool, std::string)> done);
    void SignOut() { authenticated_ = false; }

private:
    friend class PlatformServices;
    bool authenticated_ = false;
    std::string userName_ = "local-player";
};

class CloudKeyValueStore {
public:
    // The device's view; changes reach the cloud on Synchronize.
    void SetString(const std::string& key, std::string value);
    // Null when the key holds nothing.
    std::optional<std::string> GetString(const std::string& key) const;
    // Pushes local changes to the cloud file, then reads the cloud back;
    // done(success) on a later frame. On failure the local view is kept.
    void Synchronize(std::function<void(bool)> done);

private:
    friend class PlatformServices;
    std::map<std::string, std::string> local_;
    std::map<std::string, std::string> dirty_;
};

enum class SavedGameStatus { Success, Failed };

class SavedGamesStore {
public:
    bool isAuthenticated() const { return authenticated_; }
    void Authenticate(std::function<void(bool)> done);
    // done(status, name) once the named game is opened (it may be empty).
    void Open(const std::string& name, std::function<void(SavedGameStatus, std::string)> done);
    void Read(const std::string& name,
              std::function<void(SavedGameStatus, std::string bytes)> done);
    // Stores bytes under a name. The game never writes saved games; tests
    // and tools do.
    bool Write(const std::string& name, std::string_view bytes);

private:
    friend class PlatformServices;
    bool authenticated_ = false;
};

struct LocalNotice {
    std::string title;
    std::string body;
    int64_t fireAtUnixSeconds = 0;
    int64_t repeatSeconds = 0;  // 0: once
    std::string largeIcon;
};

class LocalNotifications {
public:
    void RegisterTypes() { registered_ = true; }
    bool typesRegistered() const { return registered_; }
    void CancelAll();
    void Schedule(LocalNotice notice);
    const std::vector<LocalNotice>& scheduled() const { return scheduled_; }

private:
    friend class PlatformServices;
    bool registered_ = false;
    std::vector<LocalNotice> scheduled_;
};

struct SharedItem {
    std::string text;
    std::filesystem::path screenshot;
};

class ShareSheet {
public:
    void Share(std::string text, std::filesystem::path screenshot);
    const std::vector<SharedItem>& shared() const { return shared_; }

private:
    std::vector<SharedItem> shared_;
};

class PlatformServices {
public:
    // The current engine's services; made on first use under the device's
    // data folder, and gone with the engine.
    static PlatformServices& Get();
    // Points the stand-ins at another folder (tests, a second device).
    static void UseFolder(const std::filesystem::path& folder);

    GameServicesAccount& account() { return account_; }
    CloudKeyValueStore& cloud() { return cloud_; }
    SavedGamesStore& savedGames() { return savedGames_; }
    LocalNotifications& notifications() { return notifications_; }
    ShareSheet& share() { return share_; }
    Faults& faults() { return faults_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Files the stand-ins keep.
    std::filesystem::path cloudFile() const { return folder_ / "cloud-kv.json"; }
    std::filesystem::path savedGamesFile() const { return folder_ / "saved-games.json"; }
    std::filesystem::path notificationsFile() const { return folder_ / "notifications.json"; }

private:
    explicit PlatformServices(std::filesystem::path folder);
    friend class CloudKeyValueStore;
    friend class SavedGamesStore;
    friend class LocalNotifications;

    std::filesystem::path folder_;
    Faults faults_;
    GameServicesAccount account_;
    CloudKeyValueStore cloud_;
    SavedGamesStore savedGames_;
    LocalNotifications notifications_;
    ShareSheet share_;
};

}  // namespace services
