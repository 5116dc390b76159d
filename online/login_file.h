#pragma once
// The text of the login file "save_info.dat": the device's backend login
// identity, one XML document <save><info uid="..." reg="True"/></save>
// ("uid" the custom login id, "reg" whether the account has a user name and
// password, "True" or "False"). The file itself is one stored-form line of
// the save folder, replaced atomically and readable by this user only; the
// id is a login secret and is never logged.

#include <optional>
#include <string>
#include <string_view>

namespace loginfile {

inline constexpr const char* kFileName = "save_info.dat";

struct Contents {
    std::optional<std::string> uid;
    std::optional<bool> reg;
    // Set when the text is malformed; what was read before the fault stays.
    std::optional<std::string> fault;
};

std::string Build(std::string_view uid, bool reg);
Contents Parse(std::string_view text);

}  // namespace loginfile
