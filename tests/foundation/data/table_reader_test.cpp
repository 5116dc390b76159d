/*
 * Checks how attribute text in the design tables becomes whole numbers, decimals and flags, and
 * how failures are reported. The free parse functions take one string; the number parsers return
 * an empty optional for text they refuse. Record readers walk the XML records and throw a
 * TableError instead, with the file, line, record and element in its message. The two roads are
 * tied together by reading the same texts through both and comparing, so a change to one has to be
 * matched in the other.
 */
#include "foundation/data/table_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

// Empty text reads as 0, but a lone space is refused, so "nothing there" and "blank" are different
// inputs. Outer whitespace and a single leading plus are accepted. The two range limits parse, and
// one step beyond either gives no value instead of wrapping.
TEST(TableReads, Integers) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"", 0},
        {"7", 7},
        {" 7 ", 7},
        {"\t-12\n", -12},
        {"+3", 3},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"7.0", std::nullopt},
        {"7,5", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTableInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(TableReads, Numbers) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // A decimal comma, hexadecimal and the words for infinity and not-a-number are all refused. So
    // is 1e39, which is a valid double but lies above the largest float (about 3.4e38).
    const Case cases[] = {
        {"", 0.0f},
        {"1.5", 1.5f},
        {" -0.25 ", -0.25f},
        {"+2", 2.0f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {".5", 0.5f},
        {"150.5", 150.5f},
        {"0.1", 0.1f},  // rounded to single precision from the double
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"-inf", std::nullopt},
        {"1e39", std::nullopt},
        {"--1", std::nullopt},
        {" ", std::nullopt},
        {"0x1p3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTableNumber(c.text), c.value) << '"' << c.text << '"';
}

// Plain decimals take a shorter road than the general reading; both must
// give the same float for every such text, up to the longest and most
// precise ones.
TEST(TableReads, PlainDecimalsReadExactlyAsTheGeneralForm) {
    // The fixed seed makes each run produce the same 20000 texts, so a failure can be repeated.
    std::mt19937 random(14);
    for (int i = 0; i < 20000; ++i) {
        int digits = 1 + static_cast<int>(random() % 17);
        // The remainder is cast to int before 1 is taken off, as the generator's numbers are
        // unsigned and could not become -1. With 3 digits the result runs from -1 to 3: 0 puts the
        // point in front (".123") and 3 puts it at the end ("123.").
        int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: no point
        std::string text = random() % 4 == 0 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (point == digits) text += '.';
        // The reference is read without its sign and negated afterwards. At least one digit was
        // added above, so front() has a character to look at and the text is not empty once the
        // sign is gone.
        std::string_view unsigned_text = text;
        if (unsigned_text.front() == '-') unsigned_text.remove_prefix(1);
        double reference = 0.0;
        std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(),
                        reference);
        if (text.front() == '-') reference = -reference;
        // The reference is read as a double and then narrowed, so this also pins the rounding to
        // float. The assert ends the test at the first mismatch instead of printing thousands.
        ASSERT_EQ(ParseTableNumber(text), static_cast<float>(reference)) << text;
    }
}

// A record's whole numbers and decimals take a shorter road for plain
// digits; each text must read as the general rules read it, or fail where
// they fail.
TEST(TableReads, RecordReadsFollowTheGeneralRules) {
    const char* texts[] = {"0",
                           "7",
                           "-0",
                           "007",
                           "123456789",
                           "-123456789",
                           "1234567890",
                           "2147483647",
                           "2147483648",
                           "-2147483648",
                           "-",
                           "--1",
                           "1-",
                           "12a",
                           " 5",
                           "+5",
                           "",
                           "99999999999",
                           "0x1",
                           "1.5",
                           "-.5",
                           ".",
                           "5.",
                           "-0.25",
                           "1..2",
                           "0.1",
                           "1e3",
                           "-1e39",
                           "1234567890123456.5"};
    for (const char* text : texts) {
        // Each text is pasted straight into the attribute, which works because none of them holds
        // a quote or other markup character.
        auto table =
            TableSource::FromText("Data/t", std::string("<root><r v=\"") + text + "\"/></root>");
        std::optional<int32_t> whole;
        std::optional<float> number;
        ForEachRecord(*table, [&](RecordReader& r) {
            // Each read has its own try block, since a text may fail as one kind and pass as the
            // other: "1.5" throws as a whole number but must still be read as the decimal 1.5.
            try {
                whole = r.Int("v");
            } catch (const TableError&) {
                whole = std::nullopt;
            }
            try {
                number = r.Number("v");
            } catch (const TableError&) {
                number = std::nullopt;
            }
        });
        // The expected values come from the free parse functions, so this shows agreement between
        // the two roads; whether the values themselves are right is settled by the tests above.
        EXPECT_EQ(whole, ParseTableInteger(text)) << '"' << text << '"';
        EXPECT_EQ(number, ParseTableNumber(text)) << '"' << text << '"';
    }
}

TEST(TableReads, FlagsAreTrueOnlyForLowercaseTrue) {
    // Flags have no error case: whatever is not exactly "true" counts as false. Whitespace is not
    // trimmed here as it is for numbers, so " true" is false as well.
    EXPECT_TRUE(ParseTableFlag("true"));
    for (const char* text : {"True", "TRUE", "1", "", "yes", " true"})
        EXPECT_FALSE(ParseTableFlag(text)) << text;
}

TEST(TableReads, RecordReadsAndErrorsNameTheirPlace) {
    auto table = TableSource::FromText("Data/weapon",
                                       "<root>\n"
                                       "  <weapon id=\"5\" name=\"Gun\" hide=\"True\"/>\n"
                                       "  <weapon id=\"6\" name=\"Bad\" name=\"Second\">\n"
                                       "    <stats power=\"12.5\"/>\n"
                                       "  </weapon>\n"
                                       "</root>");
    std::vector<std::string> names;
    std::string error;
    try {
        ForEachRecord(*table, [&](RecordReader& r) {
            names.push_back(r.Text("name"));  // the first of two same-named attributes counts
            EXPECT_EQ(r.Text("missing"), "");
            EXPECT_EQ(r.Int("missing"), 0);
            EXPECT_EQ(r.Number("missing"), 0.0f);
            EXPECT_FALSE(r.Flag("hide"));
            // The first record has no stats child, so its node tests false and is skipped. In the
            // second, "12.5" is not a whole number and the exception leaves the walk; "Bad" is in
            // the list by then because the name is read first.
            if (pugi::xml_node stats = r.Child("stats")) r.Int(stats, "power");
        });
    } catch (const TableError& e) {
        error = e.what();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Gun", "Bad"}));
    EXPECT_EQ(error,
              "Data/weapon.xml line 4, record 2 (id=\"6\"), element <stats>: attribute \"power\" "
              "is \"12.5\", "
              "not a whole number");
}

TEST(TableReads, BrokenXmlNamesItsLine) {
    try {
        TableSource::FromText("Data/item", "<root>\n<item id=\"1\">\n</root>\n");
        FAIL() << "no error";
    } catch (const TableError& e) {
        EXPECT_NE(std::string(e.what()).find("Data/item.xml line 3: not well-formed XML"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
