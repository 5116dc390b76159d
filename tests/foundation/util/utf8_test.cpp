/*
 * Checks how UTF-8 text is cut into one string per code point, for one-, three- and four-byte
 * characters and for bytes that do not decode.
 */
#include "foundation/util/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, SplitsByCodePoint) {
    EXPECT_EQ(utf8::SplitCodePoints("ab"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(utf8::SplitCodePoints("좀비"), (std::vector<std::string>{"좀", "비"}));
    EXPECT_EQ(utf8::SplitCodePoints("丧尸😀"), (std::vector<std::string>{"丧", "尸", "😀"}));
    EXPECT_TRUE(utf8::SplitCodePoints("").empty());
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // A lone continuation byte, a truncated sequence and an overlong form.
    EXPECT_EQ(utf8::SplitCodePoints("a\x80"), (std::vector<std::string>{"a", replacement}));
    // EC opens a three-byte sequence that stops after two bytes, and both bytes are replaced,
    // giving two characters rather than one.
    EXPECT_EQ(utf8::SplitCodePoints("\xEC\xA2"),
              (std::vector<std::string>{replacement, replacement}));
    EXPECT_EQ(utf8::SplitCodePoints("\xC0\xAF").front(), replacement);
}

}  // namespace
