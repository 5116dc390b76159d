/*
 * Checks how single values become text and are read back in a fixed form that does not depend on
 * the device language. Writing and reading are tested as a pair for floats, the parsers must
 * refuse text that is not entirely a value of their kind, and XmlSafe replaces characters that XML
 * cannot hold.
 */
#include "profile/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ValueText, FloatsInTheGeneralFormWithSevenDigits) {
    struct Row {
        float value;
        const char* text;
    };
    const Row rows[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.5f, "0.5"},
        {123.25f, "123.25"},
        {0.1f, "0.1"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {-2.5f, "-2.5"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.0f / 3.0f, "0.3333333"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(valuetext::Float(row.value), row.text);
        auto back = valuetext::ParseFloat(row.text);
        ASSERT_TRUE(back) << row.text;
        // The text can lose digits: 1.234568E+07 reads back as 12345680, not 12345678.
        // EXPECT_FLOAT_EQ accepts that, as the two are only 2 float steps apart and it allows 4.
        EXPECT_FLOAT_EQ(*back, row.value) << row.text;
    }
    EXPECT_EQ(valuetext::Float(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_TRUE(std::isnan(*valuetext::ParseFloat("NaN")));
    EXPECT_EQ(valuetext::Float(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(ValueText, ReadsOnlyWholeValuesOfTheirKind) {
    EXPECT_EQ(valuetext::ParseInt32("-42"), -42);
    EXPECT_EQ(valuetext::ParseInt64("1234567890123"), 1234567890123);
    // The last entry is one above the largest 32-bit value, so overflow is refused rather than
    // wrapped.
    for (const char* bad : {"", " 1", "1 ", "1.5", "0x10", "abc", "2147483648"})
        EXPECT_FALSE(valuetext::ParseInt32(bad)) << '"' << bad << '"';
    EXPECT_FALSE(valuetext::ParseFloat("1,5"));  // never the comma of a device language
    EXPECT_FALSE(valuetext::ParseFloat(""));
    EXPECT_EQ(valuetext::ParseBool("True"), true);
    EXPECT_EQ(valuetext::ParseBool("fALSE"), false);
    EXPECT_FALSE(valuetext::ParseBool("yes"));
    EXPECT_STREQ(valuetext::Bool(true), "True");
}

TEST(ValueText, TypedTextKeepsWhatXmlCanHold) {
    EXPECT_EQ(valuetext::XmlSafe("Ann \"<&>\"\t\n\r 김"), "Ann \"<&>\"\t\n\r 김");
    // The literal is split because "\x01b" would be read as one longer hex escape. The length is
    // given here, and must be for "x\0y" below, which would otherwise end at the zero byte.
    EXPECT_EQ(valuetext::XmlSafe(std::string("a\x01"
                                             "b\x1f",
                                             4)),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_EQ(valuetext::XmlSafe(std::string("x\0y", 3)), "x\xEF\xBF\xBDy");
    EXPECT_EQ(valuetext::XmlSafe("bad\xFF"), "bad\xEF\xBF\xBD");    // not UTF-8
    // These bytes are valid UTF-8, but XML does not allow the character.
    EXPECT_EQ(valuetext::XmlSafe("\xEF\xBF\xBF"), "\xEF\xBF\xBD");  // U+FFFF
}

}  // namespace
