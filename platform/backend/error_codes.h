#pragma once
// Numeric error codes of the backend API. Every failure answer carries one as
// {"code": <int>, "error": "<text>"}; the client library reports them as is.
// 1046 and 1065 are deliberately unused: the game's login window maps them to
// "in use" messages.

namespace backend {

namespace code {
inline constexpr int kOk = 0;

inline constexpr int kInvalidRequest = 1000;      // 400: bad JSON, missing or wrong-typed field
inline constexpr int kLoginFailed = 1001;         // 401: unknown user or wrong password
inline constexpr int kUnauthorized = 1002;        // 401: missing, wrong or expired token
inline constexpr int kWrongTitle = 1003;          // 400
inline constexpr int kTooManyRequests = 1004;     // 429
inline constexpr int kInvalidEmail = 1005;        // 400
inline constexpr int kEmailInUse = 1006;          // 409
inline constexpr int kInvalidUsername = 1007;     // 400
inline constexpr int kInvalidPassword = 1008;     // 400
inline constexpr int kUsernameInUse = 1009;       // 409
inline constexpr int kAlreadyRegistered = 1010;   // 400
inline constexpr int kInvalidCustomId = 1011;     // 400
inline constexpr int kInvalidDisplayName = 1012;  // 400
inline constexpr int kBodyTooLarge = 1013;        // 413
inline constexpr int kNotFound = 1014;            // 404: no such route
inline constexpr int kMethodNotAllowed = 1015;    // 405
inline constexpr int kInternal = 1016;            // 500

inline constexpr int kRecordConflict = 1020;  // 409, with the stored record
inline constexpr int kRecordTooLarge = 1021;  // 413
inline constexpr int kEmptySave = 1022;       // 400

inline constexpr int kInvalidStatistic = 1030;    // 400
inline constexpr int kUnknownLeaderboard = 1031;  // 404

inline constexpr int kUnknownUser = 1040;     // 404
inline constexpr int kFriendIsSelf = 1041;    // 400
inline constexpr int kAlreadyFriend = 1042;   // 409
inline constexpr int kNoUsername = 1043;      // 403
inline constexpr int kNotAFriend = 1044;      // 404
inline constexpr int kFriendListFull = 1045;  // 409

// Client side only: never sent by the server.
inline constexpr int kTransportFailure = 1090;  // no answer (connection refused, timeout)
inline constexpr int kBadResponse = 1091;       // an answer that is not what the API promises
}  // namespace code

}  // namespace backend
