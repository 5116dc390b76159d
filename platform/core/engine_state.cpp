#include "platform/core/engine_state.h"

#include <atomic>

namespace engine::detail {

size_t NewStateSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void StateStore::File(size_t slot, std::unique_ptr<BoxBase> box) {
    if (slot >= boxes_.size()) boxes_.resize(slot + 1);
    boxes_[slot] = std::move(box);
    order_.push_back(slot);
}

void StateStore::Clear() {
    while (!order_.empty()) {
        const size_t slot = order_.back();
        order_.pop_back();
        // Out of the table first: the value may ask for other state (or be
        // asked for) while it goes.
        std::unique_ptr<BoxBase> box = std::move(boxes_[slot]);
        box.reset();
    }
}

}  // namespace engine::detail
