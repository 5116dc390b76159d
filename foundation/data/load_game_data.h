#pragma once
// Start-up of the game data: the string table and every design table. Call
// once the engine runs; on success one log line gives the record counts.

#include <string>

// True when the string table and all fifteen design tables loaded. On failure
// *error (when given) names the file and what is wrong with it, e.g.
// "Data/weapon.xml line 12, record 3 (id="2103"), element <stats>: attribute
// "power" is "12.5", not a whole number"; nothing half-loaded is kept.
bool LoadGameData(std::string* error);
