#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/bot_tree.h"

namespace {

// A leaf with a fixed answer that writes its name into a shared log when run.
class Leaf : public Node {
public:
    Leaf(std::string leafName, bool answer, std::vector<std::string>* runs)
        : name(std::move(leafName)), result(answer), log(runs) {}
    bool Run() override {
        log->push_back(name);
        return result;
    }
    std::string name;
    bool result;
    std::vector<std::string>* log;
};

// Names a tree as nested text, leaves by their own names.
std::string Describe(const Node* node) {
    if (const auto* leaf = dynamic_cast<const Leaf*>(node)) return leaf->name;
    std::string out = dynamic_cast<const Selector*>(node) ? "Selector(" : "Sequence(";
    const auto& kids = static_cast<const CompositeNode*>(node)->GetChildren();
    for (size_t i = 0; i < kids.size(); ++i) out += (i ? ", " : "") + Describe(kids[i].get());
    return out + ")";
}

struct Fixture {
    std::vector<std::string> log;

    // Every leaf answers `results` in the order death, battle, item, move, chicken.
    std::unique_ptr<BotTree> Build(AI_TYPE type,
                                   std::vector<bool> results = {true, false, false, true, false}) {
        const char* names[] = {"CheckDeath", "BattlePlayer", "FindItemBox", "MoveAI", "ChickenRun"};
        std::shared_ptr<Leaf> made[5];
        for (int i = 0; i < 5; ++i) made[i] = std::make_shared<Leaf>(names[i], results[i], &log);
        BotLeaves leaves{made[0], made[1], made[2], made[3], made[4]};
        return std::make_unique<BotTree>(type, std::move(leaves));
    }
};

TEST(BotTree, ShapeByKind) {
    const std::string fight = "Selector(BattlePlayer, Selector(FindItemBox, MoveAI))";
    const struct {
        int type;
        std::string shape;
    } cases[] = {
        {0, "Sequence(CheckDeath, " + fight + ")"},
        {1, "Sequence(CheckDeath, Selector(FindItemBox, MoveAI))"},
        {2, "Sequence(CheckDeath, " + fight + ")"},
        {3, "Sequence(CheckDeath, " + fight + ")"},
        {4, "Sequence(CheckDeath, Selector(ChickenRun, " + fight + "))"},
        {5, "Sequence()"},
        {-1, "Sequence()"},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto tree = f.Build(static_cast<AI_TYPE>(c.type));
        EXPECT_EQ(Describe(&tree->Root()), c.shape) << "type " << c.type;
    }
}

TEST(BotTree, WalksFromTheRootToTheFirstLeafInCharge) {
    using Log = std::vector<std::string>;
    const struct {
        AI_TYPE type;
        std::vector<bool> results;  // death, battle, item, move, chicken
        Log ran;
    } cases[] = {
        // A fight takes over from items and wandering.
        {AI_TYPE::DEFAULT, {true, true, true, true, true}, {"CheckDeath", "BattlePlayer"}},
        // Nothing to fight and no box: the bot wanders.
        {AI_TYPE::STOKER,
         {true, false, false, true, false},
         {"CheckDeath", "BattlePlayer", "FindItemBox", "MoveAI"}},
        // A runaway never looks for enemies.
        {AI_TYPE::RUNAWAY,
         {true, true, false, true, true},
         {"CheckDeath", "FindItemBox", "MoveAI"}},
        // Carrying the chicken home comes first...
        {AI_TYPE::TEAM_PLAYER, {true, true, true, true, true}, {"CheckDeath", "ChickenRun"}},
        // ...then fighting.
        {AI_TYPE::TEAM_PLAYER,
         {true, true, true, true, false},
         {"CheckDeath", "ChickenRun", "BattlePlayer"}},
        // A dead bot does nothing else.
        {AI_TYPE::ASSASSIN, {false, true, true, true, true}, {"CheckDeath"}},
        {static_cast<AI_TYPE>(7), {true, true, true, true, true}, {}},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto tree = f.Build(c.type, c.results);
        tree->Run();
        EXPECT_EQ(f.log, c.ran) << "type " << static_cast<int>(c.type);
    }
}

TEST(BotTree, OnlyAssassinsLingerTheirOwnTime) {
    EXPECT_EQ(BotTree::WaitTime(AI_TYPE::ASSASSIN, 2.0f), 90.0f);
    for (AI_TYPE t : {AI_TYPE::DEFAULT, AI_TYPE::RUNAWAY, AI_TYPE::STOKER, AI_TYPE::TEAM_PLAYER})
        EXPECT_EQ(BotTree::WaitTime(t, 2.0f), 2.0f);
}

}  // namespace
