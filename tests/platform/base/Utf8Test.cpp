// UTF-8 repair and cuts between characters.
#include <gtest/gtest.h>

#include "platform/base/Utf8.h"

// Well-formed sequences stay; any byte outside one is taken as the code point of the same value
// and encoded in two bytes, so 0xE9 becomes C3 A9.
TEST(Utf8, RepairReadsStrayBytesAsLatin1)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"C\xC3\xB4te", "C\xC3\xB4te"},
        {"caf\xE9", "caf\xC3\xA9"},                        // Latin-1
        {"\xE6\x97\xA5\xF0\x9F\x98\x80", "\xE6\x97\xA5\xF0\x9F\x98\x80"},
        {"x\xC3", "x\xC3\x83"},                            // cut short at the end
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                  // overlong
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},      // a surrogate
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(utf8Repaired(c.in), c.out) << c.in;
}

TEST(Utf8, CutsFallBetweenCharacters)
{
    const std::string ivory = "C\xC3\xB4te";  // C, o circumflex (2 bytes), t, e
    EXPECT_EQ(utf8Prefix(ivory, 10), ivory);
    // The two-byte character ends exactly at 3 and is kept; a limit of 2 would split it, so the
    // cut falls back to 1.
    EXPECT_EQ(utf8Prefix(ivory, 3), "C\xC3\xB4");
    EXPECT_EQ(utf8Prefix(ivory, 2), "C");
    EXPECT_EQ(utf8Prefix(ivory, 1), "C");
    EXPECT_EQ(utf8Prefix(ivory, 0), "");
    EXPECT_EQ(utf8Length(ivory), 4u);
    // The stray byte counts as one character.
    EXPECT_EQ(utf8Length("caf\xE9"), 4u);

    // Characters of 1, 2 and 3 bytes come off whole, from the end; a further call on the empty
    // text changes nothing.
    std::string text = "a\xC3\xBC\xE6\x97\xA5";
    utf8PopBack(text);
    EXPECT_EQ(text, "a\xC3\xBC");
    utf8PopBack(text);
    EXPECT_EQ(text, "a");
    utf8PopBack(text);
    EXPECT_EQ(text, "");
    utf8PopBack(text);
    EXPECT_EQ(text, "");
}
