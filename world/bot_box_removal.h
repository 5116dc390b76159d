#pragma once
// Which boxes a bot may still go for. Bots run on the master, which owns
// the room's boxes, so a bot takes a box with `ItemBox::TakeForBot`: the
// master grants it to the bot, exactly as it grants a player's request, so
// a box goes to one taker only, and hides it until the relay's removal
// reaches every client.

class ItemBox;

class BotBoxRemoval {
public:
    // Whether the box is still there to be taken.
    static bool Available(const ItemBox* box);
};
