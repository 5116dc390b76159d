#include "online/backend_manager.h"

#include "foundation/util/util.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
}

void BackendManager::Initialize() {
    if (_instance) return;
    EnsureTimeReference();
    if (BackendManager* existing = engine::FindObjectOfType<BackendManager>()) {
        _instance = existing;
        return;
    }
    engine::GameObject* holder = engine::GameObject::Create("BackendManager");
    engine::DontDestroyOnLoad(holder);
    _instance = holder->AddComponent<BackendManager>();
    _session = Util::GetSystemTime();
}

int64_t BackendManager::DeviceTicks() {
    return engine::kTicksAtUnixEpoch + engine::SystemClock::UnixMillis() * 10'000;
}

void BackendManager::EnsureTimeReference() {
    if (_hasTimeReference) return;
    _hasTimeReference = true;
    _networkTime = DeviceTicks();
    _networkLoadTime = _networkTime;
}

int64_t BackendManager::GetNetworkTime(bool addDeviceTime) {
    EnsureTimeReference();
    if (!addDeviceTime) return _networkTime / kTicksPerSecond;
    return (_networkTime + DeviceTicks() - _networkLoadTime) / kTicksPerSecond;
}
