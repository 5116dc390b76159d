#pragma once
// A new backend login id: 128 bits from the operating system's secure random
// source as 32 lowercase hex digits. The id is the account's login secret,
// so it comes neither from the clock nor from the game's seeded generator.

#include <string>

std::string MakeLoginId();
