#pragma once
// The in-match interface's templates under "UI/…": the touch controller,
// the human display with its mission cell, kill notice and emoticon list,
// the player's HP panel, the message log and its cells, the emoticon cell
// and bubble, the result and timed revive screens and the reward number
// (the overhead HP bar and name label come with the character templates). Registered by the program
// at start-up and by tests; the play scene instantiates the panels it holds.

void RegisterHudTemplates();
