#include "platform/relay/enet_support.h"

#include <mutex>

namespace relay::enet {

bool EnsureInitialized() {
    static std::once_flag once;
    static bool ok = false;
    // Never deinitialized: servers and clients may live until the process exits.
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

}  // namespace relay::enet
