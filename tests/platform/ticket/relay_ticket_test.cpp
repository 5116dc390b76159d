/*
 * Checks that a ticket holds for one user, one key and a limited time. Check is given the current
 * time as an argument, so no clock is involved.
 */
#include "platform/ticket/relay_ticket.h"

#include <gtest/gtest.h>

namespace {

const ticket::Key kKey = *ticket::ParseKey(std::string(64, 'a'));

TEST(RelayTicket, AcceptsOnlyTheSignedUserBeforeExpiry) {
    std::string t = ticket::Issue(kKey, "user-1", 1000);
    EXPECT_EQ(ticket::Check(kKey, "user-1", t, 999), ticket::Verdict::Valid);
    // The expiry itself is already too late: 999 passes, 1000 does not.
    EXPECT_EQ(ticket::Check(kKey, "user-1", t, 1000), ticket::Verdict::Expired);
    EXPECT_EQ(ticket::Check(kKey, "user-2", t, 999), ticket::Verdict::BadSignature);
    EXPECT_EQ(ticket::Check(ticket::RandomKey(), "user-1", t, 999), ticket::Verdict::BadSignature);
    // Moving the expiry forward breaks the signature.
    std::string forged = "2000" + t.substr(t.find(':'));
    EXPECT_EQ(ticket::Check(kKey, "user-1", forged, 999), ticket::Verdict::BadSignature);
}

TEST(RelayTicket, RejectsMalformedTextAndKeys) {
    for (const char* bad : {"", ":", "abc", "12:zz", "x1:", "1:0123"})
        EXPECT_EQ(ticket::Check(kKey, "u", bad, 0), ticket::Verdict::Malformed) << bad;
    EXPECT_FALSE(ticket::ParseKey("abc"));
    // The right length, but g is not a hex digit.
    EXPECT_FALSE(ticket::ParseKey(std::string(64, 'g')));
    EXPECT_EQ(ticket::ParseKey(ticket::KeyToHex(kKey)), kKey);
}

}  // namespace
