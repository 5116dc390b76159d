#pragma once
// The timing and placement of the match's message log: a column of cells,
// newest on top, each sliding in from the left. While cells are shown the
// oldest one goes every 3 seconds, and at once when a fourth arrives, at
// most one per frame. A cell rests at (0, -62 i) for its index i from the
// top; a cell still sliding in holds every newer cell where it is until it
// has arrived. The log widget keeps one cell object per entry and places
// it where this says.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

class MessageLog {
public:
    static constexpr float VIEW_TIME = 3.0f;
    // With this many cells the oldest goes at the next frame.
    static constexpr int MAX_CELLS = 4;
    static constexpr float START_X = -300.0f;
    static constexpr float ROW_HEIGHT = 62.0f;
    // Share of the remaining way a cell covers per second.
    static constexpr float SPEED = 10.0f;

    struct Entry {
        int id = 0;
        glm::vec2 position{START_X, 0.0f};
    };

    // A new cell at the top, at (START_X, 0).
    void Add(int id);
    // One frame: the removal (the id that goes, if any), then the movement.
    std::optional<int> Step(float deltaTime);
    void Clear();

    // Newest first.
    const std::vector<Entry>& entries() const { return _entries; }
    float viewTime() const { return _viewTime; }

private:
    std::vector<Entry> _entries;
    float _viewTime = 0.0f;
};
