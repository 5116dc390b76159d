#pragma once
// What the API accepts as names, secrets and texts. Byte lengths throughout.

#include <string>
#include <string_view>

namespace backend {

// 16 to 128 bytes of printable ASCII. The custom id is a login secret.
bool IsValidCustomId(std::string_view id);
// 6 to 20 of letters, digits and '_'.
bool IsValidUsername(std::string_view name);
// 6 to 100 bytes.
bool IsValidPassword(std::string_view password);
// 3 to 254 bytes, exactly one '@' with text on both sides, no spaces or
// control characters.
bool IsValidEmail(std::string_view email);
// 1 to 64 bytes of UTF-8 without control characters.
bool IsValidDisplayName(std::string_view name);

// Well-formed UTF-8 without C0, DEL or C1 control characters.
bool IsCleanUtf8(std::string_view text);

// ASCII lower case: user names and e-mails are unique regardless of case.
std::string AsciiLower(std::string_view text);

}  // namespace backend
