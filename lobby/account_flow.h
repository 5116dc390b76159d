#pragma once
// The two account roads of the login window, as rules it calls: logging in
// with a registered account on this device (its cloud copy becomes the local
// profile and the login file takes the account), and registering a user
// name, e-mail and password on the current account (the profile is then
// uploaded and the device marked registered).
//
// Each answers its caller once with the text id of the message to show, or
// an empty text on success. The popups are the caller's.

#include <functional>
#include <string>

namespace accountflow {

using Done = std::function<void(const std::string& message)>;

// Logs in by user name and password and downloads the account's cloud copy
// into the local profile file, then loads it and writes the login file as
// registered. "error_login" when the login or the download fails,
// "cloud_load_notfound" when the account has no cloud copy and
// "cloud_load_failure" when the copy is not a profile or cannot be written.
// Every failure after a successful login logs out again, so the device can
// still take another road (a new game's guest login would otherwise find
// the session of this account and never answer).
void AccountLogin(const std::string& id, const std::string& pw, Done done);

// Registers and uploads the local profile. The backend's error code maps to
// its message ("register_invalid_email", "register_used_id" ...). Once the
// registration succeeded the account is registered whatever the upload
// does: the device is marked registered, and a failed upload answers
// "cloud_save_failure" (shown as a warning after "register_success") and is
// tried again by a checked save until it succeeds.
void Register(const std::string& email, const std::string& id, const std::string& pw, Done done);

// The message of a registration error code.
const char* RegisterMessage(int code);

}  // namespace accountflow
