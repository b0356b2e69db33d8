/*
 * Checks date-time cells, which hold a 64-bit count of seconds from 1753-01-01 00:00:00 with
 * INT64_MIN as the null. The calendar tests turn counts into broken-down records with
 * readableDateTime and back with mkDateTime, and compare both with expected texts. The later tests
 * go through DvDateTimeType for setting, comparing, arithmetic, text and database records. Output
 * variables often start at a marker such as 5 or 77, so a failing call that still writes its
 * result is caught. The tests share no mutable state.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvStringType.h"
#include "tests/lib/dv/types/DvDateTimeTestUtil.h"

using dvtest::secondsOf;
using dvtest::textOf;

namespace {

const long long NUL = INT64_MIN;

// The record keeps the year as an offset from 1753 and the month from 0, but the day from 1, so
// 247, 1, 29 prints as 2000-02-29. The widths are minimums, so a year beyond 9999 prints in full.
std::string recordText(const dtm& d)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", d.dtm_year + 1753,
                  d.dtm_mon + 1, d.dtm_mday, d.dtm_hour, d.dtm_min, d.dtm_sec);
    return buf;
}

}  // namespace

TEST(DvDateTimeCalendar, KnownDates)
{
    struct Case {
        long long seconds;
        const char* text;
        int leap;
    };
    // The 1756 row is three years of 365 days, which reach 1 January 1756, plus 59 days for
    // January and 28 days of February. The rows around 1900 and 2100 pin century years that are
    // not leap, and those in 2000 one that is.
    const Case cases[] = {
        {0, "1753-01-01 00:00:00", 0},
        {59, "1753-01-01 00:00:59", 0},
        {86399, "1753-01-01 23:59:59", 0},
        {86400LL * 365, "1754-01-01 00:00:00", 0},
        {86400LL * 365 * 3 + 86400 * 59, "1756-02-29 00:00:00", 1},
        {secondsOf(1900, 2, 28), "1900-02-28 00:00:00", 0},
        {secondsOf(1900, 2, 28) + 86400, "1900-03-01 00:00:00", 0},
        {secondsOf(2000, 2, 28) + 86400, "2000-02-29 00:00:00", 1},
        {secondsOf(2000, 12, 31, 23, 59, 59), "2000-12-31 23:59:59", 1},
        {secondsOf(2100, 3, 1) - 1, "2100-02-28 23:59:59", 0},
        {secondsOf(2003, 3, 5, 14, 7, 9), "2003-03-05 14:07:09", 0},
    };
    for (const Case& c : cases) {
        dtm d;
        readableDateTime(c.seconds, d);
        EXPECT_EQ(recordText(d), c.text) << c.seconds;
        EXPECT_EQ(d.dtm_isleap, c.leap) << c.text;
        long long back = -1;
        // mkDateTime normalises the record it is given, so it works on a copy and d stays as
        // readableDateTime filled it.
        dtm copy = d;
        ASSERT_EQ(mkDateTime(copy, back), DVE_NO_ERROR);
        EXPECT_EQ(back, c.seconds) << c.text;
    }
}

// Every day of three 400-year cycles, and days far out, agree with an
// independent civil-calendar computation both ways.
TEST(DvDateTimeCalendar, AgreesWithCivilCalendar)
{
    auto check = [](long long day) {
        // The time of day moves on one second per day, so a run of over 86400 days also passes
        // through all times of day. Day 90000, for example, is checked at 01:00:00.
        long long seconds = day * 86400 + (day % 86400);
        dtm d;
        readableDateTime(seconds, d);
        std::string text = recordText(d);
        if (text != textOf(seconds)) return ::testing::AssertionFailure() << seconds << " " << text;
        if (d.dtm_isleap != (dvIsLeapYear(d.dtm_year + 1753) ? 1 : 0))
            return ::testing::AssertionFailure() << "leap flag " << text;
        long long back = -1;
        if (mkDateTime(d, back) != DVE_NO_ERROR || back != seconds)
            return ::testing::AssertionFailure() << "back " << text << " " << back;
        return ::testing::AssertionSuccess();
    };
    // 400 Gregorian years have 146097 days. The second range starts some 273 million years out,
    // where the day number no longer fits in 32 bits.
    for (long long day = 0; day < 3 * 146097; day++) ASSERT_TRUE(check(day));
    for (long long day = 100000000000LL; day < 100000000000LL + 2000; day++) ASSERT_TRUE(check(day));
}

TEST(DvDateTimeCalendar, NormalisesOutOfRangeFields)
{
    struct Case {
        dtm in;
        const char* text;
    };
    // Excess carries upward through the fields. In the fourth row 61 seconds leave 1 and carry a
    // minute, 62 minutes leave 2 and carry an hour, and 49 hours are 2 days and 1 hour, hence 3
    // January 01:02:01. In the eighth, 25 months are 2 years and 1 month.
    const Case cases[] = {
        {{0, 0, 32, 0, 0, 0, 0}, "1753-02-01 00:00:00"},
        {{0, 12, 1, 0, 0, 0, 0}, "1754-01-01 00:00:00"},
        {{0, 0, 1, 0, 0, 3600, 0}, "1753-01-01 01:00:00"},
        {{0, 0, 1, 48, 61, 61, 0}, "1753-01-03 01:02:01"},
        {{247, 1, 30, 0, 0, 0, 0}, "2000-03-01 00:00:00"},  // 30 February 2000
        {{250, 0, 31 + 28 + 1, 0, 0, 0, 0}, "2003-03-01 00:00:00"},
        {{0, 0, 366 + 365 + 365 + 366, 0, 0, 0, 0}, "1757-01-01 00:00:00"},
        {{0, 25, 1, 0, 0, 0, 0}, "1755-02-01 00:00:00"},
        {{0, 0, 1, 0, 0, INT32_MAX, 0}, "1821-01-20 03:14:07"},
        {{0, 0, INT32_MAX, 0, 0, 0, 0}, "5881363-07-11 00:00:00"},
    };
    for (const Case& c : cases) {
        dtm d = c.in;
        long long seconds = -1;
        ASSERT_EQ(mkDateTime(d, seconds), DVE_NO_ERROR);
        EXPECT_EQ(recordText(d), c.text);
        EXPECT_EQ(textOf(seconds), c.text);
    }
}

TEST(DvDateTimeCalendar, CountsBeyond64BitsAreOutOfRange)
{
    dtm last = {292277026379LL - 1753, 11, 6, 15, 30, 7, 0};  // INT64_MAX seconds
    long long seconds = 0;
    ASSERT_EQ(mkDateTime(last, seconds), DVE_NO_ERROR);
    EXPECT_EQ(seconds, INT64_MAX);
    // One second past the largest count must fail rather than wrap to a negative count, and the
    // output keeps its 5.
    dtm past = {292277026379LL - 1753, 11, 6, 15, 30, 8, 0};
    seconds = 5;
    EXPECT_EQ(mkDateTime(past, seconds), DVE_TIME_OUT_OF_RANGE);
    EXPECT_EQ(seconds, 5);
    // This comes to about 3.2e19 seconds, over three times the 64-bit limit, so a plain 64-bit
    // product would already have wrapped.
    dtm huge = {999999999999LL, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(mkDateTime(huge, seconds), DVE_TIME_OUT_OF_RANGE);
}

// Fields may be too large but not too small: seconds below 0, a day below 1 or a year offset below
// 0 abort with the text of the failed assertion. EXPECT_DEATH runs the call in a child process, so
// nothing it writes reaches this test.
TEST(DvDateTimeCalendarDeathTest, NegativeFieldsAreBrokenPreconditions)
{
    dtm d = {0, 0, 1, 0, 0, -1, 0};
    long long seconds;
    EXPECT_DEATH(mkDateTime(d, seconds), "dtmStruc.dtm_sec >= 0");
    d = {0, 0, 0, 0, 0, 0, 0};
    EXPECT_DEATH(mkDateTime(d, seconds), "dtmStruc.dtm_mday >= 1");
    d = {-1, 0, 1, 0, 0, 0, 0};
    EXPECT_DEATH(mkDateTime(d, seconds), "dtmStruc.dtm_year >= 0");
}

TEST(DvDateTimeType, ProtocolAnswers)
{
    DvDateTimeType t;
    EXPECT_STREQ(t.typeName(), "dateTime");
    EXPECT_TRUE(t.isSubClass(DvDataType::getClassTypeId()));
    EXPECT_EQ(t.size(), 8u);
    EXPECT_EQ(t.alignTo(), 8u);
    EXPECT_TRUE(t.supportsStringValue());
    EXPECT_TRUE(t.prefersStringValue());
    EXPECT_TRUE(t.supportsSetFromString());
    EXPECT_TRUE(t.supportsLongLongValue());
    EXPECT_TRUE(t.supportsSetFromLongLongInt());
    EXPECT_FALSE(t.supportsIntValue());
    EXPECT_FALSE(t.supportsDoubleValue());
    EXPECT_FALSE(t.supportsSetFromInt());
    EXPECT_EQ(t.multiplyFunc(), nullptr);
    EXPECT_EQ(t.negateFunc(), nullptr);

    long long cell = 42;
    t.zeroValue(&cell);
    EXPECT_EQ(cell, 0);
    EXPECT_FALSE(t.isntZero(&cell));
    EXPECT_FALSE(t.isNull(&cell));
    t.setNull(&cell);
    EXPECT_EQ(cell, NUL);  // high word 0x80000000, low word 0
    EXPECT_TRUE(t.isNull(&cell));
    // The null has a high word that is not 0, so isntZero cannot stand in for a null test.
    EXPECT_TRUE(t.isntZero(&cell));
    EXPECT_TRUE(t.isNull(t.nullp()));
    EXPECT_EQ(t.longLongIntValue(&cell), NUL);

    // Negative counts lie before 1753 and are refused, even the null's own count, so a null is
    // stored with setNull and not with this setter. Both refusals leave the cell at 7.
    cell = 7;
    EXPECT_EQ(t.setFromLongLongInt(&cell, -1), DVE_TIME_OUT_OF_RANGE);
    EXPECT_EQ(t.setFromLongLongInt(&cell, NUL), DVE_TIME_OUT_OF_RANGE);
    EXPECT_EQ(cell, 7);
    EXPECT_EQ(t.setFromLongLongInt(&cell, 0), DVE_NO_ERROR);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(t.setFromLongLongInt(&cell, INT64_MAX), DVE_NO_ERROR);
    EXPECT_EQ(t.longLongIntValue(&cell), INT64_MAX);
}

TEST(DvDateTimeType, CalendarAccessors)
{
    DvDateTimeType t;
    struct Case {
        long long seconds;
        long long year;
        int month, quarter, day;
    };
    // Months and quarters count from 1. The rows lie on both sides of quarter boundaries, such as
    // 31 March and 1 April, and on the last second of a day, which must not round up into the
    // next.
    const Case cases[] = {
        {0, 1753, 1, 1, 1},
        {secondsOf(2000, 2, 29, 23, 59, 59), 2000, 2, 1, 29},
        {secondsOf(1999, 3, 31), 1999, 3, 1, 31},
        {secondsOf(1999, 4, 1), 1999, 4, 2, 1},
        {secondsOf(1999, 9, 30), 1999, 9, 3, 30},
        {secondsOf(1999, 10, 1), 1999, 10, 4, 1},
        {secondsOf(2024, 12, 31, 23, 59, 59), 2024, 12, 4, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.yearValue(&c.seconds), c.year) << c.seconds;
        EXPECT_EQ(t.monthValue(&c.seconds), c.month) << c.seconds;
        EXPECT_EQ(t.quarterValue(&c.seconds), c.quarter) << c.seconds;
        EXPECT_EQ(t.dateValue(&c.seconds), c.day) << c.seconds;
    }
}

// The null rule picks the function, not the compare kind. Nulls-as-zero shares the nulls-lowest
// function, so there too a null sorts just before the count 0.
TEST(DvDateTimeType, CompareAndNullRules)
{
    DvDateTimeType t;
    const long long early = 0, late = secondsOf(2100, 1, 1), null = NUL;
    dvCompareFunc nullsNull = t.compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL);
    dvCompareFunc nullsLowest = t.compareFunc(DV_COMPARE_EQUAL, DV_NULLS_LOWEST);
    EXPECT_EQ(nullsNull, &DvDateTimeType::compareTimeValues);
    EXPECT_EQ(t.compareFunc(DV_COMPARE_IDENTICAL, DV_NULLS_NULL), nullsNull);
    EXPECT_EQ(nullsLowest, &DvDateTimeType::compareTimeValuesNullsLT);
    EXPECT_EQ(t.compareFunc(DV_COMPARE_ORDER, DV_NULLS_ZERO), nullsLowest);
    struct Case {
        long long a, b;
        int nullsNull, nullsLowest;
    };
    // Under nulls-null a null on either side gives INT32_MIN, which callers must test for before
    // they use the sign. The high-word rows rule out a truncated difference: 0 minus 1 << 32 has a
    // low word of 0 and would look equal.
    const Case cases[] = {
        {early, late, -1, -1},
        {late, early, 1, 1},
        {late, late, 0, 0},
        // Values that differ only in their high words.
        {0, 1LL << 32, -1, -1},
        {INT64_MAX, 1, 1, 1},
        {null, early, INT32_MIN, -1},
        {early, null, INT32_MIN, 1},
        {null, null, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nullsNull(&c.a, &c.b), c.nullsNull) << c.a << " " << c.b;
        EXPECT_EQ(nullsLowest(&c.a, &c.b), c.nullsLowest) << c.a << " " << c.b;
    }
}

TEST(DvDateTimeType, AddAndSubtractCounts)
{
    DvDateTimeType t;
    DvDataType::binFunc add = t.addFunc(), subtract = t.subtractFunc();
    ASSERT_NE(add, nullptr);
    ASSERT_NE(subtract, nullptr);
    struct Case {
        DvDataType::binFunc op;
        long long a, b, result;
    };
    // Results are plain counts that may be negative: 0 minus INT64_MAX is a value, not a null. A
    // null operand or an overflow gives the null. From 28 February to 1 March 2000 is two days
    // because of the leap day.
    const Case cases[] = {
        {add, 86400, 3600, 90000},
        {subtract, secondsOf(2000, 3, 1), secondsOf(2000, 2, 28), 2 * 86400},
        {add, NUL, 5, NUL},
        {subtract, 5, NUL, NUL},
        {add, INT64_MAX, 1, NUL},  // beyond the count's range
        {subtract, 0, INT64_MAX, -INT64_MAX},
    };
    for (const Case& c : cases) {
        long long r = 1;
        (t.*c.op)(&c.a, &c.b, &r);
        EXPECT_EQ(r, c.result) << c.a << " " << c.b;
    }
    long long x = 10, y = 20;
    (t.*add)(&x, &y, &x);  // in place
    EXPECT_EQ(x, 30);
}

// A quantity is a whole number and a unit. Single letters depend on case, so 3M is months, 3 m is
// minutes and H is refused, while written-out names such as MONTHS do not. A null time gives null
// without an error even when the quantity is garbage.
TEST(DvDateTimeType, AddQuantityToTime)
{
    DvDateTimeType t;
    struct Case {
        long long from;
        const char* quantity;
        dvError err;
        long long to;
    };
    const long long jan31 = secondsOf(2003, 1, 31, 10, 20, 30);
    // Months and years move their own field and keep the day, which may then run over: 31 January
    // 2003 plus a month is 31 February, three days past the 28th, so 3 March. 2147483647 months
    // are 178956970 years and 7 months, giving August 178958973. A number too large to read is a
    // format error, but a sum beyond INT64_MAX is a range error.
    const Case cases[] = {
        // The day of the month is not clamped.
        {jan31, "1 month", 0, secondsOf(2003, 3, 3, 10, 20, 30)},
        {secondsOf(2004, 1, 31), "1 month", 0, secondsOf(2004, 3, 2)},
        {secondsOf(2003, 11, 15), "1 Q", 0, secondsOf(2004, 2, 15)},
        {secondsOf(2000, 2, 29), "2 years", 0, secondsOf(2002, 3, 1)},
        {secondsOf(2000, 2, 29), "1 Y", 0, secondsOf(2001, 3, 1)},
        {secondsOf(2003, 1, 1), "3 Months", 0, secondsOf(2003, 4, 1)},
        {secondsOf(2003, 1, 1), "3 MONTHS", 0, secondsOf(2003, 4, 1)},
        {secondsOf(2003, 1, 1), "3M", 0, secondsOf(2003, 4, 1)},
        {secondsOf(2003, 1, 1), "3 m", 0, secondsOf(2003, 1, 1, 0, 3)},
        {secondsOf(2003, 1, 1), "  14 months", 0, secondsOf(2004, 3, 1)},
        {secondsOf(2003, 1, 1), "5 quarters", 0, secondsOf(2004, 4, 1)},
        {secondsOf(2003, 12, 31, 23), "1 hour", 0, secondsOf(2004, 1, 1)},
        {secondsOf(2003, 12, 31, 23, 59, 59), "1s", 0, secondsOf(2004, 1, 1)},
        {secondsOf(2003, 12, 31), "60 D", 0, secondsOf(2004, 2, 29)},
        {secondsOf(2003, 1, 1), "90 minutes", 0, secondsOf(2003, 1, 1, 1, 30)},
        {secondsOf(2003, 1, 1), "0 days", 0, secondsOf(2003, 1, 1)},
        {secondsOf(2003, 1, 1), "2147483647 seconds", 0, secondsOf(2003, 1, 1) + INT32_MAX},
        {secondsOf(2003, 1, 1), "2147483647 months", 0, secondsOf(178958973, 8, 1)},
        {NUL, "1 day", 0, NUL},
        {NUL, "garbage", 0, NUL},
        {jan31, "-1 day", DVE_BAD_DATA_FORMAT, 77},
        {jan31, "1 x", DVE_BAD_DATA_FORMAT, 77},
        {jan31, "1 H", DVE_BAD_DATA_FORMAT, 77},
        {jan31, "1 fortnight", DVE_BAD_DATA_FORMAT, 77},
        {jan31, "1 monthsss", DVE_BAD_DATA_FORMAT, 77},
        {jan31, "month", DVE_BAD_DATA_FORMAT, 77},
        {jan31, "3", DVE_BAD_DATA_FORMAT, 77},
        {jan31, "", DVE_BAD_DATA_FORMAT, 77},
        {jan31, "99999999999 days", DVE_BAD_DATA_FORMAT, 77},
        {INT64_MAX - 10, "1 minute", DVE_TIME_OUT_OF_RANGE, 77},
        {INT64_MAX - 10, "1 year", DVE_TIME_OUT_OF_RANGE, 77},
    };
    for (const Case& c : cases) {
        long long r = 77;
        EXPECT_EQ(t.addQuantityToTime(&c.from, c.quantity, &r), c.err) << c.quantity;
        EXPECT_EQ(r, c.to) << c.quantity << ": " << textOf(r) << " for " << textOf(c.to);
    }
}

TEST(DvDateTimeType, PlainTextEntryReadsMonthDayYear)
{
    DvDateTimeType t;
    long long cell = 5;
    EXPECT_EQ(t.setFromString(&cell, "3/5/2003 14:07:09", 0), DVE_NO_ERROR);
    EXPECT_EQ(cell, secondsOf(2003, 3, 5, 14, 7, 9));
    EXPECT_EQ(t.setFromString(&cell, "2003-03-05", 1), DVE_BAD_DATA_FORMAT);
    EXPECT_EQ(cell, secondsOf(2003, 3, 5, 14, 7, 9));
    EXPECT_EQ(t.setFromString(&cell, "12/25/1999", nullptr, 0), DVE_NO_ERROR);
    EXPECT_EQ(cell, secondsOf(1999, 12, 25));

    // The shared field reader goes through the same entry.
    std::string record = "1/2/98\t?\tjunk";
    // readFromString moves the cursor to the delimiter, so the caller steps over each tab. A field
    // that fails to parse is consumed as well. The year 98 is read as 1998, and a lone ? gives the
    // null.
    char* cursor = &record[0];
    long long cells[3] = {0, 0, 0};
    EXPECT_EQ(t.readFromString(&cells[0], cursor, '\t', 0), DVE_NO_ERROR);
    EXPECT_EQ(cells[0], secondsOf(1998, 1, 2));
    cursor++;
    EXPECT_EQ(t.readFromString(&cells[1], cursor, '\t', 0), DVE_NO_ERROR);
    EXPECT_TRUE(t.isNull(&cells[1]));
    cursor++;
    EXPECT_EQ(t.readFromString(&cells[2], cursor, '\t', 0), DVE_BAD_DATA_FORMAT);
    EXPECT_EQ(*cursor, '\0');
}

TEST(DvDateTimeType, ConvertsToStringCells)
{
    // A text column made from date-time cells asks for the plain form.
    DvDateTimeType t;
    DvStringType s;
    DvDataType::convFunc conv = s.convertFunc(&t, 0);
    ASSERT_NE(conv, nullptr);
    const long long cells[2] = {secondsOf(2003, 3, 5, 14, 7, 9), NUL};
    const char* texts[2] = {"03/05/2003 14:07:09", "?"};
    for (int i = 0; i < 2; i++) {
        const char* text = nullptr;
        (s.*conv)(&cells[i], &text, &t);
        EXPECT_STREQ(text, texts[i]);
        // The string cell made by the conversion has to be released through the string type, even
        // when it holds the ? of a null.
        s.freeData(&text);
    }
}

TEST(DvDateTimeType, DatabaseRecords)
{
    DvDateTimeType t;
    long long cell = 5;

    struct OracleCase {
        oracleDate d;
        dvError err;
        long long seconds;
    };
    // Oracle stores century and year plus 100, month and day unchanged, and hour, minute and
    // second plus 1, so the first row is 2003-03-05 14:07:09. A leading 117, 152 is the year 1752,
    // a real date before the first count and so a range error. Bytes that form no date, such as
    // month 13 or an hour byte of 0, are format errors.
    const OracleCase oracle[] = {
        {{{120, 103, 3, 5, 15, 8, 10}}, 0, secondsOf(2003, 3, 5, 14, 7, 9)},
        {{{117, 153, 1, 1, 1, 1, 1}}, 0, 0},
        {{{117, 152, 12, 31, 24, 60, 60}}, DVE_TIME_OUT_OF_RANGE, 5},
        {{{52, 150, 1, 1, 1, 1, 1}}, DVE_BAD_DATA_FORMAT, 5},
        {{{120, 200, 1, 1, 1, 1, 1}}, DVE_BAD_DATA_FORMAT, 5},
        {{{120, 100, 13, 1, 1, 1, 1}}, DVE_BAD_DATA_FORMAT, 5},
        {{{120, 100, 1, 1, 0, 1, 1}}, DVE_BAD_DATA_FORMAT, 5},
        {{{120, 100, 1, 1, 1, 61, 1}}, DVE_BAD_DATA_FORMAT, 5},
    };
    for (const OracleCase& c : oracle) {
        cell = 5;
        EXPECT_EQ(t.setFromOracleDateType(&cell, c.d), c.err);
        EXPECT_EQ(cell, c.seconds);
        if (c.err == 0) {
            EXPECT_EQ(std::memcmp(t.oracleDateValue(&cell).bytes, c.d.bytes, 7), 0);
        }
    }
    // The year 15599 gives a century byte of 155 + 100 = 255. The year 15600 would need 256, which
    // a byte cannot hold, so its first byte is 0, as for a null.
    long long far = secondsOf(15600, 1, 1), before = far - 1, null = NUL;
    EXPECT_EQ(t.oracleDateValue(&far).bytes[0], 0);
    EXPECT_EQ(t.oracleDateValue(&before).bytes[0], 255);
    EXPECT_EQ(t.oracleDateValue(&null).bytes[0], 0);

    // The digits are pairs in base 100: 20, 3 is the year 2003, then come month, day and time.
    // dec_ndgts says how many pairs count, so 4 leaves a bare date and 2 leaves a year without a
    // month.
    dtime informix = {3594, {0, 1, 7, {20, 3, 3, 5, 14, 7, 9}}};
    EXPECT_EQ(DvDateTimeType::setFromInformixDateTimeType(&cell, &informix), DVE_NO_ERROR);
    EXPECT_EQ(cell, secondsOf(2003, 3, 5, 14, 7, 9));
    informix.dec.dec_ndgts = 4;  // the time digits missing count as 0
    EXPECT_EQ(DvDateTimeType::setFromInformixDateTimeType(&cell, &informix), DVE_NO_ERROR);
    EXPECT_EQ(cell, secondsOf(2003, 3, 5));
    informix.dec.dec_ndgts = 2;  // no month
    EXPECT_EQ(DvDateTimeType::setFromInformixDateTimeType(&cell, &informix), DVE_BAD_DATA_FORMAT);
    informix = {3594, {0, 1, 7, {17, 52, 12, 31, 0, 0, 0}}};
    EXPECT_EQ(DvDateTimeType::setFromInformixDateTimeType(&cell, &informix), DVE_TIME_OUT_OF_RANGE);
    EXPECT_EQ(cell, secondsOf(2003, 3, 5));
    // A qualifier of 0 makes the cell null whatever the digits hold, here even a date before 1753.
    informix.qual = 0;
    EXPECT_EQ(DvDateTimeType::setFromInformixDateTimeType(&cell, &informix), DVE_NO_ERROR);
    EXPECT_TRUE(t.isNull(&cell));
    informix.qual = 1;
    EXPECT_DEATH(DvDateTimeType::setFromInformixDateTimeType(&cell, &informix),
                 "dval->qual == 3594");

    // Sybase gives days from 1 January 1900 and ticks of 1/300 second. The 299 ticks above 3661
    // whole seconds are dropped, giving 01:01:01. Day -53690 is 1753-01-01, so one day earlier is
    // out of range.
    EXPECT_EQ(DvDateTimeType::setFromSybaseDateTimeType(&cell, {0, 300 * 3661 + 299}), 0);
    EXPECT_EQ(cell, secondsOf(1900, 1, 1, 1, 1, 1));
    EXPECT_EQ(DvDateTimeType::setFromSybaseDateTimeType(&cell, {-53690, 0}), 0);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(DvDateTimeType::setFromSybaseDateTimeType(&cell, {-53691, 0}), DVE_TIME_OUT_OF_RANGE);
    EXPECT_EQ(cell, 0);
}
