/*
 * Checks how date-time cells are read from and written to text under a format. A cell is a 64-bit
 * count of seconds since the start of 1753, and the expected counts come from secondsOf, which
 * does its calendar arithmetic apart from the library. Tables of cases fix the rules for each
 * direction, then come buffer limits, the rewriting of the named formats, round trips and random
 * input. Reads report an error code and leave the cell alone on failure, whereas writes return
 * null when no text can be made.
 */
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDateTimeFormat.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "tests/lib/dv/types/DvDateTimeTestUtil.h"

using dvtest::secondsOf;
using dvtest::textOf;

namespace {

// Valid counts start at 0, so this value cannot collide with a date.
const long long NUL = INT64_MIN;
// Five seconds into 1753 is itself a valid value, but no case below expects it from a successful
// read, so finding it means the cell was not written.
const long long UNCHANGED = 5;  // what a failed read leaves in the cell
const dvError BAD = DVE_BAD_DATA_FORMAT;
// The text fits the format, but its year lies before 1753 or its seconds exceed 64 bits. Twelve
// nines as a year come to about 3.2e19 seconds, against a limit near 9.2e18.
const dvError RANGE = DVE_TIME_OUT_OF_RANGE;

}  // namespace

// Fields are collected first and checked as a date together, so the day is judged against the
// month and year even when it comes before them in the text. Text left over after the format has
// ended is ignored. Text that ends between fields leaves the rest at their defaults, but ending
// inside a field is an error.
TEST(DvDateTimeFormat, Reading)
{
    DvDateTimeType t;
    struct Case {
        const char* text;
        // A number in a directive is an exact width: "%1M" takes one digit and "%2M" two. Month
        // names without a width take as many letters as there are, up to nine, and need at least
        // three that match.
        const char* format;
        dvError err;
        long long seconds;
    };
    // "05-Jan-98" gives day 5, month 1 and year 98, which becomes 1998. Years below 100 belong to
    // the twentieth century even when written "0099", while "0150" is taken as it stands and is
    // out of range. This is also why "29-Feb-00" fails: 1900 was no leap year. A quarter selects
    // its first month, so 3 gives (3 - 1) * 3 + 1 = 7. PM adds 12 to the hours 1 to 11 and AM
    // turns 12 into 0; "00:15 PM" and "13:00 am" keep their hour.
    const Case cases[] = {
        // Null text under any format, even an unusable one.
        {"?", "%D-%3N-%2Y", 0, NUL},
        {"?", "%V1", 0, NUL},
        {"?", "%Q%Q", 0, NUL},
        // The sinks' format, and any character standing for a literal one.
        {"05-Jan-98", "%D-%3N-%2Y", 0, secondsOf(1998, 1, 5)},
        {"05/Jan/98", "%D-%3N-%2Y", 0, secondsOf(1998, 1, 5)},
        {"29-Feb-98", "%D-%3N-%2Y", BAD, UNCHANGED},
        {"29-Feb-96", "%D-%3N-%2Y", 0, secondsOf(1996, 2, 29)},
        {"29-Feb-00", "%D-%3N-%2Y", BAD, UNCHANGED},  // two digits: 1900
        {"29-Feb-2000", "%D-%3N-%4Y", 0, secondsOf(2000, 2, 29)},
        {"30-Feb-2000", "%D-%3N-%4Y", BAD, UNCHANGED},
        // AM and PM.
        {"12:30 AM", "%2h:%2m %p", 0, secondsOf(1996, 1, 1, 0, 30)},
        {"12:30 PM", "%2h:%2m %p", 0, secondsOf(1996, 1, 1, 12, 30)},
        {"01:30 pm", "%2h:%2m %p", 0, secondsOf(1996, 1, 1, 13, 30)},
        {"11:59 Am", "%2h:%2m %p", 0, secondsOf(1996, 1, 1, 11, 59)},
        {"00:15 PM", "%2h:%2m %p", 0, secondsOf(1996, 1, 1, 0, 15)},
        {"13:00 am", "%2h:%2m %p", 0, secondsOf(1996, 1, 1, 13, 0)},
        {"01:30 xm", "%2h:%2m %p", BAD, UNCHANGED},
        {"01:30 PM", "%2h:%2m %3p", BAD, UNCHANGED},
        // Missing fields keep 1996, January, day 1, midnight.
        {"2003", "%4Y", 0, secondsOf(2003, 1, 1)},
        {"12", "%M", 0, secondsOf(1996, 12, 1)},
        {"3", "%Q", 0, secondsOf(1996, 7, 1)},
        {"2003", "%4Y-%2M-%2D", 0, secondsOf(2003, 1, 1)},  // text ends first
        {"2003-04-1", "%4Y-%2M-%2D", BAD, UNCHANGED},       // ends inside a field
        {"", "%4Y", BAD, UNCHANGED},
        // Years.
        {"1752", "%4Y", RANGE, UNCHANGED},
        {"1753", "%4Y", 0, 0},
        {"0150", "%4Y", RANGE, UNCHANGED},
        {"99", "%2Y", 0, secondsOf(1999, 1, 1)},
        {"0099", "%4Y", 0, secondsOf(1999, 1, 1)},
        {"5", "%1Y", 0, secondsOf(1905, 1, 1)},
        {"175", "%3Y", BAD, UNCHANGED},
        {"000000002003", "%12Y", 0, secondsOf(2003, 1, 1)},
        {"999999999999", "%12Y", RANGE, UNCHANGED},  // beyond a 64-bit count
        {"0000000020031", "%13Y", BAD, UNCHANGED},
        // Numeric fields: exact widths, digits only, ranges.
        {"2003-1-5", "%4Y-%1M-%1D", 0, secondsOf(2003, 1, 5)},
        {"2003-13-01", "%4Y-%2M-%2D", BAD, UNCHANGED},
        {"2003-00-01", "%4Y-%2M-%2D", BAD, UNCHANGED},
        {"2003-04-31", "%4Y-%2M-%2D", BAD, UNCHANGED},
        {"2003-04-30", "%4Y-%2M-%2D", 0, secondsOf(2003, 4, 30)},
        {"2003-06-31", "%4Y-%2M-%2D", BAD, UNCHANGED},
        {"2003-12-31", "%4Y-%2M-%2D", 0, secondsOf(2003, 12, 31)},
        {"2003-01-32", "%4Y-%2M-%2D", BAD, UNCHANGED},
        {"2003-01-00", "%4Y-%2M-%2D", BAD, UNCHANGED},
        {"2003-0x-01", "%4Y-%2M-%2D", BAD, UNCHANGED},
        {"2003-+1-01", "%4Y-%2M-%2D", BAD, UNCHANGED},
        {"23:59:59", "%h:%m:%s", 0, secondsOf(1996, 1, 1, 23, 59, 59)},
        {"24:00:00", "%h:%m:%s", BAD, UNCHANGED},
        {"23:60:00", "%h:%m:%s", BAD, UNCHANGED},
        {"23:59:60", "%h:%m:%s", BAD, UNCHANGED},
        {"5", "%Q", BAD, UNCHANGED},
        {"0", "%Q", BAD, UNCHANGED},
        {"3", "%2Q", BAD, UNCHANGED},
        {"123", "%3M", BAD, UNCHANGED},
        // Month names.
        {"Sept 05 2003", "%N %D %4Y", 0, secondsOf(2003, 9, 5)},
        {"SEPTEMBER 05 2003", "%N %D %4Y", 0, secondsOf(2003, 9, 5)},
        {"sep05", "%N%D", 0, secondsOf(1996, 9, 5)},
        {"Septembers", "%N", 0, secondsOf(1996, 9, 1)},  // nine letters at most
        {"Ma 05", "%N %D", BAD, UNCHANGED},
        {"Jux", "%N", BAD, UNCHANGED},
        {"May", "%N", 0, secondsOf(1996, 5, 1)},
        {"Sept", "%4N", 0, secondsOf(1996, 9, 1)},
        {"Sept", "%2N", BAD, UNCHANGED},
        {"Jun", "%4N", BAD, UNCHANGED},  // fewer characters than the width
        {"September!", "%10N", BAD, UNCHANGED},
        // Blanks that pad a written name to its width are not part of it.
        {"May      2003", "%9N%4Y", 0, secondsOf(2003, 5, 1)},
        {"Ma       2003", "%9N%4Y", BAD, UNCHANGED},
        {" May", "%4N", BAD, UNCHANGED},
        // One field per kind; M, Q and N all set the month.
        {"0101", "%2M%2M", BAD, UNCHANGED},
        {"03 1", "%2M %Q", BAD, UNCHANGED},
        {"03 Mar", "%2M %N", BAD, UNCHANGED},
        {"2003 2004", "%4Y %4Y", BAD, UNCHANGED},
        // Unknown letters and stray percent signs.
        {"2003", "%4X", BAD, UNCHANGED},
        {"2003x", "%4Y%", BAD, UNCHANGED},
        {"2003%", "%4Y%%", BAD, UNCHANGED},
        {"2003", "%99999999999Y", BAD, UNCHANGED},
        // White space in the format matches any run, none included.
        {"2003   05", "%4Y %2M", 0, secondsOf(2003, 5, 1)},
        {"2003\t05", "%4Y \t %2M", 0, secondsOf(2003, 5, 1)},
        {"200305", "%4Y %2M", 0, secondsOf(2003, 5, 1)},
        // The named formats.
        {"1/2/98", "%V1", 0, secondsOf(1998, 1, 2)},
        {"1/2/98", "%V2", 0, secondsOf(1998, 2, 1)},
        {"31/12/1999 23:59:59", "%V2", 0, secondsOf(1999, 12, 31, 23, 59, 59)},
        {"12/31/1999 23:59:59", "%V1", 0, secondsOf(1999, 12, 31, 23, 59, 59)},
        {"  3/5/2003 7", "%V1", 0, secondsOf(2003, 3, 5, 7)},
        {"3/5/2003 7:5:3", "%V1", 0, secondsOf(2003, 3, 5, 7, 5, 3)},
        {"3/5/2003  07:05:03 extra", "%V1", 0, secondsOf(2003, 3, 5, 7, 5, 3)},
        {"1/2", "%V1", BAD, UNCHANGED},
        {"1-2-98", "%V1", BAD, UNCHANGED},
        {"1 / 2 / 98", "%V1", BAD, UNCHANGED},
        {"", "%V1", BAD, UNCHANGED},
        {"13/1/2000", "%V1", BAD, UNCHANGED},
        {"13/1/2000", "%V2", 0, secondsOf(2000, 1, 13)},
        {"2/30/2000", "%V1", BAD, UNCHANGED},
        {"1/2/1752", "%V1", RANGE, UNCHANGED},
        {"100/2/98", "%V1", BAD, UNCHANGED},
        {"1/2/-98", "%V1", BAD, UNCHANGED},
        {"-1/2/98", "%V1", BAD, UNCHANGED},
        {"1/2/98 25:00:00", "%V1", BAD, UNCHANGED},
        {"1/2/98 -1:00:00", "%V1", BAD, UNCHANGED},
        {"1/2/99999999999999999999", "%V1", BAD, UNCHANGED},
        {"1/2/1234567890123", "%V1", BAD, UNCHANGED},
        {"1/2/999999999999", "%V1", RANGE, UNCHANGED},
        {"1/2/98", "%V3", BAD, UNCHANGED},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so a value left by the case before cannot pass for a result.
        long long cell = UNCHANGED;
        EXPECT_EQ(t.setFromString(&cell, c.text, c.format, 0), c.err)
            << '"' << c.text << "\" under " << c.format;
        // Compared after failures too, which is how a partly written cell would show up.
        EXPECT_EQ(cell, c.seconds) << '"' << c.text << "\" under " << c.format << ": "
                                   << textOf(cell);
    }
}

// Writing is stricter about the format than reading a null text is lenient: one bad directive
// loses the whole text, unless the cell is null.
TEST(DvDateTimeFormat, Writing)
{
    DvDateTimeType t;
    const long long when = secondsOf(2003, 3, 5, 14, 7, 9);
    struct Case {
        long long seconds;
        const char* format;
        const char* text;  // null: no text can be made
    };
    // Numbers narrower than their value keep the low digits: hour 14 under "%1h" gives 4, so the
    // single-digit row reads 3, 5, 4, 7, 9. Year 12345 likewise becomes 2345 in four digits, and
    // "%6Y" pads it to 012345. The clock is converted before the width is applied, so hour 23 with
    // "%p" is 11 and "%1h" leaves 1. Names are cut or padded with blanks to their width, and a run
    // of white space in the format comes out as one blank.
    const Case cases[] = {
        {when, "%V1", "03/05/2003 14:07:09"},
        {when, "%V2", "05/03/2003 14:07:09"},
        {when, "%4Y %Q", "2003 1"},
        {when, "%h%p", "02PM"},
        {when, "%D-%3N-%2Y", "05-Mar-03"},
        {when, "%4Y-%2M-%2D %2h:%2m:%2s", "2003-03-05 14:07:09"},
        {when, "%9N|", "March    |"},
        {when, "%N", "Mar"},
        {when, "%5N.", "March."},
        {when, "%1Y|%2Y|%Y|%12Y", "3|03|2003|000000002003"},
        {when, "%1M%1D%1h%1m%1s", "35479"},
        {when, "%M/%D", "03/05"},
        {when, "a  \t b\t", "a b "},
        {when, "at %h o'clock", "at 14 o'clock"},
        {secondsOf(2003, 12, 25), "%Q", "4"},
        {secondsOf(1999, 12, 31, 23, 59, 59), "%D %N %Y", "31 Dec 1999"},
        {secondsOf(1998, 1, 5), DvDateTimeDefaultFormatString, "05-Jan-98"},
        {0, "%V1", "01/01/1753 00:00:00"},
        {secondsOf(12345, 6, 7), "%V2", "07/06/2345 00:00:00"},
        {secondsOf(12345, 6, 7), "%6Y", "012345"},
        // Twelve-hour clock whenever the format has a p directive.
        {secondsOf(2003, 1, 1, 0, 30), "%h:%m %p", "12:30 AM"},
        {secondsOf(2003, 1, 1, 12, 30), "%h:%m %2p", "12:30 PM"},
        {secondsOf(2003, 1, 1, 13, 30), "%h:%m %p", "01:30 PM"},
        {secondsOf(2003, 1, 1, 11, 0), "%h:%m %p", "11:00 AM"},
        {secondsOf(2003, 1, 1, 23, 0), "%1h%p", "1PM"},
        {secondsOf(2003, 1, 1, 0, 30), "%h:%m p", "00:30 p"},
        // Unusable formats.
        {when, "%3Y", nullptr},
        {when, "%13Y", nullptr},
        {when, "%3M", nullptr},
        {when, "%0D", nullptr},
        {when, "%2Q", nullptr},
        {when, "%2N", nullptr},
        {when, "%10N", nullptr},
        {when, "%3p", nullptr},
        {when, "%X", nullptr},
        {when, "100%", nullptr},
        {when, "%%", nullptr},
        // A null cell writes "?" whatever the format.
        {NUL, "%V1", "?"},
        {NUL, "%3Y", "?"},
    };
    for (const Case& c : cases) {
        const char* text = t.stringValue(&c.seconds, DV_STRING_PRECISE, c.format);
        if (c.text == nullptr) EXPECT_EQ(text, nullptr) << c.format;
        else EXPECT_STREQ(text, c.text) << c.format;
    }
}

TEST(DvDateTimeFormat, WritingWithoutFormatOrRoom)
{
    DvDateTimeType t;
    const long long when = secondsOf(2003, 3, 5, 14, 7, 9), null = NUL;
    // The flag is not used; with no format the plain form is "%V1".
    EXPECT_STREQ(t.stringValue(&when, DV_STRING_READABLE, nullptr), "03/05/2003 14:07:09");
    EXPECT_STREQ(t.stringValue(&null, DV_STRING_PRECISE, nullptr), "?");

    // The type writes into a buffer of limited size. A thousand literal characters must fit and
    // five thousand must be refused, not cut short.
    std::string fits(1000, 'x'), tooLong(5000, 'x');
    EXPECT_EQ(t.stringValue(&when, DV_STRING_FORMAT, fits.c_str()), fits);
    EXPECT_EQ(t.stringValue(&when, DV_STRING_FORMAT, tooLong.c_str()), nullptr);
    // The format has just 800 characters but would expand to 200 * 12 = 2400, so the limit has to
    // be checked on the output.
    std::string manyYears;
    for (int i = 0; i < 200; i++) manyYears += "%12Y";
    EXPECT_EQ(t.stringValue(&when, DV_STRING_FORMAT, manyYears.c_str()), nullptr);

    // "2003-03" takes seven characters and the terminator, exactly eight. The full date would need
    // eleven.
    char small[8];
    EXPECT_EQ(DvDateTimeFormat::write(when, "%4Y-%2M-%2D", small, sizeof small), nullptr);
    EXPECT_STREQ(DvDateTimeFormat::write(when, "%4Y-%2M", small, sizeof small), "2003-03");
}

// The named layouts accept one- or two-digit fields and an optional time, which exact widths
// cannot express. The text is therefore rewritten with padded digits, together with an ordinary
// format that matches it.
TEST(DvDateTimeFormat, TransformSpecialFormat)
{
    struct Case {
        const char* text;
        const char* layout;
        const char* outText;  // null: refused
        const char* outFormat;
    };
    // The output order is month, day, hour, minute, second, year, whichever layout the input has.
    // "31/12/1999 23:59:59" under the day-first layout becomes 12 31 23 59 59 1999. Missing time
    // parts become 00, as in 01 02 00 00 00 98. The year keeps the digits it was given, and its
    // count goes into the format as the width.
    const Case cases[] = {
        {"1/2/98", DvDateTimeFormat::varFormat1, "010200000098", "%2M%2D%2h%2m%2s%2Y"},
        {"31/12/1999 23:59:59", DvDateTimeFormat::varFormat2, "12312359591999",
         "%2M%2D%2h%2m%2s%4Y"},
        {"1/2/999999999999", DvDateTimeFormat::varFormat1, "0102000000999999999999",
         "%2M%2D%2h%2m%2s%12Y"},
        {"1/2/98 7:", DvDateTimeFormat::varFormat1, "010207000098", "%2M%2D%2h%2m%2s%2Y"},
        {"1/2", DvDateTimeFormat::varFormat1, nullptr, nullptr},
        {"1/2/98 123", DvDateTimeFormat::varFormat1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The rewritten text can be longer than its source: "1/2/98" grows from six characters to
        // twelve.
        char text[DvDateTimeFormat::SPECIAL_TEXT_SIZE], format[DvDateTimeFormat::SPECIAL_TEXT_SIZE];
        bool ok = DvDateTimeFormat::transformSpecialFormat(c.text, c.layout, text, format);
        EXPECT_EQ(ok, c.outText != nullptr) << c.text;
        // The buffers are compared only after success, and a row that expects a refusal has no
        // text to compare with.
        if (ok && c.outText) {
            EXPECT_STREQ(text, c.outText);
            EXPECT_STREQ(format, c.outFormat);
        }
    }
}

// Texts written under a format that carries every field read back as the
// same value, over a spread of dates and times.
TEST(DvDateTimeFormat, RoundTrips)
{
    DvDateTimeType t;
    // The last format has no separators, so reading it back relies on the widths alone. The one
    // with "%9N" relies on the padding blanks being skipped, and "%p" on both conversions of the
    // clock agreeing.
    const char* const formats[] = {
        "%4Y-%2M-%2D %2h:%2m:%2s",
        "%V1",
        "%V2",
        "%2D %9N %4Y %2h:%2m:%2s %p",
        "%N %D, %Y at %h.%m.%s",
        "%2s%2m%2h%2D%2M%6Y",
    };
    // A fixed start makes the sequence the same on each run, so a failure can be repeated.
    unsigned long long state = 12345;
    // Exclusive bound. From year 10000 on, the four-digit formats would drop the leading digit and
    // the value could not come back.
    const long long range = secondsOf(10000, 1, 1);  // four-digit years
    for (int i = 0; i < 5000; i++) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the upper ones are used.
        long long seconds = (long long)((state >> 11) % (unsigned long long)range);
        // The first two rounds force the ends of the range: the first second of 1753 and the last
        // of 9999.
        if (i < 2) seconds = i == 0 ? 0 : range - 1;
        for (const char* format : formats) {
            const char* text = t.stringValue(&seconds, DV_STRING_FORMAT, format);
            ASSERT_NE(text, nullptr) << format;
            std::string copy = text;
            // No generated value is negative, so a read that reported success without writing the
            // cell would fail the comparison below.
            long long back = -1;
            ASSERT_EQ(t.setFromString(&back, copy.c_str(), format, 0), DVE_NO_ERROR)
                << copy << " under " << format;
            ASSERT_EQ(back, seconds) << copy << " under " << format << " read as " << textOf(back);
        }
    }
    // Two-digit years come back in the twentieth century.
    const long long in1900s = secondsOf(1957, 10, 4, 19, 28, 34);
    std::string text = t.stringValue(&in1900s, DV_STRING_FORMAT, "%D-%3N-%2Y %h:%m:%s");
    long long back = -1;
    ASSERT_EQ(t.setFromString(&back, text.c_str(), "%D-%3N-%2Y %h:%m:%s", 0), DVE_NO_ERROR);
    EXPECT_EQ(back, in1900s);
}

// Random texts and formats built from the language's own pieces: every read
// ends in a code and a valid cell, every write in a text or null, and the
// sanitizers see no access outside the texts.
TEST(DvDateTimeFormat, RandomTextsAndFormatsStayWellBehaved)
{
    DvDateTimeType t;
    // Percent signs, widths and letters are separate pieces, so both whole directives and broken
    // ones arise.
    const char* const formatPieces[] = {"%", "Y", "M", "Q", "D", "h", "m", "s", "N", "p", "1",
                                        "2", "3", "9", "12", " ", "\t", "-", "/", "V1", "V2", "x"};
    const char* const textPieces[] = {"0", "1", "2", "9", "12", "31", "1999", "/", ":", " ",
                                      "\t", "-", "Jan", "sept", "May      ", "AM", "pm", "?", "x"};
    // The standard fixes this generator's output for a given seed, and the remainders taken below
    // keep the sequence the same across platforms.
    std::mt19937 random(7);
    auto build = [&random](const char* const* pieces, size_t n) {
        std::string s;
        // Draws 0 to 8 pieces, so empty texts and empty formats occur as well.
        for (int k = int(random() % 9); k > 0; k--) s += pieces[random() % n];
        return s;
    };
    int accepted = 0;
    for (int i = 0; i < 30000; i++) {
        std::string format = build(formatPieces, sizeof formatPieces / sizeof *formatPieces);
        std::string text = build(textPieces, sizeof textPieces / sizeof *textPieces);
        long long cell = UNCHANGED;
        dvError err = t.setFromString(&cell, text.c_str(), format.c_str(), 0);
        ASSERT_TRUE(err == 0 || err == BAD || err == RANGE) << text << " under " << format;
        if (err == 0) {
            accepted++;
            // A successful read gives a count from 1753 on or the null value, and no other
            // negative number.
            ASSERT_TRUE(cell >= 0 || cell == NUL) << text << " under " << format;
        } else {
            ASSERT_EQ(cell, UNCHANGED);
        }
        long long value = (long long)(random() % 400000000000ULL);
        const char* written = t.stringValue(&value, DV_STRING_FORMAT, format.c_str());
        if (written != nullptr) {
            ASSERT_LT(std::strlen(written), 1024u);
        }
    }
    // Without this the loop could pass by having every read refused, and the check on accepted
    // cells would mean nothing.
    EXPECT_GT(accepted, 100);
}
