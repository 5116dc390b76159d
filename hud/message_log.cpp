/*
 * Keeps the log's entries newest first; each Step drops the oldest if it is due, then slides the
 * others.
 */
#include "hud/message_log.h"

#include <algorithm>

#include "hud/bar_math.h"

void MessageLog::Add(int id) {
    _entries.insert(_entries.begin(), Entry{id, {START_X, 0.0f}});
}

void MessageLog::Clear() {
    _entries.clear();
    _viewTime = 0.0f;
}

std::optional<int> MessageLog::Step(float deltaTime) {
    if (_entries.empty()) return std::nullopt;
    std::optional<int> removed;
    _viewTime += deltaTime;
    if (hudbar::Reached(_viewTime, VIEW_TIME) || static_cast<int>(_entries.size()) >= MAX_CELLS) {
        removed = _entries.back().id;
        _entries.pop_back();
        // Restarting the clock gives the next oldest entry a full VIEW_TIME of its own.
        _viewTime = 0.0f;
    }
    // A long frame covers the rest of the way, never more.
    const float share = std::min(deltaTime * SPEED, 1.0f);
    for (int i = static_cast<int>(_entries.size()) - 1; i >= 0; --i) {
        glm::vec2& p = _entries[static_cast<size_t>(i)].position;
        // At -300 with a frame of 0.02 s the share is 0.2 and x becomes -240. Within 1 unit of 0
        // the cell snaps into place and the next newer one may move.
        if (p.x < -1.0f) {
            p.x += -p.x * share;
            break;
        }
        p.x = 0.0f;
        const float rest = -ROW_HEIGHT * static_cast<float>(i);
        p.y += (rest - p.y) * share;
    }
    return removed;
}
