#pragma once
// The game's side of the backend: the device's login identity and the
// server time. So far the identity kept for the profile and the clock the
// daily reward reads; the logins, the cloud record, statistics, news and
// friends join it with the online services.
//
// One holder object "BackendManager" kept across scenes; the state is
// class-wide.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

class BackendManager : public engine::Behaviour {
public:
    // Finds the existing holder or creates one; only a created holder stamps
    // this run's session. Later calls do nothing.
    static void Initialize();

    // The custom login id of this device: the account's login secret. The
    // profile sets it on a reset and on a load and writes it on a save; it
    // is never logged.
    static inline engine::EngineLocal<std::string> _uniqueID;
    static const std::string& GetUniqueID() { return _uniqueID; }

    // The account's user name; none before a login and for a guest account.
    static const std::optional<std::string>& GetUsername() { return _username; }

    // The server time in whole seconds since 0001-01-01 (UTC), as last
    // received; until one arrives, the device clock when the manager was
    // first used. With addDeviceTime it is advanced by the device time that
    // has passed since it arrived.
    static int64_t GetNetworkTime(bool addDeviceTime);

    // This run's session stamp: device clock seconds when the holder was made.
    static int64_t GetSession() { return _session; }

private:
    // Device clock in 100-nanosecond ticks since 0001-01-01 (UTC).
    static int64_t DeviceTicks();
    static void EnsureTimeReference();

    static inline engine::EngineLocal<engine::Ref<BackendManager>> _instance;
    static inline engine::EngineLocal<int64_t> _session{0};
    static inline engine::EngineLocal<std::optional<std::string>> _username;
    // Ticks of the latest server time, and the device ticks when it arrived.
    static inline engine::EngineLocal<bool> _hasTimeReference{false};
    static inline engine::EngineLocal<int64_t> _networkTime{0};
    static inline engine::EngineLocal<int64_t> _networkLoadTime{0};
};
