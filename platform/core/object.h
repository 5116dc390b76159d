#pragma once
// Base of everything a weak handle can point at (game objects and
// components), and the table those handles resolve through.
//
// A handle is (slot, serial). The serial of a live entry is unique for the
// whole process, so a handle never resolves to a later object that happens to
// reuse its slot, not even across an engine reset in tests.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleSerial() const { return serial_; }

private:
    uint32_t slot_;
    uint32_t serial_;
};

class HandleTable {
public:
    struct Entry {
        Object* object = nullptr;
        uint32_t serial = 0;
    };

    // Object* for a live (slot, serial), else null.
    static Object* Resolve(uint32_t slot, uint32_t serial) {
        auto& entries = Entries();
        if (slot >= entries.size()) return nullptr;
        const Entry& e = entries[slot];
        return e.serial == serial ? e.object : nullptr;
    }

    static size_t LiveCount();

private:
    friend class Object;
    static std::vector<Entry>& Entries();
    static void Add(Object* o, uint32_t& slot, uint32_t& serial);
    static void Remove(uint32_t slot);
};

}  // namespace engine
