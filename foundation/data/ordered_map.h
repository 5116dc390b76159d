#pragma once
// A map that enumerates its keys in the order they were first inserted, with
// hash lookups. Storing under a key already present replaces the value in
// place, so the key keeps its place. Values never move once stored (until
// Clear), so pointers to them stay valid while the map grows.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace ordered_map_detail {

// Lets a string-keyed map be searched with a string_view or a literal.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <typename K>
struct HashFor {
    using type = std::hash<K>;
};
template <>
struct HashFor<std::string> {
    using type = StringHash;
};

}  // namespace ordered_map_detail

template <typename K, typename V>
class OrderedMap {
public:
    struct Entry {
        K key;
        V value;
    };
    using const_iterator = typename std::deque<Entry>::const_iterator;

    // Stores v under k; a present key keeps its place and gets the new value.
    V& InsertOrAssign(const K& k, V v) {
        if (auto it = index_.find(k); it != index_.end()) {
            V& slot = entries_[it->second].value;
            slot = std::move(v);
            return slot;
        }
        index_.emplace(k, entries_.size());
        entries_.push_back(Entry{k, std::move(v)});
        return entries_.back().value;
    }

    // Stores v under k only when k is absent; true when it was stored.
    bool TryInsert(const K& k, V v) {
        if (index_.count(k)) return false;
        index_.emplace(k, entries_.size());
        entries_.push_back(Entry{k, std::move(v)});
        return true;
    }

    template <typename Q>
    const V* Find(const Q& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    template <typename Q>
    V* Find(const Q& k) {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    template <typename Q>
    bool Contains(const Q& k) const {
        return index_.find(k) != index_.end();
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    // Entries in the order of first insertion.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entry& at(size_t position) const { return entries_.at(position); }

private:
    std::deque<Entry> entries_;
    std::unordered_map<K, size_t, typename ordered_map_detail::HashFor<K>::type, std::equal_to<>>
        index_;
};
