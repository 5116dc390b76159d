#pragma once
// A map that enumerates its keys in the order they were first inserted, with
// hash lookups. Storing under a key already present replaces the value in
// place, so the key keeps its place. Values never move once stored (until
// Clear), so pointers to them stay valid while the map grows.
//
// The index is one open-addressed array of positions into the entries, so a
// small map (a bot's ability levels, built per record at start-up) costs two
// or three allocations rather than one per key.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ordered_map_detail {

// Lets a string-keyed map be searched with a string_view or a literal.
struct StringHash {
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <typename K>
struct HashFor {
    using type = std::hash<K>;
    using Probe = const K&;  // other key types are converted to K first
};
template <>
struct HashFor<std::string> {
    using type = StringHash;
    using Probe = std::string_view;
};

}  // namespace ordered_map_detail

template <typename K, typename V>
class OrderedMap {
    using Hash = typename ordered_map_detail::HashFor<K>::type;
    using Probe = typename ordered_map_detail::HashFor<K>::Probe;

public:
    struct Entry {
        K key;
        V value;
    };
    using const_iterator = typename std::deque<Entry>::const_iterator;

    // Stores v under k; a present key keeps its place and gets the new value.
    V& InsertOrAssign(const K& k, V v) {
        size_t slot = SlotFor(k);
        if (slots_[slot] != kEmpty) {
            V& stored = entries_[slots_[slot]].value;
            stored = std::move(v);
            return stored;
        }
        return Append(slot, k, std::move(v)).value;
    }

    // Stores v under k only when k is absent; true when it was stored.
    bool TryInsert(const K& k, V v) {
        size_t slot = SlotFor(k);
        if (slots_[slot] != kEmpty) return false;
        Append(slot, k, std::move(v));
        return true;
    }

    template <typename Q>
    const V* Find(const Q& k) const {
        uint32_t at = PositionOf(k);
        return at == kEmpty ? nullptr : &entries_[at].value;
    }
    template <typename Q>
    V* Find(const Q& k) {
        uint32_t at = PositionOf(k);
        return at == kEmpty ? nullptr : &entries_[at].value;
    }
    template <typename Q>
    bool Contains(const Q& k) const {
        return PositionOf(k) != kEmpty;
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        slots_.clear();
    }

    // Entries in the order of first insertion.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entry& at(size_t position) const { return entries_.at(position); }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static constexpr size_t kFirstSlots = 8;

    // Spreads the hash over the bits the mask keeps (std::hash of an integer
    // is the integer itself).
    static size_t Spread(size_t h) { return (h * 0x9E3779B97F4A7C15ull) >> 32; }

    // The slot holding k, or the empty slot where it would go.
    size_t FindSlot(Probe k) const {
        const size_t mask = slots_.size() - 1;
        for (size_t slot = Spread(Hash{}(k)) & mask;; slot = (slot + 1) & mask) {
            uint32_t at = slots_[slot];
            if (at == kEmpty || entries_[at].key == k) return slot;
        }
    }

    template <typename Q>
    uint32_t PositionOf(const Q& k) const {
        if (slots_.empty()) return kEmpty;
        return slots_[FindSlot(k)];
    }

    // Like FindSlot, but first makes room for one more key.
    size_t SlotFor(const K& k) {
        // At most half full, so probe runs stay short.
        if (2 * (entries_.size() + 1) > slots_.size()) Rehash();
        return FindSlot(k);
    }

    void Rehash() {
        size_t count = slots_.empty() ? kFirstSlots : 2 * slots_.size();
        slots_.assign(count, kEmpty);
        for (size_t at = 0; at < entries_.size(); ++at)
            slots_[FindSlot(entries_[at].key)] = static_cast<uint32_t>(at);
    }

    Entry& Append(size_t slot, const K& k, V v) {
        slots_[slot] = static_cast<uint32_t>(entries_.size());
        entries_.push_back(Entry{k, std::move(v)});
        return entries_.back();
    }

    std::deque<Entry> entries_;
    std::vector<uint32_t> slots_;  // positions in entries_, kEmpty where free
};
