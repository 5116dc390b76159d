/*
 * Builds test values of an exact encoded size by subtracting the fixed overhead of counts, tags
 * and length prefixes and filling the rest with string characters.
 */
#include "tests/platform/relay/sized_values.h"

#include <algorithm>

namespace relaytest {

using namespace relay;

std::string Padded(const std::string& head, size_t i, size_t n, char fill) {
    std::string s = head + std::to_string(i);
    s.resize(n, fill);
    return s;
}

std::string Key(size_t i) {
    return Padded("k", i, wire_limit::kKey);
}

Properties TableOf(size_t bytes, const std::string& key) {
    // TableOf(500) with key "k": 500 - 2 (count) - 3 (key) - 3 (tag, length) leaves 492
    // characters.
    return {{key, Value(std::string(bytes - 2 - EncodedStringSize(key) - 3, 'v'))}};
}

std::vector<Properties> FillTo(size_t target, size_t maxKeys, size_t deltaBytes) {
    std::vector<Properties> out;
    const size_t entry = EncodedStringSize(Key(0)) + 1 + 2;  // key, string tag, length
    size_t total = 2;
    for (size_t i = 0; i < maxKeys && total + entry <= target; ++i) {
        size_t rest = target - total - entry;  // the body if this key took all that is left
        // Unsigned arithmetic: deltaBytes must be at least 2 + entry, or this wraps. If an entry
        // took 69 bytes and 10 would be left over, the next step shortens the body by 59.
        size_t len = std::min(rest, deltaBytes - 2 - entry);
        // Leave nothing, or enough for one more key.
        if (len < rest && rest - len < entry) len -= entry - (rest - len);
        out.push_back({{Key(i), Value(std::string(len, 'v'))}});
        total += entry + len;
    }
    return out;
}

Properties Merged(const std::vector<Properties>& deltas) {
    Properties p;
    for (const auto& d : deltas) MergeProperties(p, d);
    return p;
}

ObjectSpawn SpawnOf(int32_t viewId, size_t bytes) {
    ObjectSpawn s{viewId, "P", {}, {1, 0, 0, 0}, 0, {}, true};
    // Measured with empty data, so the count is already included.
    size_t base = EncodedSize(s);
    s.data = {Value(std::string(bytes - base - 3, 'd'))};
    return s;
}

ValueArray PayloadOf(size_t bytes) {
    return {Value(std::string(bytes - 5, 's'))};
}

}  // namespace relaytest
