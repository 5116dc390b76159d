#pragma once
// Finds one element's attributes by name with the same answer as
// pugi::xml_node::attribute(name) (the first of two same-named attributes
// wins), but cheaply when they are asked for in the order they stand, as the
// table loaders do: the walk along the element goes on from the attribute
// after the one found last instead of starting over, and the attributes it
// has passed are remembered with a short key, so a name asked for again, or
// one asked for after the walk went past it, is found without walking.
// Elements with more attributes than it remembers get the plain lookup.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include <pugixml.hpp>

namespace xmltext {

class AttributeCursor {
public:
    AttributeCursor() = default;
    explicit AttributeCursor(pugi::xml_node element) { Reset(element); }

    // Starts over on another element (or the same one).
    void Reset(pugi::xml_node element);
    // Whether the cursor is on this very element.
    bool IsOn(pugi::xml_node element) const { return Identity(element) == Identity(element_); }
    pugi::xml_attribute Find(const char* name);

private:
    static constexpr int kRemembered = 32;

    // The first four bytes of a name (up to its end when shorter): names
    // whose keys differ differ.
    static uint32_t KeyOf(const char* name) {
        uint32_t key = static_cast<unsigned char>(name[0]);
        for (int i = 1; i < 4 && name[i - 1]; ++i)
            key |= static_cast<uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
        return key;
    }
    // Whether two names with the same key are the same name: a name shorter
    // than four bytes is whole in its key.
    static bool SameName(const char* a, const char* b) {
        for (int i = 0; i < 4; ++i)
            if (!a[i]) return true;
        for (a += 4, b += 4; *a == *b; ++a, ++b)
            if (!*a) return true;
        return false;
    }
    // One bit per key, to skip the search of the remembered keys for a name
    // none of them can be.
    static uint64_t BitOf(uint32_t key) { return uint64_t{1} << ((key * 2654435761u) >> 26); }
    // A handle's own pointer, read without a call into pugixml (each handle
    // is that one pointer).
    template <typename Handle>
    static void* Identity(Handle handle) {
        static_assert(sizeof(Handle) == sizeof(void*) && std::is_trivially_copyable_v<Handle>);
        void* p;
        std::memcpy(&p, &handle, sizeof p);
        return p;
    }

    pugi::xml_node element_;
    pugi::xml_attribute next_;  // where the walk goes on; null past the last attribute
    bool plain_ = false;        // more attributes than it remembers: plain lookups
    int count_ = 0;             // the attributes before next_, all remembered
    uint64_t bits_ = 0;
    uint32_t keys_[kRemembered];
    pugi::xml_attribute_struct* passed_[kRemembered];
};

}  // namespace xmltext
