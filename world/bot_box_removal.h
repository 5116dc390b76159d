#pragma once
// How a box a bot has taken leaves the match. Bots run on the master, which
// owns the room's boxes, so the master removes the box itself: the box's own
// removal request grants boxes only to players standing at them. The box is
// hidden at once, so that until the relay's removal reaches every client no
// other bot, and not the master's own player, takes it again.

class ItemBox;

class BotBoxRemoval {
public:
    static void Remove(ItemBox& box);
    // Whether the box is still there to be taken.
    static bool Available(const ItemBox* box);
};
