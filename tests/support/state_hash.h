#pragma once
// A digest of the match state one game client holds, for determinism
// checks: two runs with the same seed and the same inputs must end with the
// same digest on every client. It reads the current client (its engine's
// scope): the relay room with its players and network objects, the
// characters of the match roster, every unit of the registry (status, HP,
// team, killer, counters, placement, protection, weapon in hand), and the
// counters, clocks and scores of the match managers. Relay user ids are left out: the backend makes
// them up anew on every run.
//
// Extend Collect as the match grows (units, item boxes, zones ...); each
// addition goes through the typed Add calls so the byte stream stays
// canonical.

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/relay/wire.h"

namespace testsupport {

class StateHash {
public:
    // The current client's digest.
    static uint64_t OfCurrentClient();

    StateHash& Add(int64_t v);
    StateHash& Add(float v);
    StateHash& Add(bool v);
    StateHash& Add(std::string_view v);
    StateHash& Add(const glm::vec3& v);
    StateHash& Add(const relay::Value& v);
    // 64-bit FNV-1a of everything added, in order.
    uint64_t Digest();

private:
    void Collect();
    relay::WireWriter bytes_;
};

}  // namespace testsupport
