/*
 * Checks how JSON text, a settings file and the environment's ticket key are applied to a
 * ServerConfig. The caller passes in the config to be changed and reads the result from a
 * SettingsOutcome: whether it succeeded, the error text, and whether a key was found. The first
 * test covers accepted values and shows that a refused document leaves the config as it was. The
 * second applies a file and then the environment to the same config, so the later key replaces the
 * earlier one.
 */
#include "platform/relay/server_settings.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace relay;

const std::string kHex(64, 'b');

TEST(RelaySettings, FileOverridesDefaultsAndRejectsMistakesWhole) {
    ServerConfig c;
    SettingsOutcome ok =
        ApplySettingsJson(R"({"relay_ticket_key": ")" + kHex +
                              R"(", "max_message_bytes": 4096, "peer_timeout_ms": 300,
            "allow_guests": false, "server_time_start_ms": 4294967000,
            "max_room_properties_bytes": 2048, "max_rooms_per_user": 3})",
                          c);
    ASSERT_TRUE(ok.ok) << ok.error;
    EXPECT_TRUE(ok.keyFound);
    EXPECT_EQ(c.ticketKey, *ticket::ParseKey(kHex));
    EXPECT_EQ(c.limits.maxMessageBytes, 4096u);
    EXPECT_EQ(c.limits.peerTimeoutMs, 300u);
    EXPECT_FALSE(c.allowGuests);
    // Just under 2^32 (4294967296) and beyond a signed 32-bit integer, so the value has to survive
    // as unsigned.
    EXPECT_EQ(c.serverTimeStartMs, 4294967000u);
    EXPECT_EQ(c.limits.maxRoomPropertiesBytes, 2048u);
    EXPECT_EQ(c.limits.maxRoomsPerUser, 3u);
    // A setting the JSON doesn't mention keeps its default.
    EXPECT_EQ(c.limits.maxClients, ServerLimits{}.maxClients);

    struct Case {
        std::string json;
        const char* says;
    };
    std::vector<Case> bad = {
        {"[1]", "JSON object"},
        {"{", "not valid JSON"},
        {R"({"max_clinets": 3})", "unknown setting"},
        {R"({"max_clients": "3"})", "whole number"},
        {R"({"max_clients": -1})", "between"},
        {R"({"max_clients": 1.5})", "whole number"},
        {R"({"max_players_per_room": 256})", "between 1 and 255"},
        {R"({"max_clients": 4032})", "between 1 and 4031"},  // spare slots answer "server full"
        {R"({"max_room_object_bytes": 10})", "between 1024"},
        {R"({"relay_ticket_key": "abc"})", "64 hex digits"},
        {R"({"allow_guests": 1})", "true or false"},
    };
    for (const Case& b : bad) {
        ServerConfig before;
        // No row in the table carries a 7, so a refused value written anyway would show below.
        before.limits.maxClients = 7;
        ServerConfig after = before;
        // A valid key first in the same file must not be applied when a later value is bad.
        SettingsOutcome r = ApplySettingsJson(b.json, after);
        EXPECT_FALSE(r.ok) << b.json;
        EXPECT_NE(r.error.find(b.says), std::string::npos) << r.error;
        EXPECT_EQ(after.limits.maxClients, 7u) << b.json;
    }
    ServerConfig partial;
    EXPECT_FALSE(
        ApplySettingsJson(R"({"relay_ticket_key": ")" + kHex + R"(", "max_clients": 0})", partial)
            .ok);
    EXPECT_NE(partial.ticketKey, *ticket::ParseKey(kHex));
}

TEST(RelaySettings, KeyFromTheEnvironmentWinsAndIsChecked) {
    testsupport::TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir / "s.json") << R"({"relay_ticket_key": ")" << kHex << R"("})";
    ServerConfig c;
    ASSERT_TRUE(ApplySettingsFile(dir / "s.json", c).ok);
    ::setenv(kTicketKeyEnv, std::string(64, 'd').c_str(), 1);
    SettingsOutcome env = ApplyKeyFromEnvironment(c);
    EXPECT_TRUE(env.ok && env.keyFound);
    EXPECT_EQ(c.ticketKey, *ticket::ParseKey(std::string(64, 'd')));
    ::setenv(kTicketKeyEnv, "short", 1);
    EXPECT_FALSE(ApplyKeyFromEnvironment(c).ok);
    ::unsetenv(kTicketKeyEnv);
    // An absent variable is no error, unlike a malformed one; keyFound tells the two successes
    // apart.
    SettingsOutcome none = ApplyKeyFromEnvironment(c);
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.keyFound);
    EXPECT_FALSE(ApplySettingsFile(dir / "nope.json", c).ok);
}

}  // namespace
