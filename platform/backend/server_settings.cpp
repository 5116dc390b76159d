/*
 * Checks a JSON settings file and lays it over existing ServerSettings. ApplySettingsJson goes
 * through the top-level keys and uses helpers to check types and ranges; a refused value ends in a
 * SettingsError that names its key. Settings absent from the file keep what the caller passed in,
 * and unknown keys are refused, so a misspelt one doesn't go unnoticed. IsValidTitleId also serves
 * the command line, for title ids from the environment and flags.
 */
#include "platform/backend/server_settings.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace backend {
namespace {

using nlohmann::json;

[[noreturn]] void Bad(const std::string& key, const std::string& why) {
    throw SettingsError("settings: \"" + key + "\" " + why);
}

// Both bounds are included. The type test runs first because get throws on text or objects; a
// number written as 5.0 is a float to the parser and is refused.
int64_t IntIn(const json& v, const std::string& key, int64_t lo, int64_t hi) {
    if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
        Bad(key, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v.get<int64_t>();
}

double NonNegative(const json& v, const std::string& key) {
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1e9)
        Bad(key, "must be a number from 0 to 1e9");
    return v.get<double>();
}

RateLimit ReadRate(const json& v, const std::string& key) {
    if (!v.is_object()) Bad(key, "must be an object {\"per_second\": n, \"burst\": n}");
    // A member left out of the object keeps RateLimit's default.
    RateLimit r;
    for (auto& [k, item] : v.items()) {
        if (k == "per_second")
            r.per_second = NonNegative(item, key + "." + k);
        else if (k == "burst")
            r.burst = NonNegative(item, key + "." + k);
        else
            Bad(key + "." + k, "is not a known setting");
    }
    // Tested after the loop, when both values are known whatever their order in the file. A rate
    // of 5 with a burst of 0.5 is refused, while a rate of 0 passes with a burst of 0.
    if (r.per_second > 0 && r.burst < 1) Bad(key + ".burst", "must be at least 1");
    return r;
}

PasswordHashCost ReadCost(const json& v, const std::string& key) {
    if (v.is_string()) {
        auto level = v.get<std::string>();
        if (level == "interactive") return PasswordHashCost::Interactive();
        if (level == "moderate")
            return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
        if (level == "minimum") return PasswordHashCost::Minimum();
        Bad(key, "must be \"interactive\", \"moderate\", \"minimum\" or an object");
    }
    // With both names present and a size of 2, there is no room for an unknown third member. The
    // lookups below rely on this test: [] on a const json must not be given a missing key.
    if (!v.is_object() || !v.contains("ops_limit") || !v.contains("mem_limit") || v.size() != 2)
        Bad(key, "must be a level name or {\"ops_limit\": n, \"mem_limit\": n}");
    PasswordHashCost c;
    c.ops_limit = static_cast<unsigned long long>(
        IntIn(v["ops_limit"], key + ".ops_limit", crypto_pwhash_OPSLIMIT_MIN, 1000));
    // The upper bound, 1LL << 32, is 4294967296 bytes, or 4 GiB.
    c.mem_limit = static_cast<size_t>(
        IntIn(v["mem_limit"], key + ".mem_limit", crypto_pwhash_MEMLIMIT_MIN, 1LL << 32));
    return c;
}

}  // namespace

bool IsValidTitleId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    // 0x21 to 0x7e leaves out the space. Bytes of 0x80 and above fail whether char is signed
    // (negative) or not (above 0x7e).
    for (char c : id)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

void ApplySettingsJson(std::string_view text, ServerSettings& settings) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw SettingsError("settings: the file is not a JSON object");
    // Changes go to a copy that is assigned back at the end, so an error halfway leaves the
    // caller's settings as they were.
    ServerSettings s = settings;
    for (auto& [key, v] : doc.items()) {
        if (key == "title_id") {
            if (!v.is_string() || !IsValidTitleId(v.get<std::string>()))
                Bad(key, "must be 1 to 64 printable ASCII characters");
            s.title_id = v.get<std::string>();
        } else if (key == "relay_ticket_key") {
            auto parsed = v.is_string() ? ticket::ParseKey(v.get<std::string>()) : std::nullopt;
            if (!parsed) Bad(key, "must be 64 hex digits");
            s.relay_ticket_key = parsed;
        } else if (key == "relay_ticket_lifetime_seconds") {
            s.relay_ticket_lifetime_seconds = IntIn(v, key, 1, 86400);
        } else if (key == "max_body_bytes") {
            // 64LL << 20 is 67108864 bytes, or 64 MiB.
            s.max_body_bytes = static_cast<size_t>(IntIn(v, key, 1024, 64LL << 20));
        } else if (key == "rate_per_address") {
            s.rate_per_address = ReadRate(v, key);
        } else if (key == "rate_per_token") {
            s.rate_per_token = ReadRate(v, key);
        } else if (key == "password_hash") {
            s.password_hash = ReadCost(v, key);
        } else if (key == "durability") {
            // A value that isn't text equals neither word and lands in the error branch.
            if (v == "full")
                s.durability = Durability::Full;
            else if (v == "normal")
                s.durability = Durability::Normal;
            else
                Bad(key, "must be \"full\" or \"normal\"");
        } else if (key == "worker_threads") {
            s.worker_threads = static_cast<size_t>(IntIn(v, key, 1, 256));
        } else if (key == "password_hash_threads") {
            s.password_hash_threads = static_cast<size_t>(IntIn(v, key, 1, 64));
        } else if (key == "max_connections") {
            s.max_connections = static_cast<size_t>(IntIn(v, key, 1, 100000));
        } else if (key == "max_connections_per_address") {
            s.max_connections_per_address = static_cast<size_t>(IntIn(v, key, 1, 100000));
        } else if (key == "request_timeout_seconds") {
            // Given in seconds, kept in milliseconds: 30 becomes 30000.
            s.request_timeout_ms = IntIn(v, key, 1, 600) * 1000;
        } else if (key == "keep_alive_timeout_seconds") {
            s.keep_alive_timeout_ms = IntIn(v, key, 1, 3600) * 1000;
        } else if (key == "leaderboards") {
            if (!v.is_array() || v.size() > 64) Bad(key, "must be a list of up to 64 names");
            std::vector<std::string> names;
            for (const json& n : v) {
                if (!n.is_string() || !IsValidTitleId(n.get<std::string>()) ||
                    n.get<std::string>().find('/') != std::string::npos)
                    Bad(key, "names must be 1 to 64 printable ASCII characters without \"/\"");
                names.push_back(n.get<std::string>());
            }
            // The list replaces the earlier one whole, so [] leaves no names.
            s.leaderboards = std::move(names);
        } else {
            Bad(key, "is not a known setting");
        }
    }
    settings = s;
}

}  // namespace backend
