/*
 * Checks the double and float cell types: their texts, parsing, nulls, arithmetic, ordering,
 * conversions and table lookup. Both types mark a null with a NaN whose bits are all ones, so
 * nulls are told from other NaNs by bit pattern and not by value. Operations are fetched from the
 * type as function pointers and then called on it with the addresses of operands and result.
 * Division by zero goes through a global error handler, which a test must swap in and put back.
 */
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"

namespace {

double dnull() { return DvDoubleType::nullValue(); }
float fnull() { return DvFloatType::nullValue(); }

// A null is a NaN and so unequal to itself, which makes comparison by value useless. Comparing the
// bits also tells -0 from 0.
uint64_t bits(double d)
{
    uint64_t b;
    std::memcpy(&b, &d, 8);
    return b;
}

// The handler receives nothing but the message, so it collects into a variable at namespace scope,
// which a test clears before use.
std::vector<std::string> reported;
void recordError(const char* message) { reported.push_back(message); }

}  // namespace

TEST(DvDoubleType, TextForms)
{
    DvDoubleType t;
    struct Case {
        double value;
        StringValueFlag flag;
        const char* format;
        const char* text;
    };
    // Readable texts group thousands and can cut the fraction rather than round it: -250000.126
    // ends in .12. Compact texts round to fewer decimals as the value grows: 12.35, 123.5, 1,235.
    // A %d format truncates toward zero and holds 1e300 at the largest int. A null prints ?
    // whatever the format, and an unsuitable format prints ***.
    const Case cases[] = {
        {1234567.891, DV_STRING_READABLE, nullptr, "1,234,567.89"},
        {100000, DV_STRING_READABLE, nullptr, "100,000"},
        {12345.678, DV_STRING_READABLE, nullptr, "12,345.7"},
        {0.5, DV_STRING_READABLE, nullptr, "0.5"},
        {0.0000123456, DV_STRING_READABLE, nullptr, "0.00001234"},
        {-0.0000123456, DV_STRING_READABLE, nullptr, "-0.00001234"},
        {1e-20, DV_STRING_READABLE, nullptr, "0"},
        {1e20, DV_STRING_READABLE, nullptr, "1e+20"},
        {-250000.126, DV_STRING_READABLE, nullptr, "-250,000.12"},
        {200000.5, DV_STRING_READABLE, nullptr, "200,000.5"},
        {0, DV_STRING_READABLE, nullptr, "0"},
        {1234.56, DV_STRING_COMPACT, nullptr, "1,235"},
        {123.456, DV_STRING_COMPACT, nullptr, "123.5"},
        {12.3456, DV_STRING_COMPACT, nullptr, "12.35"},
        {-5, DV_STRING_COMPACT, nullptr, "-5.00"},
        {-99, DV_STRING_COMPACT, nullptr, "-99.00"},
        {-1234567.5, DV_STRING_COMPACT, nullptr, "-1,234,568"},
        {0.1, DV_STRING_PRECISE, nullptr, "0.1"},
        {1.0 / 3, DV_STRING_PRECISE, nullptr, "0.333333333333333"},
        {1234567.891, DV_STRING_PLAIN, nullptr, "1.23457e+06"},
        {3.9, DV_STRING_PRECISE, "%d", "3"},
        {-3.9, DV_STRING_PRECISE, "%d", "-3"},
        {3.9, DV_STRING_PRECISE, "%s", "***"},
        {1234.5, DV_STRING_PRECISE, "%,.2f", "1,234.50"},
        {1234567.0, DV_STRING_PRECISE, "%,d", "1,234,567"},
        {2.5, DV_STRING_PRECISE, "[%6.2f]", "[  2.50]"},
        {2.5, DV_STRING_FORMAT, "%e", "2.500000e+00"},
        {dnull(), DV_STRING_READABLE, nullptr, "?"},
        {dnull(), DV_STRING_PRECISE, "%d", "?"},
        {2.5, DV_STRING_FORMAT, "%f%f", "***"},
        {2.5, DV_STRING_FORMAT, "%n", "***"},
        {2.5, DV_STRING_FORMAT, "%.*f", "***"},
        {1e300, DV_STRING_PRECISE, "%d", "2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(t.stringValue(&c.value, c.flag, c.format), c.text)
            << c.value << " " << (c.format ? c.format : "(none)");
}

TEST(DvFloatType, TextForms)
{
    DvFloatType t;
    float pi = 3.14159274f, big = 1234567.0f, n = fnull();
    EXPECT_STREQ(t.stringValue(&pi, DV_STRING_PRECISE, nullptr), "3.14159");
    EXPECT_STREQ(t.stringValue(&big, DV_STRING_READABLE, nullptr), "1,234,567");
    EXPECT_STREQ(t.stringValue(&pi, DV_STRING_COMPACT, nullptr), "3.14");
    EXPECT_STREQ(t.stringValue(&n, DV_STRING_COMPACT, nullptr), "?");
    EXPECT_STREQ(t.stringValue(&pi, DV_STRING_PRECISE, "%x"), "3");
}

TEST(DvDoubleType, TextsAreInTheCLocaleWhateverTheLocale)
{
    // A later setlocale call may overwrite the returned string, so the name is copied before the
    // locale changes. It is restored at the end because the locale belongs to the whole process.
    // The skip needs no restore, since both calls have then failed and changed nothing.
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    DvDoubleType t;
    double v = 2.5;
    EXPECT_STREQ(t.stringValue(&v, DV_STRING_PRECISE, nullptr), "2.5");
    EXPECT_EQ(t.setFromString(&v, "7.25", 0), 0);
    EXPECT_EQ(v, 7.25);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(DvDoubleType, Parsing)
{
    DvDoubleType t;
    struct Case {
        const char* text;
        dvError err;
        double value;
    };
    // Blanks around the number are allowed and hexadecimal is read. Overflow is not an error:
    // 1e400 stores infinity. Refused texts leave the cell at 7.
    const Case cases[] = {
        {"2.5e3", 0, 2500},
        {" -1.25 ", 0, -1.25},
        {"+.5", 0, 0.5},
        {"1.", 0, 1},
        {"0x10", 0, 16},
        {"1e400", 0, HUGE_VAL},
        {" ? ", 0, dnull()},
        {"", DVE_BAD_FLOAT_FORMAT, 7},
        {"1.5x", DVE_BAD_FLOAT_FORMAT, 7},
        {".", DVE_BAD_FLOAT_FORMAT, 7},
        {"e5", DVE_BAD_FLOAT_FORMAT, 7},
        {"--1", DVE_BAD_FLOAT_FORMAT, 7},
    };
    for (const Case& c : cases) {
        double cell = 7;
        EXPECT_EQ(t.setFromString(&cell, c.text, 0), c.err) << c.text;
        EXPECT_EQ(bits(cell), bits(c.value)) << c.text;
    }
    // The fast parser and strtod agree on assorted texts.
    const char* texts[] = {"0.1", "3.141592653589793", "1e-310", "123456789012345678901234567890",
                           "9007199254740993", "-0", "4.9e-324", "1.7976931348623157e308"};
    // The texts include subnormal values, the largest finite double and 9007199254740993, which is
    // 2^53 + 1 and falls halfway between two doubles, so a slip in the last bit shows.
    for (const char* s : texts) {
        double cell;
        ASSERT_EQ(t.setFromString(&cell, s, 0), 0) << s;
        EXPECT_EQ(bits(cell), bits(std::strtod(s, nullptr))) << s;
    }
}

// Converting between cell types must carry the null across: a double null becomes the float null,
// and an int null the double null. Since the null is itself a NaN, isOverflow has to exclude it
// while accepting other NaNs and infinity.
TEST(DvFloatingTypes, NullsByBitPattern)
{
    DvDoubleType d;
    DvFloatType f;
    float fc = 1;
    EXPECT_EQ(f.setFromDouble(&fc, dnull()), 0);
    uint32_t fb;
    std::memcpy(&fb, &fc, 4);
    EXPECT_EQ(fb, 0xFFFFFFFFu);
    EXPECT_TRUE(f.isNull(&fc));
    double dc = 1;
    d.setFromInt(&dc, DvIntType::nullValue());
    EXPECT_EQ(bits(dc), ~uint64_t(0));
    // A plain NaN is an overflow, not the null.
    double nan = std::numeric_limits<double>::quiet_NaN(), inf = HUGE_VAL;
    EXPECT_FALSE(d.isNull(&nan));
    EXPECT_TRUE(d.isOverflow(&nan));
    EXPECT_TRUE(d.isOverflow(&inf));
    EXPECT_FALSE(d.isOverflow(d.nullp()));
    EXPECT_TRUE(d.isNull(d.nullp()));
    EXPECT_TRUE(f.isNull(f.nullp()));
    EXPECT_TRUE(d.isntZero(d.nullp()));
    EXPECT_EQ(d.intValue(d.nullp()), DvIntType::nullValue());
    EXPECT_EQ(d.alignTo(), 8u);
    EXPECT_EQ(f.size(), 4u);
    float huge = 0;
    f.setFromDouble(&huge, 1e300);
    EXPECT_TRUE(f.isOverflow(&huge));
}

TEST(DvDoubleType, ArithmeticAndCompare)
{
    DvDoubleType t;
    // z is the value that divide0Func stores for a zero divisor, so 1 / 0 gives 42. A null
    // dividend takes precedence and gives null.
    double n = dnull(), one = 1, zero = 0, five = 5, z = 42, r = 0;
    (t.*t.addFunc())(&one, &five, &r);
    EXPECT_EQ(r, 6);
    (t.*t.subtractFunc())(&one, &n, &r);
    EXPECT_TRUE(t.isNull(&r));
    (t.*t.divide0Func())(&one, &zero, &r, &z);
    EXPECT_EQ(r, 42);
    (t.*t.divide0Func())(&n, &zero, &r, &z);
    EXPECT_TRUE(t.isNull(&r));
    reported.clear();
    // divideFunc reports a zero divisor through the handler and stores a null. The old handler
    // goes back before the checks, so a failed check cannot leave the recorder installed.
    DvErrorHandler old = dvSetErrorHandler(recordError);
    (t.*t.divideFunc())(&one, &zero, &r);
    dvSetErrorHandler(old);
    EXPECT_TRUE(t.isNull(&r));
    EXPECT_EQ(reported.size(), 1u);
    int two = 2, inull = DvIntType::nullValue();
    (t.*t.divideByIntFunc())(&five, &two, &r);
    EXPECT_EQ(r, 2.5);
    (t.*t.divideByIntFunc())(&five, &inull, &r);
    EXPECT_TRUE(t.isNull(&r));
    double big = 1e308;
    (t.*t.multiplyFunc())(&big, &big, &r);
    EXPECT_TRUE(t.isOverflow(&r));

    // Nulls-as-zero compares 0 with 5 and gives -1, while nulls-null answers with the int null
    // instead of an order.
    EXPECT_EQ(t.compareFunc(DV_COMPARE_ORDER, DV_NULLS_ZERO)(&n, &five), -1);
    EXPECT_EQ(t.compareFunc(DV_COMPARE_ORDER, DV_NULLS_ZERO)(&five, &n), 1);
    EXPECT_EQ(t.compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL)(&n, &five), DvIntType::nullValue());
    EXPECT_EQ(t.compareFunc(DV_COMPARE_ORDER, DV_NULLS_LOWEST)(&n, &five), -1);
    EXPECT_EQ(t.compareFunc(DV_COMPARE_ORDER, DV_NULLS_LOWEST)(&n, &n), 0);
    EXPECT_EQ(t.compareFunc(DV_COMPARE_EQUAL, DV_NULLS_NULL)(&five, &one), 1);
}

// Plain < and > are both false for a NaN, which would make it look equal to any number. The
// compare functions place it after infinity and equal to itself, so sorting stays consistent. A
// null keeps its own rule, even against a NaN.
template <typename T, typename Type>
void expectNaNOrdersAfterNumbers()
{
    Type t;
    T nan, one, minusInf, inf, n;
    t.setFromString(&nan, "nan", 0);
    t.setFromString(&one, "1", 0);
    t.setFromString(&minusInf, "-inf", 0);
    t.setFromString(&inf, "inf", 0);
    t.setNull(&n);
    // The cases need a NaN that differs from the null's bit pattern.
    ASSERT_FALSE(t.isNull(&nan));
    struct Case {
        const T* a;
        const T* b;
        int nullsNull, nullsLowest;
    } cases[] = {
        {&nan, &one, 1, 1},       {&one, &nan, -1, -1},      {&nan, &nan, 0, 0},
        {&nan, &inf, 1, 1},       {&minusInf, &nan, -1, -1}, {&nan, &n, INT32_MIN, 1},
        {&n, &nan, INT32_MIN, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL)(c.a, c.b), c.nullsNull) << t.typeName();
        EXPECT_EQ(t.compareFunc(DV_COMPARE_EQUAL, DV_NULLS_LOWEST)(c.a, c.b), c.nullsLowest) << t.typeName();
    }
}

TEST(DvFloatingTypes, NaNOrdersAfterEveryNumber)
{
    expectNaNOrdersAfterNumbers<float, DvFloatType>();
    expectNaNOrdersAfterNumbers<double, DvDoubleType>();
}

TEST(DvFloatType, ArithmeticInFloatPrecision)
{
    DvFloatType t;
    // 16777216 is 2^24, where floats are 2 apart, so adding 1 rounds back to the same value.
    float a = 16777216.0f, b = 1.0f, r;
    (t.*t.addFunc())(&a, &b, &r);
    EXPECT_EQ(r, 16777216.0f);
    // Flipping the sign bit of the all-ones null would leave an ordinary NaN, so negation has to
    // pass a null through unchanged.
    float n = fnull();
    (t.*t.negateFunc())(&n, &r);
    EXPECT_TRUE(t.isNull(&r));
}

TEST(DvFloatingTypes, Conversions)
{
    DvDoubleType d;
    DvFloatType f;
    DvIntType i;
    // With 1 as the second argument, double to float has no conversion and the pointer is null;
    // with 0 it is available. Test the pointer before calling it.
    EXPECT_NE(d.convertFunc(&f, 1), nullptr);
    EXPECT_NE(d.convertFunc(&i, 1), nullptr);
    EXPECT_EQ(f.convertFunc(&d, 1), nullptr);
    EXPECT_NE(f.convertFunc(&d, 0), nullptr);
    int iv = 3, in = DvIntType::nullValue();
    float fr;
    (f.*f.convertFunc(&i, 1))(&iv, &fr, &i);
    EXPECT_EQ(fr, 3.0f);
    (f.*f.convertFunc(&i, 1))(&in, &fr, &i);
    EXPECT_TRUE(f.isNull(&fr));
}

TEST(DvDoubleType, LookupAndInterpolation)
{
    DvDoubleType t;
    double p[] = {1.0, 2.0, 4.0};
    const void* points[] = {&p[0], &p[1], &p[2]};
    // 3.0 lies halfway between points 1 and 2, hence index 1 and fraction 0.5. Past the end the
    // index is the list length and the fraction goes on in units of the last interval: (8 - 4) /
    // (4 - 2) = 2. A null finds no index.
    double v = 3.0, f = 0;
    EXPECT_EQ(t.lookup(&v, points, 3, &f), 1u);
    EXPECT_DOUBLE_EQ(f, 0.5);
    v = dnull();
    EXPECT_EQ(t.lookup(&v, points, 3, &f), DV_COUNT_NONE);
    EXPECT_EQ(f, 0.0);
    v = 8.0;
    EXPECT_EQ(t.lookup(&v, points, 3, &f), 3u);
    EXPECT_DOUBLE_EQ(f, 2.0);
    double vals[] = {0.0, 1.0, 3.0};
    const void* values[] = {&vals[0], &vals[1], &vals[2]};
    double r;
    t.linearInterp(values, 3, 0, 0.25, &r, 0, 0);
    EXPECT_DOUBLE_EQ(r, 0.25);  // not truncated
    // Index 3 extends the last step: 3 + 1.0 * (3 - 1) = 5.
    t.linearInterp(values, 3, 3, 1.0, &r, 0, 0);
    EXPECT_DOUBLE_EQ(r, 5.0);
}
