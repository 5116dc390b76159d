/*
 * Checks the parser for coloured text markup: which tags vanish from the shown text, how nested
 * colours split it into runs, and which colour names and codes are accepted.
 */
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"

namespace {

using engine::ParseColor;
using engine::ParseRichText;
using engine::StripRichText;

TEST(RichTextTest, ShownTextDropsOnlyWellFormedMarkup) {
    struct Case {
        const char* in;
        const char* shown;
    };
    // A tag with a bad value stays as plain text, and so does the closing tag that would have
    // matched it. A valid opening tag is dropped even if it is never closed.
    const Case cases[] = {
        {"plain", "plain"},
        {"<color=red>5.0</color> left", "5.0 left"},
        {"<color=#ff000080>a</color><b>b</b><i>c</i><size=20>d</size>", "abcd"},
        {"<color=red>open to the end", "open to the end"},
        {"a < b > c", "a < b > c"},
        {"</color>closing nothing", "</color>closing nothing"},
        {"<color=notacolour>x</color>", "<color=notacolour>x</color>"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<size=-3>x</size>", "<size=-3>x</size>"},
        {"<unknown>x", "<unknown>x"},
        {"<color=red", "<color=red"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichText(c.in), c.shown) << c.in;
}

TEST(RichTextTest, RunsCarryNestedColours) {
    glm::vec4 base(1, 1, 1, 1);
    auto runs = ParseRichText("a<color=red>b<color=#00ff00>c</color>d</color>e", base);
    // Each change of colour starts a new run. Closing the green tag returns to the red around it,
    // not to the base colour.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].color, base);
    EXPECT_EQ(runs[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(runs[2].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(runs[3].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(runs[4].color, base);
    EXPECT_EQ(runs[2].text, "c");

    // The last two digits are the alpha: hex 80 is 128, about 0.5.
    EXPECT_EQ(ParseColor("#ff000080"), glm::vec4(1, 0, 0, 128 / 255.0f));
    // Quotes around a name are accepted.
    EXPECT_EQ(ParseColor("\"white\""), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(ParseColor("#gg0000"), std::nullopt);
}

}  // namespace
