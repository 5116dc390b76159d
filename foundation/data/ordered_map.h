#pragma once
// A map that enumerates its keys in the order they were first inserted, with
// hash lookups. Storing under a key already present replaces the value in
// place, so the key keeps its place. Values never move once stored (until
// Clear), so pointers to them stay valid while the map grows.
//
// Built for the many small maps the design records carry (a bot's ability
// levels, built per record at start-up): an empty map allocates nothing,
// moving one moves two pointers' worth, the entries sit in a few blocks
// and the index is one open-addressed array, not a node per key.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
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

// Items appended in blocks that never move: block b has room for
// kFirst << b items, so a run of n items takes about log2(n / kFirst) blocks.
template <typename T>
class BlockList {
public:
    BlockList() = default;
    // Delegates, so a copy that throws half-way still ends what it made.
    BlockList(const BlockList& other) : BlockList() {
        for (size_t i = 0; i < other.size_; ++i) Append(other[i]);
    }
    BlockList(BlockList&& other) noexcept
        : blocks_(std::move(other.blocks_)), size_(std::exchange(other.size_, 0)) {}
    BlockList& operator=(BlockList other) noexcept {
        std::swap(blocks_, other.blocks_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~BlockList() {
        Clear();
        std::allocator<T> allocator;
        for (size_t b = 0; b < blocks_.size(); ++b) allocator.deallocate(blocks_[b], kFirst << b);
    }

    size_t size() const { return size_; }
    T& operator[](size_t i) { return *Address(i); }
    const T& operator[](size_t i) const { return *Address(i); }

    template <typename... Args>
    T& Append(Args&&... args) {
        auto [block, offset] = Locate(size_);
        if (block == blocks_.size()) {
            blocks_.reserve(block + 1);
            blocks_.push_back(std::allocator<T>().allocate(kFirst << block));
        }
        T* item = new (blocks_[block] + offset) T(std::forward<Args>(args)...);
        ++size_;
        return *item;
    }

    // Ends every item; the blocks stay for the items appended next.
    void Clear() {
        while (size_ > 0) std::destroy_at(Address(--size_));
    }

private:
    static constexpr size_t kFirst = 8;

    static std::pair<size_t, size_t> Locate(size_t i) {
        size_t block = static_cast<size_t>(std::bit_width(i / kFirst + 1)) - 1;
        return {block, i - kFirst * ((size_t{1} << block) - 1)};
    }
    T* Address(size_t i) const {
        auto [block, offset] = Locate(i);
        return blocks_[block] + offset;
    }

    std::vector<T*> blocks_;
    size_t size_ = 0;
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

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        const_iterator() = default;
        reference operator*() const { return (*entries_)[at_]; }
        pointer operator->() const { return &(*entries_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        friend class OrderedMap;
        const_iterator(const ordered_map_detail::BlockList<Entry>* entries, size_t at)
            : entries_(entries), at_(at) {}
        const ordered_map_detail::BlockList<Entry>* entries_ = nullptr;
        size_t at_ = 0;
    };

    // Stores v under k; a present key keeps its place and gets the new value.
    template <typename U = V>
    V& InsertOrAssign(const K& k, U&& v) {
        const uint32_t hash = HashOf(k);
        size_t slot = SlotFor(k, hash);
        if (slots_[slot].at != kEmpty) {
            V& stored = entries_[slots_[slot].at].value;
            stored = std::forward<U>(v);
            return stored;
        }
        return Append(slot, hash, k, std::forward<U>(v)).value;
    }

    // Stores v under k only when k is absent; true when it was stored.
    template <typename U = V>
    bool TryInsert(const K& k, U&& v) {
        const uint32_t hash = HashOf(k);
        size_t slot = SlotFor(k, hash);
        if (slots_[slot].at != kEmpty) return false;
        Append(slot, hash, k, std::forward<U>(v));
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

    // Makes room for n keys in all, so adding them does not grow the index.
    void Reserve(size_t n) {
        size_t slots = slots_.empty() ? kFirstSlots : slots_.size();
        while (2 * n > slots) slots *= 2;
        if (slots > slots_.size()) Rehash(slots);
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.size() == 0; }
    void Clear() {
        entries_.Clear();
        slots_.clear();
    }

    // Entries in the order of first insertion.
    const_iterator begin() const { return const_iterator(&entries_, 0); }
    const_iterator end() const { return const_iterator(&entries_, entries_.size()); }
    const Entry& at(size_t position) const {
        if (position >= entries_.size()) throw std::out_of_range("OrderedMap::at");
        return entries_[position];
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static constexpr size_t kFirstSlots = 8;

    // A position in entries_ and the key's hash, so probing compares keys
    // only where the hashes agree and growing never hashes a key again.
    struct Slot {
        uint32_t at = kEmpty;
        uint32_t hash = 0;
    };

    // Spreads the hash over the bits kept (std::hash of an integer is the
    // integer itself).
    static uint32_t HashOf(Probe k) {
        return static_cast<uint32_t>((Hash{}(k)*0x9E3779B97F4A7C15ull) >> 32);
    }

    // The slot holding k, or the empty slot where it would go.
    size_t FindSlot(Probe k, uint32_t hash) const {
        const size_t mask = slots_.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& s = slots_[slot];
            if (s.at == kEmpty || (s.hash == hash && entries_[s.at].key == k)) return slot;
        }
    }

    template <typename Q>
    uint32_t PositionOf(const Q& k) const {
        if (slots_.empty()) return kEmpty;
        Probe probe = k;
        return slots_[FindSlot(probe, HashOf(probe))].at;
    }

    // Like FindSlot, but first makes room for one more key.
    size_t SlotFor(const K& k, uint32_t hash) {
        // At most half full, so probe runs stay short.
        if (2 * (entries_.size() + 1) > slots_.size()) Grow();
        return FindSlot(k, hash);
    }

    void Grow() { Rehash(slots_.empty() ? kFirstSlots : 2 * slots_.size()); }

    // Moves the index into `count` slots (a power of two, more than now).
    void Rehash(size_t count) {
        std::vector<Slot> grown(count);
        const size_t mask = grown.size() - 1;
        for (const Slot& s : slots_) {
            if (s.at == kEmpty) continue;
            size_t slot = s.hash & mask;
            while (grown[slot].at != kEmpty) slot = (slot + 1) & mask;
            grown[slot] = s;
        }
        slots_ = std::move(grown);
    }

    template <typename U>
    Entry& Append(size_t slot, uint32_t hash, const K& k, U&& v) {
        Entry& entry = entries_.Append(k, std::forward<U>(v));
        slots_[slot] = Slot{static_cast<uint32_t>(entries_.size() - 1), hash};
        return entry;
    }

    ordered_map_detail::BlockList<Entry> entries_;
    std::vector<Slot> slots_;
};
