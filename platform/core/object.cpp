/*
 * Keeps the table behind weak handles: an Object takes a slot and a serial when constructed and
 * gives the slot back when destroyed. The shared state has no lock, so this must not happen on two
 * threads at once.
 */
#include "platform/core/object.h"

namespace engine {
namespace {

std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
uint32_t& NextSerial() {
    static uint32_t next = 1;
    return next;
}
size_t& Live() {
    static size_t live = 0;
    return live;
}

}  // namespace

std::vector<HandleTable::Entry>& HandleTable::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void HandleTable::Add(Object* o, uint32_t& slot, uint32_t& serial) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    if (free.empty()) {
        slot = static_cast<uint32_t>(entries.size());
        entries.push_back({});
    } else {
        slot = free.back();
        free.pop_back();
    }
    // A reused slot gets a new serial: after slot 4 goes from serial 7 to 9, the old handle (4, 7)
    // resolves to null.
    serial = NextSerial()++;
    if (NextSerial() == 0) NextSerial() = 1;  // 0 never names a live object
    entries[slot] = {o, serial};
    ++Live();
}

void HandleTable::Remove(uint32_t slot) {
    Entries()[slot] = {};
    FreeSlots().push_back(slot);
    --Live();
}

size_t HandleTable::LiveCount() {
    return Live();
}

Object::Object() {
    HandleTable::Add(this, slot_, serial_);
}
Object::~Object() {
    HandleTable::Remove(slot_);
}

}  // namespace engine
