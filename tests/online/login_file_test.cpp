/*
 * Checks that a login id and its registration flag, written as one small XML element, read back
 * unchanged, and that parsing a broken text still hands over the attributes read before the
 * problem. The first test runs Build and Parse together; the second feeds Parse alone from a
 * table.
 */
#include "online/login_file.h"

#include <gtest/gtest.h>

namespace {

TEST(LoginFile, BuildsUidThenRegAndReadsThemBack) {
    EXPECT_EQ(loginfile::Build("0123456789abcdef0123456789abcdef", true),
              R"(<save><info uid="0123456789abcdef0123456789abcdef" reg="True"/></save>)");
    // An id with markup characters survives the round trip.
    loginfile::Contents c = loginfile::Parse(loginfile::Build(R"(a"b<c>&d)", false));
    EXPECT_EQ(c.uid, std::optional<std::string>(R"(a"b<c>&d)"));
    EXPECT_EQ(c.reg, std::optional<bool>(false));
    EXPECT_FALSE(c.fault);
}

TEST(LoginFile, MalformedTextsKeepWhatWasReadBeforeTheFault) {
    struct Case {
        const char* text;
        // An empty optional means the attribute was not read, which stays distinct from a reg that
        // was read as false.
        std::optional<std::string> uid;
        std::optional<bool> reg;
        bool fault;
    };
    const Case cases[] = {
        {R"(<save><info uid="id" reg="tRuE"/></save>)", "id", true, false},
        {R"(<save><info uid="id"/></save>)", "id", std::nullopt, false},  // no reg: false stays
        {R"(<save><info reg="False"/></save>)", std::nullopt, false, false},
        {R"(<save><info uid="id" reg="yes"/></save>)", "id", std::nullopt, true},
        {R"(<save></save>)", std::nullopt, std::nullopt, true},
        {R"(<other><info uid="id"/></other>)", std::nullopt, std::nullopt, true},
        {"not xml at all <", std::nullopt, std::nullopt, true},
        {"", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        loginfile::Contents got = loginfile::Parse(c.text);
        EXPECT_EQ(got.uid, c.uid);
        EXPECT_EQ(got.reg, c.reg);
        // Just the presence of a fault is compared, so its content can change without touching the
        // table.
        EXPECT_EQ(got.fault.has_value(), c.fault);
    }
}

}  // namespace
