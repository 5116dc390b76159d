#pragma once
// How a game client starts, shared by the program and the tests' clients.

#include <string>

// Loads the string table and every design table, then registers the
// templates of the popups, the profile windows, the lobby, the characters
// and the in-match interface. False, with *error naming the file and the
// fault, when the data does not load.
bool LoadGame(std::string* error);

// Brings up the client's process-wide managers in the order the start-up
// scene brings them up on its first frame (backend, platform, sound, data,
// popups, the profile managers, the user without loading the profile,
// play, team, options). Each keeps its holder object across scenes; a
// second call does nothing.
void StartManagers();
