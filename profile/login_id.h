#pragma once
// A new backend login id: 128 bits from the operating system's secure random
// source as 32 lowercase hex digits. The id is the account's login secret,
// so it comes neither from the clock nor from the game's seeded generator.

#include <string>
#include <string_view>

std::string MakeLoginId();

// Whether an id read from a file can log in at all: 16 to 128 bytes of
// printable ASCII, the backend's rule for custom ids. Ids made here always
// are; anything else was edited or damaged.
bool IsUsableLoginId(std::string_view id);
