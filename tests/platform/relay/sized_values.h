#pragma once
// Tables, objects and payloads of an exact encoded size, for tests that take
// the relay to its byte limits.

#include "platform/relay/messages.h"

#include <string>
#include <vector>

namespace relaytest {

// Text of exactly n characters: head, then i, then fill.
std::string Padded(const std::string& head, size_t i, size_t n, char fill = '_');
// A distinct key of the longest length the wire allows.
std::string Key(size_t i);

// A one-key table that encodes to exactly `bytes` (at least 8).
relay::Properties TableOf(size_t bytes, const std::string& key = "k");
// One-key deltas that merge into a table of exactly `target` bytes (as near
// as maxKeys allow), each delta's table at most deltaBytes.
std::vector<relay::Properties> FillTo(size_t target, size_t maxKeys, size_t deltaBytes);
relay::Properties Merged(const std::vector<relay::Properties>& deltas);

// A room object whose spawn encodes to exactly `bytes`.
relay::ObjectSpawn SpawnOf(int32_t viewId, size_t bytes);
// A payload that encodes to exactly `bytes` (at least 5).
relay::ValueArray PayloadOf(size_t bytes);

}  // namespace relaytest
