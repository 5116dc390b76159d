#pragma once
// The bot template "Prefab/AIPlayer": the player character's parts around
// an AIPlayer, with a navigation agent (off until the bot first walks) and
// the component that walks its tree. Registered once the design data has
// loaded, after the characters' templates.

void RegisterBotTemplates();
