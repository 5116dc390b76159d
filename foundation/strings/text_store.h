#pragma once
// Texts kept for as long as their owner, in a few large blocks, so that
// thousands of short texts cost a handful of allocations. Views of kept texts
// stay valid until the store goes.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class TextStore {
public:
    std::string_view Keep(std::string_view text) {
        char* out = Room(text.size());
        if (!text.empty()) std::memcpy(out, text.data(), text.size());
        return Commit(text.size());
    }
    // Room for up to `most` characters, to be written and then kept with
    // Commit; nothing else may be kept in between.
    char* Room(size_t most) {
        if (most > left_) {
            const size_t size = std::max(most, kBlockSize);
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            next_ = blocks_.back().get();
            left_ = size;
        }
        return next_;
    }
    // Keeps the first `used` characters written into the room.
    std::string_view Commit(size_t used) {
        std::string_view kept(next_, used);
        next_ += used;
        left_ -= used;
        return kept;
    }

private:
    static constexpr size_t kBlockSize = 16 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
};
