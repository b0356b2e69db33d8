/*
 * Checks behaviour that the value types have in common: cutting a field out of a record, telling
 * escaped separators from real ones, grouping digits with commas, and the defaults a type falls
 * back on. The last test covers calls that break a precondition and must stop the process. The
 * tests share no state, and each makes its own types on the stack.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

TEST(DvDataType, ReadFromStringEndsAtTheUnescapedSeparator)
{
    DvStringType t;
    struct Case {
        const char* record;
        char backslashFlag;
        const char* fieldText;  // what the type was handed (decoded when escapes are on)
        size_t cursorAt;
    };
    // With escapes on, the tab at index 2 of the first record follows a lone backslash and belongs
    // to the field, which ends at the tab at 4. In the second, the two backslashes form a pair, so
    // the tab at 3 does end it. With escapes off, the first tab ends the field and the backslashes
    // stay in the text.
    const Case cases[] = {
        {"a\\\tb\tc", 1, "a\tb", 4},
        {"a\\\\\tb", 1, "a\\", 3},
        {"a\\\tb\tc", 0, "a\\", 2},
        {"a\\\\\tb", 0, "a\\\\", 3},
        {"last", 1, "last", 4},
        {"\tx", 1, "", 0},
        {"a\\\t", 1, "a\t", 3},
    };
    for (const Case& c : cases) {
        // A writable copy, because the separator is overwritten during the read and then put back.
        std::string record = c.record;
        char* cursor = &record[0];
        const char* cell = nullptr;
        EXPECT_EQ(t.readFromString(&cell, cursor, '\t', c.backslashFlag), 0) << c.record;
        EXPECT_STREQ(cell, c.fieldText) << c.record;
        EXPECT_EQ(size_t(cursor - record.c_str()), c.cursorAt) << c.record;
        EXPECT_EQ(record, c.record);  // the separator is restored
        t.freeData(&cell);
    }
    DvIntType i;
    std::string record = "12,x";
    char* cursor = &record[0];
    int v = 0;
    EXPECT_EQ(i.readFromString(&v, cursor, ',', 0), 0);
    EXPECT_EQ(v, 12);
    // The cursor stops on the separator, so the caller steps over it before the next field.
    cursor++;
    EXPECT_EQ(i.readFromString(&v, cursor, ',', 0), DVE_BAD_INTEGER_FORMAT);
    // Even a field that fails to convert is consumed.
    EXPECT_EQ(*cursor, '\0');
}

TEST(DvDataType, ValidBackslashes)
{
    const char* s = "ab\\\\\\,";
    // Three backslashes stand before the comma at index 5, an odd number, so it is escaped. Only
    // two stand before index 4.
    EXPECT_TRUE(DvDataType::validBackslashes(s, s + 5));
    EXPECT_FALSE(DvDataType::validBackslashes(s, s + 4));
    const char* t = "\\,";
    EXPECT_TRUE(DvDataType::validBackslashes(t, t + 1));
    const char* end = "x\\";
    // One backslash precedes the terminator, yet the end of the text cannot be escaped.
    EXPECT_FALSE(DvDataType::validBackslashes(end, end + 2));
}

TEST(DvNumberType, Commafy)
{
    struct Case {
        const char* in;
        const char* stops;
        const char* out;
    };
    // Grouping ends at the first of the stop characters: "-123456.789" gets its comma before 456
    // and keeps its fraction, and "1e+16" has one digit to group. Signs and leading blanks do not
    // count as digits.
    const Case cases[] = {
        {"999", "", "999"},
        {"1000", "", "1,000"},
        {"-1234", "", "-1,234"},
        {"-123456.789", ".eE", "-123,456.789"},
        {"1e+16", ".eE", "1e+16"},
        {"1234567.5", ".eE", "1,234,567.5"},
        {"123456", "", "123,456"},
        {"  1234", "", "  1,234"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        DvNumberType::commafy(c.in, out, c.stops);
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

TEST(DvDataType, SharedZeroAndDefaults)
{
    DvIntType i;
    DvDoubleType d;
    DvStringType s;
    EXPECT_EQ(std::memcmp(d.zerop(), "\0\0\0\0\0\0\0\0", 8), 0);
    EXPECT_EQ(DvStringType::text(s.zerop()), nullptr);
    // A null function pointer tells the caller that the type lacks the operation.
    EXPECT_EQ(s.negateFunc(), nullptr);
    EXPECT_EQ(d.modulusFunc(), nullptr);
    EXPECT_EQ(d.bitAndFunc(), nullptr);
    EXPECT_EQ(s.lookupFunc(), nullptr);
    EXPECT_FALSE(s.supportsIntValue());
    EXPECT_FALSE(i.isOverflow(i.nullp()));
    int cells[3] = {1, 2, 3};
    EXPECT_EQ(i.index(cells, 2), &cells[2]);
    int copy[3];
    i.copyValues(cells, copy, 3);
    EXPECT_EQ(copy[2], 3);
}

TEST(DvDataTypeDeathTest, BrokenPreconditionsStop)
{
    DvStringType s;
    DvFixedStringType wide(20);
    const char* cell = "x";
    // The death check runs the statement in a child process and matches its error output against a
    // regular expression, which is why brackets and stars are escaped below.
    EXPECT_DEATH(s.intValue(&cell), "Assertion failed: FALSE");
    EXPECT_DEATH(s.setFromDouble(&cell, 1.0), "Assertion failed: FALSE");
    EXPECT_DEATH(wide.zerop(), "size\\(\\) <= MAX_SIZE");
    DvDoubleType d;
    double v = 1;
    EXPECT_DEATH(d.stringValue(&v, DV_STRING_FORMAT, nullptr), "FALSE");
    int zero = 0;
    EXPECT_DEATH((d.*d.divideByIntFunc())(&v, &zero, &v), "\\*\\(int \\*\\)p2 != 0");
}
