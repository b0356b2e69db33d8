/*
 * Checks three ways of keeping text in a cell: a pointer to a text that the cell frees, a pointer
 * into a table where equal texts share one address, and characters stored inside a cell of fixed
 * width. For each, text goes in through setFromString, with or without escape decoding, and is
 * then examined through isNull, stringValue and the functions that compareFunc hands out. A lone
 * question mark is the null in all three. Conversions from double and the limits of narrow cells
 * are covered as well.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace {

// A string cell that frees its text.
struct Cell {
    // Being a reference, this needs the type to outlive the cell. The tests declare the type
    // first, so the cells are destroyed before it and freeData still has a type to run on.
    const DvDataType& type;
    const char* p = nullptr;
    explicit Cell(const DvDataType& t) : type(t) {}
    ~Cell() { type.freeData(&p); }
};

const char* textOf(const void* cell)
{
    return DvStringType::text(cell);
}

}  // namespace

TEST(DvStringType, EscapeDecoding)
{
    struct Case {
        const char* in;
        std::string out;
    };
    // Octal 101 is 65, the letter A. In "\18" the 8 is accepted as a digit as well, giving 1*8+8 =
    // 16, or hex 10. Octal 777 is 511, of which the low byte, hex ff, is kept. A lone backslash at
    // the end stays, and one before a comma is dropped.
    const Case cases[] = {
        {"a\\tb", "a\tb"},
        {"\\101", "A"},
        {"\\x41", "A"},
        {"\\x4a!", "J!"},
        {"\\18", std::string(1, '\x10')},
        {"end\\", "end\\"},
        {"\\\\", "\\"},
        {"\\,", ","},
        {"\\n\\r\\b\\v\\f", "\n\r\b\v\f"},
        {"\\xg", ""},  // no hex digit: a zero byte ends the text
        {"\\0", ""},
        {"\\777", std::string(1, '\xff')},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        char* s = DvStringType::backslashString(c.in);
        EXPECT_EQ(std::string(s), c.out) << c.in;
        // The decoded text is a new allocation that the caller must release with free.
        std::free(s);
    }
    DvStringType t;
    Cell on(t), off(t);
    // The last argument turns decoding on: with 1 the backslash and t become one TAB, with 0 both
    // characters are stored.
    ASSERT_EQ(t.setFromString(&on.p, "a\\tb", 1), 0);
    ASSERT_EQ(t.setFromString(&off.p, "a\\tb", 0), 0);
    EXPECT_STREQ(on.p, "a\tb");
    EXPECT_STREQ(off.p, "a\\tb");
}

TEST(DvStringType, NullsTextsAndFormats)
{
    DvStringType t;
    Cell q(t), blankq(t), hello(t), zero(t);
    t.setFromString(&q.p, "?", 0);
    t.setFromString(&blankq.p, " ?", 0);
    t.setFromString(&hello.p, "hello", 0);
    t.safeZeroValue(&zero.p);
    EXPECT_TRUE(t.isNull(&q.p));
    // A leading blank is enough to make the text an ordinary value; blanks are not trimmed before
    // the null check.
    EXPECT_FALSE(t.isNull(&blankq.p));
    EXPECT_TRUE(t.isNull(t.nullp()));
    EXPECT_STREQ(textOf(t.safeZerop()), "");
    EXPECT_STREQ(zero.p, "");
    // The test for zero concerns the pointer, not the length: an empty text is not zero, while a
    // null pointer is.
    EXPECT_TRUE(t.isntZero(&zero.p));
    const char* nothing = nullptr;
    EXPECT_FALSE(t.isntZero(&nothing));
    // This compares addresses. With no format, or a plain "%s", the result is the cell's own text
    // and not a copy, so it lasts no longer than that text.
    EXPECT_EQ(t.stringValue(&hello.p, DV_STRING_READABLE, nullptr), hello.p);
    EXPECT_EQ(t.stringValue(&hello.p, DV_STRING_READABLE, "%s"), hello.p);
    EXPECT_STREQ(t.stringValue(&hello.p, DV_STRING_READABLE, "[%s]"), "[hello]");
    EXPECT_STREQ(t.stringValue(&hello.p, DV_STRING_READABLE, "%-7s|"), "hello  |");
    // A format that does not take exactly one string cannot be given the text, so stars are
    // returned instead.
    EXPECT_STREQ(t.stringValue(&hello.p, DV_STRING_READABLE, "%d"), "***");
    EXPECT_STREQ(t.stringValue(&hello.p, DV_STRING_READABLE, "%s%s"), "***");
    // The formatted result has 5002 characters, which shows that long texts are not cut to a fixed
    // buffer.
    std::string longText(5000, 'x');
    Cell big(t);
    t.setFromString(&big.p, longText.c_str(), 0);
    EXPECT_EQ(std::string(t.stringValue(&big.p, DV_STRING_PRECISE, "<%s>")), "<" + longText + ">");
    EXPECT_EQ(t.size(), sizeof(char*));
    EXPECT_EQ(t.alignTo(), alignof(char*));
}

TEST(DvStringType, CompareKinds)
{
    DvStringType t;
    Cell a(t), b(t), n(t);
    t.setFromString(&a.p, "apple", 0);
    t.setFromString(&b.p, "banana", 0);
    t.setNull(&n.p);
    for (dvCompareType kind : {DV_COMPARE_ORDER, DV_COMPARE_EQUAL, DV_COMPARE_IDENTICAL}) {
        EXPECT_LT(t.compareFunc(kind, DV_NULLS_NULL)(&a.p, &b.p), 0);
        EXPECT_EQ(t.compareFunc(kind, DV_NULLS_NULL)(&a.p, &a.p), 0);
        // Under DV_NULLS_NULL a comparison with a null gives the int null and not an order, so
        // callers must check for it before using the sign.
        EXPECT_EQ(t.compareFunc(kind, DV_NULLS_NULL)(&n.p, &a.p), DvIntType::nullValue());
        for (dvCompareNullsType nulls : {DV_NULLS_LOWEST, DV_NULLS_ZERO}) {
            EXPECT_EQ(t.compareFunc(kind, nulls)(&n.p, &a.p), -1);
            EXPECT_EQ(t.compareFunc(kind, nulls)(&a.p, &n.p), 1);
            EXPECT_EQ(t.compareFunc(kind, nulls)(&n.p, &n.p), 0);
        }
    }
}

TEST(DvStringType, Conversions)
{
    DvStringType s;
    DvUniqueStringType u;
    DvDoubleType d;
    EXPECT_NE(s.convertFunc(&u, 1), nullptr);
    // Double to string is refused when the second argument is 1 and offered when it is 0, whereas
    // the two string types convert either way of asking shown here.
    EXPECT_EQ(s.convertFunc(&d, 1), nullptr);
    ASSERT_NE(s.convertFunc(&d, 0), nullptr);
    double v = 0.1;
    Cell r(s);
    (s.*s.convertFunc(&d, 0))(&v, &r.p, &d);
    EXPECT_STREQ(r.p, "0.1");
    // The null must stay a null across the conversion and not turn into the text of some number.
    double n = DvDoubleType::nullValue();
    Cell rn(s);
    (s.*s.convertFunc(&d, 0))(&n, &rn.p, &d);
    EXPECT_TRUE(s.isNull(&rn.p));
    // The conversion enters its result in the same table as setFromString, so "0.1" reached by
    // both routes has one address.
    const char* interned = nullptr;
    (u.*u.convertFunc(&d, 0))(&v, &interned, &d);
    const char* again = nullptr;
    u.setFromString(&again, "0.1", 0);
    EXPECT_EQ(interned, again);
}

TEST(DvUniqueStringType, EqualTextsShareOnePointer)
{
    DvUniqueStringType u;
    // Two separate buffers, so equal pointers later can come only from the table and not from the
    // source address.
    std::string t1 = "north", t2 = "north";
    const char *a = nullptr, *b = nullptr, *c = nullptr, *n = nullptr, *esc = nullptr;
    u.setFromString(&a, t1.c_str(), 0);
    u.setFromString(&b, t2.c_str(), 0);
    u.setFromString(&c, "south", 0);
    u.setNull(&n);
    // Hex 74 is t. Decoding happens before the table lookup, so this finds the existing "north".
    u.setFromString(&esc, "nor\\x74h", 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(esc, a);
    EXPECT_EQ(n, textOf(u.nullp()));
    EXPECT_TRUE(u.isNull(&n));
    dvCompareFunc ident = u.compareFunc(DV_COMPARE_IDENTICAL, DV_NULLS_NULL);
    EXPECT_EQ(ident(&a, &b), 0);
    EXPECT_NE(ident(&a, &c), 0);
    // Identity still yields a usable order: swapping the operands flips the sign. Which of the two
    // texts comes first is left open, so it must not be taken for alphabetical order.
    EXPECT_EQ(ident(&a, &c), -ident(&c, &a));
    EXPECT_TRUE(ident(&a, &c) == 1 || ident(&a, &c) == -1);
    EXPECT_EQ(ident(&n, &a), DvIntType::nullValue());
    dvCompareFunc identLT = u.compareFunc(DV_COMPARE_IDENTICAL, DV_NULLS_LOWEST);
    EXPECT_EQ(identLT(&n, &n), 0);
    EXPECT_LT(u.compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL)(&a, &c), 0);
    const char* empty = nullptr;
    u.safeZeroValue(&empty);
    EXPECT_EQ(empty, textOf(u.safeZerop()));
    EXPECT_EQ(u.getTable().string2quark(empty), 3u);
    u.freeData(&a);  // owns nothing
    EXPECT_STREQ(a, "north");
}

TEST(DvFixedStringType, WidthNullAndTexts)
{
    DvFixedStringType t(5);
    EXPECT_EQ(t.size(), 5u);
    char cell[5];
    EXPECT_EQ(t.setFromString(cell, "?", 0), 0);
    // In memory the null ends in a zero byte; a file's form has blanks to
    // the width and is null just the same.
    EXPECT_EQ(std::memcmp(cell, "?   \0", 5), 0);
    EXPECT_EQ(std::memcmp(t.nullp(), cell, 5), 0);
    EXPECT_TRUE(t.isNull(cell));
    DvFixedStringType::setFileNull(cell, 5);
    EXPECT_EQ(std::memcmp(cell, "?    ", 5), 0);
    EXPECT_TRUE(t.isNull(cell));
    // The file form fills all five bytes and leaves no zero byte in the cell, so the text returned
    // here has to be terminated elsewhere.
    EXPECT_STREQ(t.stringValue(cell, DV_STRING_PRECISE, nullptr), "?    ");
    EXPECT_EQ(t.setFromString(cell, "?  ", 0), 0);
    EXPECT_TRUE(t.isNull(cell));
    EXPECT_EQ(t.setFromString(cell, "abcd", 0), 0);
    EXPECT_FALSE(t.isNull(cell));
    EXPECT_EQ(t.stringValue(cell, DV_STRING_PRECISE, nullptr), static_cast<const char*>(cell));
    EXPECT_STREQ(t.stringValue(cell, DV_STRING_PRECISE, "<%s>"), "<abcd>");
    // Width 5 holds four characters and the zero byte. A refused text leaves the cell's former
    // contents in place.
    EXPECT_EQ(t.setFromString(cell, "abcde", 0), DVE_TOO_MUCH_DATA);
    EXPECT_STREQ(cell, "abcd");
    // The limit applies to the decoded text: these five source characters become two and fit,
    // while the five escapes below become five letters and do not.
    EXPECT_EQ(t.setFromString(cell, "a\\x42", 1), 0);
    EXPECT_STREQ(cell, "aB");
    EXPECT_EQ(t.setFromString(cell, "\\x41\\x41\\x41\\x41\\x41", 1), DVE_TOO_MUCH_DATA);
    EXPECT_TRUE(t.isntZero(cell));
    EXPECT_FALSE(t.isntZero(t.safeZerop()));
    EXPECT_TRUE(DvFixedStringType::isNullFixedString("?", 1));
    EXPECT_FALSE(DvFixedStringType::isNullFixedString("? x", 3));
}

TEST(DvFixedStringType, CompareWithoutReadingPastACell)
{
    // Cells back to back, the null last, so that a read past it is caught.
    DvFixedStringType t(4);
    char* cells = static_cast<char*>(std::malloc(12));
    t.setFromString(cells, "abc", 0);
    t.setFromString(cells + 4, "abd", 0);
    t.setNull(cells + 8);
    for (dvCompareType kind : {DV_COMPARE_ORDER, DV_COMPARE_EQUAL}) {
        EXPECT_LT(t.compareFunc(kind, DV_NULLS_NULL)(cells, cells + 4), 0);
        EXPECT_EQ(t.compareFunc(kind, DV_NULLS_NULL)(cells, cells), 0);
        EXPECT_EQ(t.compareFunc(kind, DV_NULLS_LOWEST)(cells + 8, cells), -1);
        EXPECT_EQ(t.compareFunc(kind, DV_NULLS_ZERO)(cells, cells + 8), 1);
        EXPECT_EQ(t.compareFunc(kind, DV_NULLS_LOWEST)(cells + 8, cells + 8), 0);
        EXPECT_NE(t.compareFunc(kind, DV_NULLS_NULL)(cells + 8, cells), 0);
    }
    std::free(cells);

    // A cell of width 1 has room for either the zero byte of an empty text or the question mark,
    // so the null has no terminator at all.
    DvFixedStringType one(1);
    char* c1 = static_cast<char*>(std::malloc(2));
    one.setFromString(c1, "", 0);
    one.setNull(c1 + 1);
    EXPECT_EQ(one.compareFunc(DV_COMPARE_ORDER, DV_NULLS_LOWEST)(c1 + 1, c1), -1);
    EXPECT_EQ(one.compareFunc(DV_COMPARE_EQUAL, DV_NULLS_NULL)(c1 + 1, c1 + 1), 0);
    EXPECT_TRUE(one.isNull(c1 + 1));
    std::free(c1);
}

TEST(DvFixedStringType, OnlyQuestionMarkAndBlanksIsNull)
{
    // Texts starting "? " are values unless only blanks follow: they must
    // neither equal the null nor each other.
    DvFixedStringType t(8);
    struct Case {
        const char* text;
        bool null;
    } cases[] = {{"?", true}, {"?  ", true}, {"? maybe", false}, {"? zz", false}, {"?x", false}, {" ?", false}};
    const size_t n = sizeof cases / sizeof cases[0];
    std::vector<char> cells(8 * n);
    for (size_t i = 0; i < n; i++) {
        char* cell = &cells[8 * i];
        // Decoding escapes copies the text as it is, bypassing the null rule.
        ASSERT_EQ(t.setFromString(cell, cases[i].text, 1), 0);
        EXPECT_EQ(bool(t.isNull(cell)), cases[i].null) << cases[i].text;
    }
    for (dvCompareType kind : {DV_COMPARE_ORDER, DV_COMPARE_EQUAL})
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < n; j++) {
                // "?" and "?  " are stored with different bytes here, yet both are null and must
                // compare equal; other pairs of different texts must not.
                bool same = i == j || (cases[i].null && cases[j].null);
                int r = t.compareFunc(kind, DV_NULLS_LOWEST)(&cells[8 * i], &cells[8 * j]);
                EXPECT_EQ(r == 0, same) << cases[i].text << " vs " << cases[j].text;
            }
}

TEST(DvFixedStringTypeDeathTest, WidthMustBePositive)
{
    EXPECT_DEATH(DvFixedStringType(0), "strsize>=1");
}
