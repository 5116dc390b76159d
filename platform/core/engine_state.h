#pragma once
// The store behind Engine::State and EngineLocal: one value per slot, made
// on first use and destroyed newest first. Slot numbers are handed out once
// per process (one per state type, one per EngineLocal); every engine keeps
// its own values under them. Internal to the core.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine::detail {

// A new slot number, unique in the process.
size_t NewStateSlot();

class StateStore {
public:
    StateStore() = default;
    ~StateStore() { Clear(); }
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    void* Find(size_t slot) const {
        return slot < boxes_.size() && boxes_[slot] ? boxes_[slot]->get() : nullptr;
    }

    template <typename T, typename... Args>
    T& Emplace(size_t slot, Args&&... args) {
        // Made before it is filed: a constructor that asks for other state
        // files that first, so it outlives this one.
        auto box = std::make_unique<Box<T>>(std::forward<Args>(args)...);
        T& value = box->value;
        File(slot, std::move(box));
        return value;
    }

    // Destroys every value, newest first. A destructor that asks for state
    // already gone gets a fresh value, which goes in turn.
    void Clear();

private:
    struct BoxBase {
        virtual ~BoxBase() = default;
        virtual void* get() = 0;
    };
    template <typename T>
    struct Box final : BoxBase {
        template <typename... Args>
        explicit Box(Args&&... args) : value(std::forward<Args>(args)...) {}
        void* get() override { return &value; }
        T value;
    };

    void File(size_t slot, std::unique_ptr<BoxBase> box);

    std::vector<std::unique_ptr<BoxBase>> boxes_;  // by slot
    std::vector<size_t> order_;                    // slots in creation order
};

}  // namespace engine::detail
