// Conversion, null test and the text nodes.
#include <string>

#include <gtest/gtest.h>

#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/exps/DvIsNullExp.h"
#include "lib/dv/exps/DvRegexExp.h"
#include "lib/dv/exps/DvStringExp.h"
#include "lib/dv/exps/DvStrstrExp.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

// Each node wraps a constant, and whether the conversion is possible is settled at construction,
// so getError is read straight after it and only an accepted node is evaluated.
TEST(DvConvertExp, ChoosesAConverterOrRecordsTheFailure)
{
    // A null converter lets the target type choose: an integer as text.
    Held text(new DvConvertExp(new DvConstantExp(1234567), new DvStringType, nullptr));
    EXPECT_EQ(text->getError(), DVE_NO_ERROR);
    EXPECT_TRUE(text->isConstant());
    // The child is a constant, so no table or row is needed and evaluateInternal gets null.
    void* cell = text->evaluateInternal(nullptr);
    EXPECT_STREQ(asText(cell), "1234567");
    // The node owns the texts it makes: evaluating again frees the last.
    EXPECT_STREQ(asText(text->evaluateInternal(nullptr)), "1234567");

    // Text to integer is refused by type, not by content: "12" would parse, yet the node records
    // the error.
    Held number(new DvConvertExp(new DvConstantExp("12"), new DvIntType, nullptr));
    EXPECT_EQ(number->getError(), DVE_INCOMPATIBLE_TYPE);
    // The fraction is dropped, not rounded: 2.75 gives 2, where rounding would give 3.
    Held narrowing(new DvConvertExp(new DvConstantExp(2.75), new DvIntType, nullptr));
    EXPECT_EQ(asInt(narrowing->evaluateInternal(nullptr)), 2);
    EXPECT_STREQ(narrowing->typeName(), "ConvertExp");
}

TEST(DvIsNullExp, IsNeverNull)
{
    TestTable t;
    // Both columns have the same shape: null in row 0, the zero or empty value in row 1, an
    // ordinary value in row 2. One expected array therefore serves both, and 0 and "" must count
    // as values.
    t.addInt("i", {NI, 0, 5});
    t.addString("s", {nullptr, "", "x"});
    Held i(new DvIsNullExp(new DvColumnNameExp(DvName("i"), t.get())));
    Held s(new DvIsNullExp(new DvColumnNameExp(DvName("s"), t.get())));
    int expected[] = {1, 0, 0};
    for (dvCount r = 0; r < 3; r++) {
        EXPECT_EQ(intAt(i.get(), t.get(), r), expected[r]) << r;
        EXPECT_EQ(intAt(s.get(), t.get(), r), expected[r]) << r;
    }
    // The answer depends on the row because the child reads a column, so the node must not be
    // folded to a constant.
    EXPECT_FALSE(i->isConstant());
}

TEST(DvDowncaseExp, LowerCasesIntoItsOwnGrowingBuffer)
{
    std::string longText(20000, 'Q');
    TestTable t;
    t.addString("s", {"MiXeD Case 42", nullptr, longText.c_str()});
    Held d(new DvDowncaseExp(new DvColumnNameExp(DvName("s"), t.get())));
    // The returned pointer leads into the node's buffer and its text lasts only until the next
    // evaluation, so row 0 is checked before row 1 is evaluated.
    void* first = d->evaluate(t.get(), 0);
    EXPECT_STREQ(asText(first), "mixed case 42");
    void* second = d->evaluate(t.get(), 1);
    EXPECT_EQ(first, second);  // the same node overwrites its earlier text
    // A null string comes out as the text "?", not as a null pointer.
    EXPECT_STREQ(asText(second), "?");
    // Longer than the first buffer: kept whole.
    EXPECT_EQ(std::string(asText(d->evaluate(t.get(), 2))), std::string(20000, 'q'));
    // A short text after the long one must end at its own length, with none of the 20000 letters
    // showing behind it.
    EXPECT_STREQ(asText(d->evaluate(t.get(), 0)), "mixed case 42");
    // A child that is not a string stops the program in the constructor; unlike a refused
    // conversion, it is not recorded for getError.
    EXPECT_DEATH(new DvDowncaseExp(new DvConstantExp(1)),
                 "child->type\\(\\)->isSubClass\\(DvStringType::getClassTypeId\\(\\)\\)");
}

TEST(DvStrstrExp, SubstringSearch)
{
    TestTable t;
    t.addString("s", {"Saskatoon", nullptr, ""});
    struct Case {
        const char* sought;
        int expected[3];
    } cases[] = {
        {"", {1, 1, 1}},
        {"?", {0, 1, 0}},  // nulls are the text "?"
        {"kato", {1, 0, 0}},
        {"Kato", {0, 0, 0}},
    };
    // The answer is 1 or 0 and case counts: "kato" is inside "Saskatoon", "Kato" is not. Empty
    // sought text is found in every row, even the null and the empty one.
    for (const Case& c : cases) {
        Held e(new DvStrstrExp(new DvColumnNameExp(DvName("s"), t.get()), new DvConstantExp(c.sought)));
        for (dvCount r = 0; r < 3; r++) EXPECT_EQ(intAt(e.get(), t.get(), r), c.expected[r]) << c.sought << r;
    }
}

TEST(DvRegexExp, ExtendedPatterns)
{
    TestTable t;
    t.addString("s", {"Regina", "Red Deer", nullptr, "abc123"});
    struct Case {
        const char* pattern;
        int expected[4];
    } cases[] = {
        {"", {0, 0, 0, 0}},  // an empty pattern is false
        {"^Re", {1, 1, 0, 0}},
        {"(gi|De)", {1, 1, 0, 0}},
        {"[0-9]+$", {0, 0, 0, 1}},
        {"\\?", {0, 0, 1, 0}},
    };
    // Patterns match anywhere in the text unless anchored: "(gi|De)" finds "gi" in "Regina" and
    // "De" in "Red Deer". The null row is matched as the text "?", which is why only "\\?" finds
    // it.
    for (const Case& c : cases) {
        Held e(new DvRegexExp(new DvColumnNameExp(DvName("s"), t.get()), new DvConstantExp(c.pattern)));
        ASSERT_EQ(e->getError(), DVE_NO_ERROR) << c.pattern;
        for (dvCount r = 0; r < 4; r++) EXPECT_EQ(intAt(e.get(), t.get(), r), c.expected[r]) << c.pattern << r;
    }
    // A pattern that varies by row is compiled when it changes; one that
    // does not compile matches nothing.
    TestTable p;
    // Rows 0 and 1 share a pattern, row 2 changes it, row 3 has one that does not compile and row
    // 4 an empty one.
    p.addString("text", {"apple", "apple", "banana", "x", "x"});
    p.addString("pat", {"^a", "^a", "an+a$", "(", ""});
    Held byRow(new DvRegexExp(new DvColumnNameExp(DvName("text"), p.get()),
                              new DvColumnNameExp(DvName("pat"), p.get())));
    // Patterns from a column are not known until a row is evaluated, so the bad one in row 3
    // cannot show up as a construction error.
    EXPECT_EQ(byRow->getError(), DVE_NO_ERROR);
    int expected[] = {1, 1, 1, 0, 0};
    for (dvCount r = 0; r < 5; r++) EXPECT_EQ(intAt(byRow.get(), p.get(), r), expected[r]) << r;
}
