#pragma once
// The leaf that sends a bot to the nearest useful item box within 30 m and
// takes it. An unarmed bot takes any box; an armed one only boxes of its own
// weapon's class among the weapon boxes (ammunition for what it holds).
// Boxes that give a bot nothing are still walked to and removed. The scan
// runs every quarter second; one that finds nothing keeps the box chosen.
//
// Answers false while it has no box, true while it walks to or takes one.

#include "platform/core/ref.h"
#include "world/behavior_tree.h"
#include "world/item_box.h"

class AIPlayer;

class FindItemBox : public Node {
public:
    explicit FindItemBox(AIPlayer* player) : _player(player) {}

    bool Run() override;
    void FindItem();
    void MoveItem();

    ItemBox* GetTarget() const { return _targetItem.get(); }

private:
    // Takes the box for the bot and, unless it was granted to someone else,
    // gives the bot what it holds.
    void Take(ItemBox& box);

    engine::Ref<AIPlayer> _player;
    engine::Ref<ItemBox> _targetItem;
    float _findTimer = 0.0f;
    int _count = 0;
};
