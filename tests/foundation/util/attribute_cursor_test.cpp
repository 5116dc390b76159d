#include "foundation/util/attribute_cursor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Forty attributes a0..a39, and a second a35 after them.
std::string ManyAttributes() {
    std::string xml = "<e";
    for (int i = 0; i < 40; ++i) xml += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return xml + " a35=\"again\"/>";
}

// Whatever the order of the reads, the cursor finds what pugixml's own lookup
// by name finds: the first of two same-named attributes, nothing for a name
// the element lacks.
TEST(AttributeCursor, FindsWhatTheLookupByNameFinds) {
    struct Case {
        std::string element;
        std::vector<const char*> reads;
    };
    const std::vector<Case> cases = {
        {R"(<e a="1" b="2" c="3"/>)", {"a", "b", "c", "a", "c"}},
        {R"(<e a="1" b="2" c="3"/>)", {"c", "b", "a", "d", "b"}},
        // Same-named attributes, asked for before, after and between the rest.
        {R"(<e a="1" n="x" b="2" n="y"/>)", {"b", "n"}},
        {R"(<e a="1" n="x" b="2" n="y"/>)", {"a", "b", "n", "n"}},
        {R"(<e a="1" n="x" b="2" n="y"/>)", {"missing", "n"}},
        {R"(<e n="x" n="y" a="1"/>)", {"a", "n"}},
        // Names alike in their first bytes, an empty value and an empty name.
        {R"(<e val_1="1" val_2="2" va="3" v=""/>)", {"val_2", "val_1", "va", "v", "val_3", ""}},
        {R"(<e/>)", {"a", "a"}},
        // More attributes than the cursor remembers.
        {ManyAttributes(), {"a0", "a39", "a35", "a1", "a35", "a40"}},
        {ManyAttributes(), {"a36", "a35", "a34"}},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.element.c_str())) << c.element;
        pugi::xml_node element = doc.document_element();
        xmltext::AttributeCursor cursor(element);
        std::string asked;
        for (const char* name : c.reads) {
            asked += std::string(" ") + name;
            pugi::xml_attribute expected = element.attribute(name);
            EXPECT_EQ(cursor.Find(name), expected) << c.element << " reads" << asked;
        }
    }
}

TEST(AttributeCursor, StartsOverOnAnotherElement) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<r><e a="1" b="2"/><e b="3" a="4"/></r>)"));
    pugi::xml_node first = doc.document_element().first_child();
    pugi::xml_node second = first.next_sibling();
    xmltext::AttributeCursor cursor(first);
    EXPECT_STREQ(cursor.Find("b").value(), "2");
    EXPECT_TRUE(cursor.IsOn(first));
    EXPECT_FALSE(cursor.IsOn(second));
    cursor.Reset(second);
    EXPECT_TRUE(cursor.IsOn(second));
    EXPECT_STREQ(cursor.Find("a").value(), "4");
    EXPECT_STREQ(cursor.Find("b").value(), "3");
}

}  // namespace
