/*
 * Checks percent-encoding against a table of inputs and expected outputs, then the encoding of a
 * whole form, where escaped names and values are joined with = and &.
 */
#include "engine/net/EscapeURL.h"
#include "engine/net/WebForm.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char* input;
    const char* expected;
};

TEST(EscapeURL, EncodesAllButUnreserved) {
    const EscapeCase cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"a&b=c+d", "a%26b%3Dc%2Bd"},
        {"/path?q#f", "%2Fpath%3Fq%23f"},
        {"100%", "100%25"},
        {"caf\xC3\xA9", "caf%C3%A9"},              // é: one %XX per UTF-8 byte, uppercase
        {"\xE2\x82\xAC", "%E2%82%AC"},             // €
        {"\xF0\x9F\x9A\x80", "%F0%9F%9A%80"},      // a four-byte character
        {"line\nend\t", "line%0Aend%09"},
        {"*'()!:@,;$", "%2A%27%28%29%21%3A%40%2C%3B%24"},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(engine::EscapeURL(c.input), c.expected) << "input: " << c.input;
}

TEST(EscapeURL, KeepsNulBytes) {
    // The length 3 is needed: built from the bare literal, the string would end at the NUL and
    // hold just "a".
    EXPECT_EQ(engine::EscapeURL(std::string("a\0b", 3)), "a%00b");
}

TEST(WebForm, EncodesFieldsInInsertionOrderWithRepeats) {
    engine::WebForm form;
    EXPECT_EQ(form.Encode(), "");
    form.AddField("zeta", "last letter");
    form.AddField("alpha", -42);
    form.AddField("zeta", "a&b=c");
    // An empty name with an empty value still counts as a field and encodes to a lone =, hence the
    // "&=" that ends the expected text.
    form.AddField("", "");
    EXPECT_EQ(form.Encode(), "zeta=last%20letter&alpha=-42&zeta=a%26b%3Dc&=");
    ASSERT_EQ(form.fields().size(), 4u);
    EXPECT_EQ(form.fields()[1], (std::pair<std::string, std::string>("alpha", "-42")));
}

}  // namespace
