/*
 * Imitates a phone platform's services with JSON files in one folder. Asynchronous requests do
 * their file work and read the fault switches at the time of the call, then post just the answer
 * to the main-thread queue, so a callback does not run inside the call that asked for it. The
 * stores find their folder and faults through PlatformServices::Get(), so they act on the current
 * engine's instance. Map files are read whole, changed in memory and written back whole.
 */
#include "platform/services/platform_services.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/stored_form.h"
#include "platform/core/time.h"

namespace services {
namespace {

struct ServicesSlot {
    std::unique_ptr<PlatformServices> services;
};

// One set of services per engine (per game client).
std::unique_ptr<PlatformServices>& Slot() {
    return engine::Engine::Current().State<ServicesSlot>().services;
}

// Runs fn on the main thread on a later frame.
void Later(std::function<void()> fn) {
    engine::Engine::Current().mainThreadQueue().Post(std::move(fn));
}

// The string map kept in a JSON file. Missing file: empty map. A file that
// cannot be read or parsed gives no map, so nobody overwrites it blindly.
std::optional<std::map<std::string, std::string>> ReadMap(const std::filesystem::path& file) {
    engine::files::ReadResult r = engine::files::ReadFile(file);
    if (r.status == engine::files::ReadStatus::Missing) return std::map<std::string, std::string>{};
    if (!r.ok()) {
        engine::Log::Errorf("cannot read {}: {}", file.string(), r.error);
        return std::nullopt;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(r.content);
        std::map<std::string, std::string> out;
        // at() and get<std::string>() throw on a missing "values" or a value that is not text, so
        // one bad entry rejects the whole file rather than giving a partial map that a later write
        // would make permanent.
        for (auto& [k, v] : j.at("values").items()) out[k] = v.get<std::string>();
        return out;
    } catch (const std::exception& e) {
        engine::Log::Errorf("damaged {}: {}", file.string(), e.what());
        return std::nullopt;
    }
}

// Saves the map in the shape ReadMap expects: a map with a = 1 becomes {"values":{"a":"1"}}.
bool WriteMap(const std::filesystem::path& file, const std::map<std::string, std::string>& values) {
    std::error_code ec;
    // An error here is not reported; the result of the write below decides what the caller sees.
    std::filesystem::create_directories(file.parent_path(), ec);
    nlohmann::json j;
    j["values"] = values;
    std::string error;
    if (!engine::files::WriteFileAtomic(file, j.dump(), &error)) {
        engine::Log::Errorf("cannot write {}: {}", file.string(), error);
        return false;
    }
    return true;
}

}  // namespace

PlatformServices& PlatformServices::Get() {
    // If UseFolder has filled the slot already, the default folder is not used at all.
    if (!Slot())
        Slot().reset(new PlatformServices(engine::Device::dataFolder() / "platform-services"));
    return *Slot();
}

// Replaces the whole instance: sign-in states, faults, shared items and cloud changes not yet
// synchronised are dropped, and references taken earlier from Get() dangle. Call Get() again
// afterwards.
void PlatformServices::UseFolder(const std::filesystem::path& folder) {
    Slot().reset(new PlatformServices(folder));
}

PlatformServices::PlatformServices(std::filesystem::path folder) : folder_(std::move(folder)) {
    // Scheduled notices survive restarts, as on a phone.
    if (auto stored = engine::files::ReadFile(notificationsFile()); stored.ok()) {
        // A missing required field throws and ends the loading, but notices read before it stay in
        // the list. Only large_icon may be absent. Notices whose time has passed are loaded too.
        try {
            const nlohmann::json doc = nlohmann::json::parse(stored.content);
            for (auto& n : doc.at("notices"))
                notifications_.scheduled_.push_back({n.at("title"), n.at("body"), n.at("fire_at"),
                                                     n.at("repeat"), n.value("large_icon", "")});
        } catch (const std::exception& e) {
            engine::Log::Errorf("damaged {}: {}", notificationsFile().string(), e.what());
        }
    }
}

bool GameServicesAccount::hasLocalUser() const {
    return !PlatformServices::Get().faults().noLocalUser;
}

// The fault is read now, so switching it before the answer arrives changes nothing. The flag is
// set just before done runs, so done already sees the new state; a refusal also clears an earlier
// sign-in.
void GameServicesAccount::Authenticate(std::function<void(bool, std::string)> done) {
    bool fails = PlatformServices::Get().faults().signInFails;
    Later([this, fails, done = std::move(done)] {
        authenticated_ = !fails;
        done(!fails, fails ? "sign-in refused" : "");
    });
}

// local_ answers GetString at once, while dirty_ records what the next Synchronize has to push.
// Setting a key twice before that pushes only the last value.
void CloudKeyValueStore::SetString(const std::string& key, std::string value) {
    local_[key] = value;
    dirty_[key] = std::move(value);
}

std::optional<std::string> CloudKeyValueStore::GetString(const std::string& key) const {
    auto it = local_.find(key);
    if (it == local_.end()) return std::nullopt;
    return it->second;
}

// Merges key by key: unsent local changes win, and the cloud decides everything else. With a=1,
// b=2 in the cloud and b=3 set locally, both sides end with a=1, b=3.
void CloudKeyValueStore::Synchronize(std::function<void(bool)> done) {
    PlatformServices& ps = PlatformServices::Get();
    bool ok = false;
    if (!ps.faults().syncFails) {
        // An unreadable cloud file leaves ok false and is not overwritten. A missing one counts as
        // an empty cloud.
        if (auto remote = ReadMap(ps.cloudFile())) {
            for (auto& [k, v] : dirty_) (*remote)[k] = v;
            // With nothing to push the file is left alone, and reading it is enough for success.
            ok = dirty_.empty() || WriteMap(ps.cloudFile(), *remote);
            // dirty_ is cleared only once the write has succeeded; otherwise the changes wait
            // there for the next attempt.
            if (ok) {
                dirty_.clear();
                local_ = std::move(*remote);
            }
        }
    }
    Later([ok, done = std::move(done)] { done(ok); });
}

void SavedGamesStore::Authenticate(std::function<void(bool)> done) {
    bool fails = PlatformServices::Get().faults().savedGamesSignInFails;
    Later([this, fails, done = std::move(done)] {
        authenticated_ = !fails;
        done(!fails);
    });
}

// Does not look the name up: a game that was never written still opens, and Read then gives empty
// bytes.
void SavedGamesStore::Open(const std::string& name,
                           std::function<void(SavedGameStatus, std::string)> done) {
    bool ok = authenticated_ && !PlatformServices::Get().faults().savedGameOpenFails;
    Later([ok, name, done = std::move(done)] {
        done(ok ? SavedGameStatus::Success : SavedGameStatus::Failed, name);
    });
}

void SavedGamesStore::Read(const std::string& name,
                           std::function<void(SavedGameStatus, std::string)> done) {
    PlatformServices& ps = PlatformServices::Get();
    // Stays empty on failure. An unknown name sets it to an empty string instead, which is
    // reported as Success.
    std::optional<std::string> bytes;
    if (authenticated_ && !ps.faults().savedGameReadFails) {
        if (auto all = ReadMap(ps.savedGamesFile())) {
            auto it = all->find(name);
            bytes =
                it == all->end() ? std::string() : engine::Base64Decode(it->second).value_or("");
        }
    }
    // The bytes were fetched during the call, so a Write made before the answer arrives does not
    // show in it.
    Later([bytes = std::move(bytes), done = std::move(done)] {
        done(bytes ? SavedGameStatus::Success : SavedGameStatus::Failed, bytes.value_or(""));
    });
}

// Works without sign-in and replaces any earlier bytes under the name. Base64 is needed because
// JSON strings must be valid UTF-8, which arbitrary bytes are not.
bool SavedGamesStore::Write(const std::string& name, std::string_view bytes) {
    PlatformServices& ps = PlatformServices::Get();
    auto all = ReadMap(ps.savedGamesFile());
    // Going on with an empty map here would wipe the other saved games in the file.
    if (!all) return false;
    (*all)[name] = engine::Base64Encode(bytes);
    return WriteMap(ps.savedGamesFile(), *all);
}

// The empty list is written out as well, or the cancelled notices would come back with the next
// start.
void LocalNotifications::CancelAll() {
    scheduled_.clear();
    nlohmann::json j;
    j["notices"] = nlohmann::json::array();
    engine::files::WriteFileAtomic(PlatformServices::Get().notificationsFile(), j.dump());
}

// Appends without looking for duplicates, then rewrites the full list.
void LocalNotifications::Schedule(LocalNotice notice) {
    engine::Log::Debugf("notification scheduled in {} s",
                        notice.fireAtUnixSeconds - engine::SystemClock::UnixMillis() / 1000);
    scheduled_.push_back(std::move(notice));
    nlohmann::json list = nlohmann::json::array();
    // These keys must match the ones the PlatformServices constructor reads.
    for (auto& n : scheduled_)
        list.push_back({{"title", n.title},
                        {"body", n.body},
                        {"fire_at", n.fireAtUnixSeconds},
                        {"repeat", n.repeatSeconds},
                        {"large_icon", n.largeIcon}});
    PlatformServices& ps = PlatformServices::Get();
    std::error_code ec;
    std::filesystem::create_directories(ps.folder(), ec);
    nlohmann::json j;
    j["notices"] = list;
    engine::files::WriteFileAtomic(ps.notificationsFile(), j.dump());
}

void ShareSheet::Share(std::string text, std::filesystem::path screenshot) {
    engine::Log::Debugf("share sheet opened ({} characters, screenshot {})", text.size(),
                        screenshot.string());
    shared_.push_back({std::move(text), std::move(screenshot)});
}

}  // namespace services
