// The composite nodes: order, short cuts and the empty cases.

#include "world/behavior_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A leaf that answers as told and notes that it ran.
class Leaf : public Node {
public:
    // The trace is kept by reference, so the string has to outlive the leaf, and leaves that share
    // one string record their common order.
    Leaf(bool answer, std::string& trace, char name)
        : _answer(answer), _trace(trace), _name(name) {}
    bool Run() override {
        _trace.push_back(_name);
        return _answer;
    }

private:
    bool _answer;
    std::string& _trace;
    char _name;
};

// Builds a composite of type C whose leaves are named a, b, c and so on in the order of the
// answers, runs it once and returns the names that ran. For a Selector with {false, true, false},
// leaf a fails, b succeeds and c is not reached: the trace is "ab" and result is true.
template <typename C>
std::string RunWith(std::initializer_list<bool> answers, bool& result) {
    std::string trace;
    C node;
    char name = 'a';
    for (bool a : answers) node.AddChild(std::make_shared<Leaf>(a, trace, name++));
    result = node.Run();
    return trace;
}

TEST(BehaviorTree, SelectorStopsAtTheFirstSuccessSequenceAtTheFirstFailure) {
    struct Row {
        std::initializer_list<bool> answers;
        bool selector;
        const char* selectorTrace;
        bool sequence;
        const char* sequenceTrace;
    };
    // With no children a selector fails and a sequence succeeds, as the first row says.
    const Row rows[] = {
        {{}, false, "", true, ""},
        {{true}, true, "a", true, "a"},
        {{false, true, false}, true, "ab", false, "a"},
        {{true, true, false}, true, "a", false, "abc"},
        {{false, false}, false, "ab", false, "a"},
        {{true, true}, true, "a", true, "ab"},
    };
    for (const Row& r : rows) {
        bool result = false;
        // RunWith has to come before the check of result, which it overwrites on each call.
        EXPECT_EQ(RunWith<Selector>(r.answers, result), r.selectorTrace);
        EXPECT_EQ(result, r.selector);
        EXPECT_EQ(RunWith<Sequence>(r.answers, result), r.sequenceTrace);
        EXPECT_EQ(result, r.sequence);
    }
}

TEST(BehaviorTree, CompositesNest) {
    // Sequence(true, Selector(false, true)) succeeds and runs every leaf it needs.
    std::string trace;
    auto inner = std::make_shared<Selector>();
    inner->AddChild(std::make_shared<Leaf>(false, trace, 'b'));
    inner->AddChild(std::make_shared<Leaf>(true, trace, 'c'));
    Sequence root;
    root.AddChild(std::make_shared<Leaf>(true, trace, 'a'));
    root.AddChild(inner);
    EXPECT_TRUE(root.Run());
    EXPECT_EQ(trace, "abc");
    EXPECT_EQ(root.GetChildren().size(), 2u);
    // A plain node that overrides nothing answers false.
    EXPECT_FALSE(Node().Run());
}

}  // namespace
