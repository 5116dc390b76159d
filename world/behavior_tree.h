#pragma once
// The behaviour-tree nodes that bots and the treasure zombie decide by. The
// tree is walked from the root every frame and no node remembers a running
// state between frames: a leaf answers true when it took charge of its
// character this frame, false when it had nothing to do, and keeps its own
// timers and targets in its fields.

#include <memory>
#include <vector>

class Node {
public:
    virtual ~Node() = default;
    virtual bool Run() { return false; }
};

// A node with ordered children that it owns; children are never removed.
class CompositeNode : public Node {
public:
    void AddChild(std::shared_ptr<Node> child) { children.push_back(std::move(child)); }
    const std::vector<std::shared_ptr<Node>>& GetChildren() const { return children; }

protected:
    std::vector<std::shared_ptr<Node>> children;
};

// True at the first child that answers true; false when none does (or
// there are none).
class Selector : public CompositeNode {
public:
    bool Run() override;
};

// False at the first child that answers false; true when all do (or there
// are none).
class Sequence : public CompositeNode {
public:
    bool Run() override;
};
