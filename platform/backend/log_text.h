#pragma once
// Client text (paths, methods, library messages about a request) on its way to
// the log: printable ASCII stays, a backslash doubles, every other byte is
// written as \xNN, and the result is cut at `max` input bytes with "...".
// A client can then neither forge log lines nor send terminal escapes to the
// operator's screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace backend {

std::string ForLog(std::string_view text, size_t max = 200);

}  // namespace backend
