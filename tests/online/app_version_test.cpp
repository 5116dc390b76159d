#include "online/app_version.h"

#include <gtest/gtest.h>

namespace {

TEST(AppVersion, ComparesPartByPartAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"1.2.10", "1.3.0", -1},  // joining the digits would call 1210 newer than 130
        {"1.3.0", "1.2.10", 1},
        {"1.2.0", "1.1.9", 1},
        {"1.10", "1.9", 1},
        {"1.0.0", "1.0.0", 0},
        {"1.2", "1.2.0", 0},  // a missing part is 0
        {"1.2", "1.2.1", -1},
        {"2", "1.99.99", 1},
        {"01.2", "1.2", 0},
        // Unreadable on either side: equal, whatever the other says.
        {"", "9.9.9", 0},
        {"1.2.x", "1.0", 0},
        {"1..2", "0.1", 0},
        {"1.2.", "0.1", 0},
        {"v1.2", "0.1", 0},
        {"1.-2", "0.1", 0},
        {"1.99999999999", "1.0", 0},  // a part past 32 bits is no number here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        int got = appversion::Compare(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
    }
}

}  // namespace
