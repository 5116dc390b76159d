/*
 * Turns operator settings into changes on a ServerConfig, from JSON text, from a file or from an
 * environment variable. A static table maps each accepted key to a function that checks the value
 * and stores it, returning an empty string on success or the tail of an error sentence. File input
 * is read whole and handed to the JSON step, which works on a copy and commits it only after all
 * keys pass. The environment step writes just the ticket key, so it has to run after the file step
 * for its key to be the one that remains.
 */
#include "platform/relay/server_settings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

namespace relay {
namespace {

using Json = nlohmann::json;

// keyFound is false in a failure even if the key had already been parsed, because a failed step
// leaves the caller's config untouched.
SettingsOutcome Fail(std::string why) {
    return {false, std::move(why), false};
}

// Reads an integer in [lo, hi] into any unsigned field.
template <typename T>
std::function<std::string(const Json&, ServerConfig&)> Int(T ServerLimits::*field, uint64_t lo,
                                                           uint64_t hi) {
    // Captures by value, because the closure is stored in the static table and outlives the
    // arguments of Int().
    return [=](const Json& v, ServerConfig& c) -> std::string {
        if (!v.is_number_integer()) return "must be a whole number";
        // The parser stores non-negative integers as unsigned and negative ones as signed. The
        // sign is tested before the cast, since -1 would otherwise be compared as
        // 18446744073709551615. With bounds 1 and 255, the value 256 takes the first branch, fails
        // on 256 > 255 and yields "must be between 1 and 255".
        if (v.is_number_unsigned()
                ? v.get<uint64_t>() < lo || v.get<uint64_t>() > hi
                : v.get<int64_t>() < 0 || static_cast<uint64_t>(v.get<int64_t>()) < lo ||
                      static_cast<uint64_t>(v.get<int64_t>()) > hi)
            return "must be between " + std::to_string(lo) + " and " + std::to_string(hi);
        c.limits.*field = static_cast<T>(v.get<uint64_t>());
        return "";
    };
}

// The table is built once, on the first call, and returned by reference. That makes it valid to
// compare an iterator from one call with end() from another. A new setting needs only a new entry
// here.
const std::map<std::string, std::function<std::string(const Json&, ServerConfig&)>>& Fields() {
    static const std::map<std::string, std::function<std::string(const Json&, ServerConfig&)>>
        fields = {
            {"relay_ticket_key",
             [](const Json& v, ServerConfig& c) -> std::string {
                 if (!v.is_string()) return "must be a string of 64 hex digits";
                 auto key = ticket::ParseKey(v.get<std::string>());
                 // The message names the expected format and leaves out the rejected text, which
                 // may be a mistyped real key.
                 if (!key) return "must be 64 hex digits";
                 c.ticketKey = *key;
                 return "";
             }},
            {"allow_guests",
             [](const Json& v, ServerConfig& c) -> std::string {
                 if (!v.is_boolean()) return "must be true or false";
                 c.allowGuests = v.get<bool>();
                 return "";
             }},
            {"server_time_start_ms",
             [](const Json& v, ServerConfig& c) -> std::string {
                 // The unsigned test turns away negatives, fractions and non-numbers in one go,
                 // and the limit check keeps the cast to 32 bits from dropping high bits.
                 if (!v.is_number_unsigned() ||
                     v.get<uint64_t>() > std::numeric_limits<uint32_t>::max())
                     return "must be between 0 and 4294967295";
                 c.serverTimeStartMs = static_cast<uint32_t>(v.get<uint64_t>());
                 return "";
             }},
            {"max_message_bytes", Int(&ServerLimits::maxMessageBytes, 512, 1 << 20)},
            {"max_messages_per_second", Int(&ServerLimits::maxMessagesPerSecond, 1, 1000000)},
            {"max_bad_messages", Int(&ServerLimits::maxBadMessages, 0, 1000000)},
            {"max_objects_per_client", Int(&ServerLimits::maxObjectsPerClient, 1, 65535)},
            {"max_objects_per_room", Int(&ServerLimits::maxObjectsPerRoom, 1, 65535)},
            {"max_players_per_room", Int(&ServerLimits::maxPlayersPerRoom, 1, 255)},
            {"max_properties", Int(&ServerLimits::maxProperties, 1, 256)},
            {"max_empty_room_ttl_ms", Int(&ServerLimits::maxEmptyRoomTtlMs, 0, 86400000)},
            {"peer_timeout_ms", Int(&ServerLimits::peerTimeoutMs, 100, 600000)},
            // ENet numbers at most 4095 peers; 64 of them are kept to answer
            // "server full".
            {"max_clients", Int(&ServerLimits::maxClients, 1, 4031)},
            {"max_clients_per_address", Int(&ServerLimits::maxClientsPerAddress, 1, 4031)},
            {"lobby_update_interval_ms", Int(&ServerLimits::lobbyUpdateIntervalMs, 0, 60000)},
            {"max_lobby_rooms", Int(&ServerLimits::maxLobbyRooms, 0, 4096)},
            {"max_lobby_list_bytes", Int(&ServerLimits::maxLobbyListBytes, 1024, 1 << 24)},
            {"max_room_properties_bytes", Int(&ServerLimits::maxRoomPropertiesBytes, 64, 1 << 20)},
            {"max_player_properties_bytes",
             Int(&ServerLimits::maxPlayerPropertiesBytes, 64, 1 << 20)},
            {"max_room_object_bytes", Int(&ServerLimits::maxRoomObjectBytes, 1024, 1 << 28)},
            {"max_rooms_per_user", Int(&ServerLimits::maxRoomsPerUser, 1, 65535)},
        };
    return fields;
}

}  // namespace

// All or nothing: on any error the caller's config keeps its old values. An empty object is valid
// and changes nothing.
SettingsOutcome ApplySettingsJson(std::string_view text, ServerConfig& config) {
    // With exceptions off, malformed text, including empty text, gives a discarded value instead
    // of a throw, so it has to be tested before any other use.
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return Fail("settings are not valid JSON");
    if (!doc.is_object()) return Fail("settings must be a JSON object");
    // Validate everything before changing anything.
    ServerConfig staged = config;
    SettingsOutcome out;
    // The JSON object is kept sorted by key, so with several bad settings the one reported is the
    // first by key order, not by position in the text.
    for (const auto& [key, value] : doc.items()) {
        auto f = Fields().find(key);
        if (f == Fields().end()) return Fail("unknown setting \"" + key + "\"");
        std::string why = f->second(value, staged);
        // Each checker returns only the end of the sentence; the key is put in front here, as in:
        // setting "allow_guests" must be true or false.
        if (!why.empty()) return Fail("setting \"" + key + "\" " + why);
        if (key == "relay_ticket_key") out.keyFound = true;
    }
    // Reached only when every key was known and every value accepted.
    config = staged;
    return out;
}

SettingsOutcome ApplySettingsFile(const std::filesystem::path& file, ServerConfig& config) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot read settings file " + file.string());
    std::stringstream text;
    // An empty file leaves the text empty, which the JSON step then reports as invalid JSON.
    text << in.rdbuf();
    if (in.bad()) return Fail("cannot read settings file " + file.string());
    SettingsOutcome out = ApplySettingsJson(text.str(), config);
    // Adds the path so that the message tells which file to correct; ok and keyFound pass through
    // unchanged.
    if (!out.ok) out.error = file.string() + ": " + out.error;
    return out;
}

SettingsOutcome ApplyKeyFromEnvironment(ServerConfig& config) {
    const char* value = std::getenv(kTicketKeyEnv);
    // An unset or empty variable counts as success with keyFound false, and the key already in
    // config stays.
    if (!value || !*value) return {};
    auto key = ticket::ParseKey(value);
    if (!key) return Fail(std::string(kTicketKeyEnv) + " must be 64 hex digits");
    config.ticketKey = *key;
    return {true, "", true};
}

}  // namespace relay
