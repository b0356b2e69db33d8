/*
 * Checks the int cell type: texts, parsing, arithmetic, comparison, table lookup and conversions,
 * with INT32_MIN as the null. Operations come from getters as member function pointers, and a null
 * pointer means the operation is not offered. Arithmetic wraps in 32 bits, so a result that lands
 * on INT32_MIN reads as null. Lookup yields an index and a fraction that linearInterp takes as its
 * input. The division test replaces the global error handler and has to restore it.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"

namespace {

const int NUL = INT32_MIN;

std::vector<std::string> reported;
void recordError(const char* message) { reported.push_back(message); }

}  // namespace

TEST(DvIntType, TextForms)
{
    DvIntType t;
    struct Case {
        int value;
        StringValueFlag flag;
        const char* format;
        const char* text;
    };
    // Readable and compact texts group thousands; precise and plain ones do not unless the format
    // has a comma, as in %,d. An int is converted to suit a format such as %5.1f. %% is literal
    // text and does not count as the one conversion allowed. A null prints ? without the format's
    // width.
    const Case cases[] = {
        {1234567, DV_STRING_READABLE, nullptr, "1,234,567"},
        {1234567, DV_STRING_PRECISE, nullptr, "1234567"},
        {1234567, DV_STRING_PLAIN, nullptr, "1234567"},
        {1234567, DV_STRING_PRECISE, "%,d", "1,234,567"},
        {1234567, DV_STRING_PRECISE, "%5.1f", "1234567.0"},
        {1234567, DV_STRING_PRECISE, "%s", "***"},
        {1234567, DV_STRING_PRECISE, "%,.1f", "1,234,567.0"},
        {-1234, DV_STRING_COMPACT, nullptr, "-1,234"},
        {-123456, DV_STRING_READABLE, nullptr, "-123,456"},
        {999, DV_STRING_READABLE, nullptr, "999"},
        {1000, DV_STRING_READABLE, nullptr, "1,000"},
        {0, DV_STRING_COMPACT, nullptr, "0"},
        {NUL, DV_STRING_READABLE, nullptr, "?"},
        {NUL, DV_STRING_PRECISE, "%5d", "?"},
        {42, DV_STRING_PRECISE, "%05d", "00042"},
        {42, DV_STRING_PRECISE, "(%x)", "(2a)"},
        {42, DV_STRING_FORMAT, "n=%d%%", "n=42%"},
        {42, DV_STRING_PRECISE, "%ld", "42"},
        // Formats that are not one safe conversion print "***".
        {42, DV_STRING_FORMAT, "%n", "***"},
        {42, DV_STRING_PRECISE, "%d %d", "***"},
        {42, DV_STRING_PRECISE, "%*d", "***"},
        {42, DV_STRING_PRECISE, "%p", "***"},
        {42, DV_STRING_PRECISE, "%c", "***"},
        {42, DV_STRING_PRECISE, "no conversion", "***"},
        {42, DV_STRING_PRECISE, "trailing %", "***"},
        {42, DV_STRING_PRECISE, "%99999d", "***"},
        {42, DV_STRING_PRECISE, "%d%s", "***"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(t.stringValue(&c.value, c.flag, c.format), c.text)
            << c.value << " " << (c.format ? c.format : "(none)");
}

TEST(DvIntType, Parsing)
{
    DvIntType t;
    struct Case {
        const char* text;
        dvError err;
        int value;
    };
    // Numbers out of range stop at the nearest limit without an error. The lower limit is the
    // null, so -99999999999 reads as null, as does -2147483648. Unlike the double parser, this one
    // refuses 0x10. Refused texts leave the cell at 5.
    const Case cases[] = {
        {" 42 ", 0, 42},
        {"-17", 0, -17},
        {"+8", 0, 8},
        {"?", 0, NUL},
        {"  ?  ", 0, NUL},
        {"-2147483648", 0, NUL},
        {"2147483647", 0, INT32_MAX},
        {"99999999999", 0, INT32_MAX},
        {"-99999999999", 0, NUL},
        {"", DVE_BAD_INTEGER_FORMAT, 5},
        {"   ", DVE_BAD_INTEGER_FORMAT, 5},
        {"4x", DVE_BAD_INTEGER_FORMAT, 5},
        {"0x10", DVE_BAD_INTEGER_FORMAT, 5},
        {"1.5", DVE_BAD_INTEGER_FORMAT, 5},
        {"? ?", DVE_BAD_INTEGER_FORMAT, 5},
        {"-", DVE_BAD_INTEGER_FORMAT, 5},
    };
    for (const Case& c : cases) {
        int cell = 5;
        EXPECT_EQ(t.setFromString(&cell, c.text, 1), c.err) << c.text;
        EXPECT_EQ(cell, c.value) << c.text;
    }
}

TEST(DvIntType, ArithmeticWithNullsAndOverflow)
{
    DvIntType t;
    struct Case {
        // Each row names a getter, which is called on t to obtain the function, and that function
        // is then called on t as well.
        DvDataType::binFunc (DvIntType::*getter)() const;
        int a, b, result;
    };
    // INT32_MAX + 1 wraps to INT32_MIN and so becomes null, but 65536 * 65536 is 2^32, whose low
    // 32 bits are 0, a plain value. Division truncates toward zero, and the remainder takes the
    // sign of the dividend: -7 modulo 2 is -1. Bit operations test for nulls too; otherwise the
    // last row would flip bits in INT32_MIN.
    const Case cases[] = {
        {&DvIntType::addFunc, 2, 3, 5},
        {&DvIntType::addFunc, INT32_MAX, 1, NUL},
        {&DvIntType::addFunc, NUL, 1, NUL},
        {&DvIntType::subtractFunc, 2, 5, -3},
        {&DvIntType::subtractFunc, 2, NUL, NUL},
        {&DvIntType::multiplyFunc, 65536, 65536, 0},
        {&DvIntType::multiplyFunc, -4, 5, -20},
        {&DvIntType::divideFunc, 7, -2, -3},
        {&DvIntType::divideFunc, -7, -1, 7},
        {&DvIntType::divideFunc, NUL, 3, NUL},
        {&DvIntType::modulusFunc, -7, 2, -1},
        {&DvIntType::modulusFunc, 5, -1, 0},
        {&DvIntType::divideByIntFunc, 9, 3, 3},
        {&DvIntType::bitAndFunc, 12, 10, 8},
        {&DvIntType::bitOrFunc, 12, 10, 14},
        {&DvIntType::bitXorFunc, 12, 10, 6},
        {&DvIntType::bitXorFunc, NUL, 10, NUL},
    };
    for (const Case& c : cases) {
        DvDataType::binFunc f = (t.*c.getter)();
        ASSERT_NE(f, nullptr);
        int r = 0;
        (t.*f)(&c.a, &c.b, &r);
        EXPECT_EQ(r, c.result) << c.a << " " << c.b;
    }
    int a = 5, r = 0;
    (t.*t.negateFunc())(&a, &r);
    EXPECT_EQ(r, -5);
    (t.*t.bitNotFunc())(&a, &r);
    EXPECT_EQ(r, ~5);
    a = NUL;
    (t.*t.negateFunc())(&a, &r);
    EXPECT_EQ(r, NUL);
    // In place: the result may be an operand.
    int x = 6, y = 7;
    (t.*t.multiplyFunc())(&x, &y, &x);
    EXPECT_EQ(x, 42);
}

TEST(DvIntType, DivisionByZero)
{
    DvIntType t;
    reported.clear();
    // The recorder stays in place through the divide0Func and modulus0Func calls, so the final
    // count of 2 proves that these report nothing. They store z for a zero divisor, but a null
    // dividend still gives null.
    DvErrorHandler old = dvSetErrorHandler(recordError);
    int a = 6, zero = 0, r = 1, z = 99;
    (t.*t.divideFunc())(&a, &zero, &r);
    EXPECT_EQ(r, NUL);
    int n = NUL;
    (t.*t.modulusFunc())(&n, &zero, &r);  // zero is tested before nulls
    EXPECT_EQ(r, NUL);
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], dvErrorString(DVE_DIVIDE_BY_ZERO));
    (t.*t.divide0Func())(&a, &zero, &r, &z);
    EXPECT_EQ(r, 99);
    (t.*t.modulus0Func())(&a, &zero, &r, &z);
    EXPECT_EQ(r, 99);
    (t.*t.divide0Func())(&n, &zero, &r, &z);
    EXPECT_EQ(r, NUL);
    int b = 4;
    (t.*t.divide0Func())(&a, &b, &r, &z);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(reported.size(), 2u);
    dvSetErrorHandler(old);
}

TEST(DvIntType, CompareKinds)
{
    DvIntType t;
    struct Case {
        dvCompareNullsType nulls;
        int a, b, result;
    };
    // Under nulls-as-zero a null operand makes the result a difference, 0 - 5 = -5, while 100
    // against 7 gives 1. Callers may therefore rely on the sign but not on the size. The compare
    // kind changes nothing.
    const Case cases[] = {
        {DV_NULLS_NULL, 1, 2, -1}, {DV_NULLS_NULL, 2, 2, 0}, {DV_NULLS_NULL, 3, 2, 1},
        {DV_NULLS_NULL, NUL, 2, NUL}, {DV_NULLS_NULL, 2, NUL, NUL},
        {DV_NULLS_LOWEST, NUL, -5, -1}, {DV_NULLS_LOWEST, -5, NUL, 1}, {DV_NULLS_LOWEST, NUL, NUL, 0},
        {DV_NULLS_ZERO, NUL, 5, -5}, {DV_NULLS_ZERO, 5, NUL, 5}, {DV_NULLS_ZERO, NUL, NUL, 0},
        {DV_NULLS_ZERO, 100, 7, 1},
    };
    for (dvCompareType kind : {DV_COMPARE_ORDER, DV_COMPARE_EQUAL, DV_COMPARE_IDENTICAL})
        for (const Case& c : cases)
            EXPECT_EQ(t.compareFunc(kind, c.nulls)(&c.a, &c.b), c.result) << c.a << " " << c.b;
}

TEST(DvIntType, LookupAndInterpolation)
{
    DvIntType t;
    int p[] = {10, 20, 30};
    const void* points[] = {&p[0], &p[1], &p[2]};
    struct Case {
        int value;
        dvCount index;
        double fraction;
    };
    // 35 lies past the end, so the index is the length 3 and the fraction is (35 - 30) / 10 = 0.5.
    // 5 lies before the start and gives (5 - 10) / 10 = -0.5 with no index. The last point itself,
    // 30, already counts as index 3, not 2.
    const Case cases[] = {
        {15, 0, 0.5}, {35, 3, 0.5}, {5, DV_COUNT_NONE, -0.5}, {10, 0, 0.0},
        {20, 1, 0.0}, {30, 3, 0.0}, {NUL, DV_COUNT_NONE, 0.0},
    };
    for (const Case& c : cases) {
        double f = 99;
        EXPECT_EQ((t.*t.lookupFunc())(&c.value, points, 3, &f), c.index) << c.value;
        EXPECT_DOUBLE_EQ(f, c.fraction) << c.value;
    }
    // A single point has no interval to measure by, so the fraction is 0 even for a value below
    // it.
    int single = 10, below = 5;
    const void* one[] = {&single};
    double f = 99;
    EXPECT_EQ(t.lookup(&below, one, 1, &f), DV_COUNT_NONE);
    EXPECT_EQ(f, 0.0);

    // Index 1 with 0.25 gives 10 + 0.25 * (30 - 10) = 15. Beyond the ends the nearest step is
    // extended: 30 + 0.5 * 20 = 40 above and 0 - 0.5 * 10 = -5 below. The last two arguments stop
    // this at the low and high end in turn, giving 0 and 30.
    int v[] = {0, 10, 30};
    const void* values[] = {&v[0], &v[1], &v[2]};
    int r = 0;
    auto interp = t.linearInterpFunc();
    (t.*interp)(values, 3, 1, 0.25, &r, 0, 0);
    EXPECT_EQ(r, 15);
    (t.*interp)(values, 3, 3, 0.5, &r, 0, 0);
    EXPECT_EQ(r, 40);
    (t.*interp)(values, 3, 3, 0.5, &r, 0, 1);
    EXPECT_EQ(r, 30);
    (t.*interp)(values, 3, DV_COUNT_NONE, -0.5, &r, 0, 0);
    EXPECT_EQ(r, -5);
    (t.*interp)(values, 3, DV_COUNT_NONE, -0.5, &r, 1, 0);
    EXPECT_EQ(r, 0);
    (t.*interp)(values, 3, 0, 0.33, &r, 0, 0);
    EXPECT_EQ(r, 3);  // truncated toward zero
}

TEST(DvIntTypeDeathTest, InterpolationPreconditions)
{
    DvIntType t;
    int v = 1, r;
    const void* values[] = {&v};
    EXPECT_DEATH(t.linearInterp(values, 0, 0, 0, &r, 0, 0), "listLen > 0");
    // An index equal to the list length is allowed, as it means past the end; 5 for a list of 1 is
    // not. The bars are escaped because the expected text is a regular expression.
    EXPECT_DEATH(t.linearInterp(values, 1, 5, 0, &r, 0, 0), "index == DV_COUNT_NONE \\|\\| index <= listLen");
}

TEST(DvIntType, ConversionsAndValues)
{
    DvIntType integer;
    DvBooleanType boolean;
    DvDoubleType dbl;
    DvFloatType flt;
    EXPECT_NE(integer.convertFunc(&boolean, 1), nullptr);
    EXPECT_NE(integer.convertFunc(&dbl, 0), nullptr);
    // Double to int drops the fraction, so it is not offered when the second argument is 1.
    EXPECT_EQ(integer.convertFunc(&dbl, 1), nullptr);
    EXPECT_EQ(boolean.convertFunc(&integer, 1), nullptr);
    EXPECT_NE(boolean.convertFunc(&boolean, 1), nullptr);
    double d = 3.9, dn = DvDoubleType::nullValue();
    int r = 0;
    (integer.*integer.convertFunc(&dbl, 0))(&d, &r, &dbl);
    EXPECT_EQ(r, 3);
    (integer.*integer.convertFunc(&dbl, 0))(&dn, &r, &dbl);
    EXPECT_EQ(r, NUL);
    int n = NUL;
    // isNullDouble takes an address, so the returned value is first stored in d.
    EXPECT_TRUE(DvDoubleType::isNullDouble(&(d = integer.doubleValue(&n))));
    EXPECT_TRUE(integer.isntZero(&n));
    int zero = 0;
    EXPECT_FALSE(integer.isntZero(&zero));
    EXPECT_EQ(*static_cast<const int*>(integer.nullp()), NUL);
    EXPECT_EQ(integer.setFromDouble(&r, -7.9), 0);
    EXPECT_EQ(r, -7);
    EXPECT_TRUE(integer.prefersIntValue());
    EXPECT_FALSE(integer.prefersDoubleValue());
    EXPECT_FALSE(integer.prefersStringValue());
    (void)flt;
}
