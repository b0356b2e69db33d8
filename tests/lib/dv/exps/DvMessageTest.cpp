// Expression lists, typed lists and messages.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/exps/DvRegexExp.h"
#include "lib/dv/exps/DvTypedExpList.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

// Holds one reference on a library object for a test's scope.
template <class T>
struct Ref {
    // The pointer is used at once, so it must not be null. Copying is deleted below because a
    // second holder would call unref() without a ref() of its own.
    explicit Ref(T* o) : obj(o) { obj->ref(); }
    ~Ref() { obj->unref(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return obj; }
    T* obj;
};

// Returns the list without a reference of its own, so whoever receives it has to take one. Members
// keep the order of the braces, which is the order in which the conversions of a format use them
// up.
DvExpList* listOf(std::initializer_list<DvExp*> exps)
{
    DvExpList* l = new DvExpList(0);
    for (DvExp* e : exps) l->addExp(e);
    return l;
}

}  // namespace

TEST(DvExpList, GrowsAndKeepsTheFirstMemberError)
{
    Ref<DvExpList> l(new DvExpList(0));
    EXPECT_TRUE(l->isConstant());
    // The list is built with 0 and then takes 25 members, so it has to grow; reading member 24
    // shows that the last one landed at its own index.
    for (int i = 0; i < 25; i++) l->addExp(new DvConstantExp(i));
    EXPECT_EQ(l->nExps(), 25u);
    EXPECT_EQ(asInt((*l.obj)[24]->evaluateInternal(nullptr)), 24);
    EXPECT_TRUE(l->isConstant());
    EXPECT_EQ(l->getError(), DVE_NO_ERROR);
    TestTable t;
    t.addInt("a", {1});
    // A single column reference is enough to make the whole list non-constant, although the 25
    // members before it are constants.
    l->addExp(new DvColumnNameExp(DvName("a"), t.get()));
    EXPECT_FALSE(l->isConstant());
    // Two faulty members follow each other: a text converted to an integer, then a pattern with an
    // unclosed parenthesis. The list must go on reporting the error of the first.
    l->addExp(new DvConvertExp(new DvConstantExp("x"), new DvIntType, nullptr));
    l->addExp(new DvRegexExp(new DvConstantExp("x"), new DvConstantExp("(")));
    EXPECT_EQ(l->getError(), DVE_INCOMPATIBLE_TYPE);

    DvExp* two[] = {new DvConstantExp(1), new DvConstantExp(2)};
    Ref<DvExpList> fromArray(new DvExpList(two, 2));
    EXPECT_EQ(fromArray->nExps(), 2u);
}

TEST(DvTypedExpList, FixesOneCommonTypeAndConvertsMembers)
{
    Ref<DvTypedExpList> mixed(new DvTypedExpList(0));
    mixed->addExp(new DvConstantExp(1));
    mixed->addExp(new DvConstantExp(2.5));
    // Members cannot be read before type() has run, because only that call settles the common type
    // and wraps the members that need converting.
    EXPECT_DEATH((*mixed.obj)[0], "_calledType");
    // With no wanted type, the integer 1 and the double 2.5 meet in double. Member 0 is therefore
    // wrapped and yields 1.0, while member 1 already fits and stays as it was.
    DvDataType* t = mixed->type(nullptr);
    EXPECT_EQ(t->getTypeId(), DvDoubleType::getClassTypeId());
    EXPECT_STREQ((*mixed.obj)[0]->typeName(), "ConvertExp");
    EXPECT_STREQ((*mixed.obj)[1]->typeName(), "ConstantExp");
    EXPECT_DOUBLE_EQ(asDouble((*mixed.obj)[0]->evaluateInternal(nullptr)), 1.0);
    Ref<DvIntType> other(new DvIntType);
    EXPECT_EQ(mixed->type(other.obj), t);  // fixed once
    // Once type() has run the list is closed to new members, since a late one would have missed
    // the conversion to the common type.
    EXPECT_DEATH(mixed->addExp(new DvConstantExp(3)), "!_calledType");

    Ref<DvTypedExpList> wanted(new DvTypedExpList(0));
    wanted->addExp(new DvConstantExp(1));
    wanted->addExp(new DvConstantExp(2.0));
    // A type given by the caller becomes the common type itself: the same pointer comes back, not
    // an equal type.
    DvDoubleType* dbl = new DvDoubleType;
    EXPECT_EQ(wanted->type(dbl), dbl);
    EXPECT_STREQ((*wanted.obj)[0]->typeName(), "ConvertExp");

    Ref<DvTypedExpList> bad(new DvTypedExpList(0));
    bad->addExp(new DvConstantExp("a"));
    bad->addExp(new DvConstantExp(1));
    // A text and an integer have no common type. The call still returns, the error stays on the
    // list and the members are left unwrapped.
    bad->type(nullptr);
    EXPECT_EQ(bad->getError(), DVE_INCOMPATIBLE_TYPE);
    EXPECT_STREQ((*bad.obj)[1]->typeName(), "ConstantExp");
}

TEST(DvMessage, FormatsTakeMembersInOrder)
{
    TestTable t;
    t.addInt("pop", {1234567, 5});
    t.addDouble("area", {3.14159, 2});
    t.addString("name", {"Moose Jaw", "Estevan"});
    // Makes a new reference on each call, so no two lists share a column expression.
    auto col = [&](const char* n) -> DvExp* { return new DvColumnNameExp(DvName(n), t.get()); };
    // The expected texts are for row 0: pop 1234567, area 3.14159, name Moose Jaw. "%8.2f" pads
    // 3.14 to eight characters, and "%-10s" adds one blank after the nine characters of the name.
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%d of %d", "1234567 of 1234567"},
        {"%,d people", "1,234,567 people"},
        {"100%% %s", "100% Moose Jaw"},
        {"%d and %5d", "1234567 and %5d"},            // no member left: as written
        {"%8.2f|%-10s|", "    3.14|Moose Jaw |"},
        {"trailing %", "trailing %"},
        {"%s then %d", "*** then 1234567"},           // an integer cannot print as a text
        {"%n%d", "***1234567"},                       // never handed to printf
        {"%5", "%5"},                                 // no letter before the end
    };
    for (const Case& c : cases) {
        // The members are chosen by what the format contains: "%8.2f" gets area and name, "%%"
        // gets name, "%d and" gets a single pop so that its second conversion finds nothing, and
        // the others get pop twice. A new case containing one of these strings gets that list too.
        DvExpList* members = std::string(c.format).find("%8.2f") != std::string::npos
                                 ? listOf({col("area"), col("name")})
                                 : std::string(c.format).find("%%") != std::string::npos
                                       ? listOf({col("name")})
                                       : std::string(c.format).find("%d and") != std::string::npos
                                             ? listOf({col("pop")})
                                             : listOf({col("pop"), col("pop")});
        Ref<DvMessage> m(new DvMessage(c.format, members));
        EXPECT_EQ(m->getMessage(t.get(), 0), c.expected) << c.format;
    }
    // A member that does not fit is used up, so the next keeps its member.
    Ref<DvMessage> skip(new DvMessage("%s/%d", listOf({col("pop"), col("pop")})));
    EXPECT_EQ(skip->getMessage(t.get(), 1), "***/5");
    // A specification too long for its buffer is copied as text.
    std::string longSpec = "%" + std::string(70, '1') + "d";
    Ref<DvMessage> tooLong(new DvMessage(longSpec.c_str(), listOf({col("pop")})));
    EXPECT_EQ(tooLong->getMessage(t.get(), 0), longSpec);
}

TEST(DvMessage, EachTypeAppliesTheConversionsItCanPrint)
{
    // A date-time reads its directives, a vector hands the conversion to
    // every element, a text under a number conversion prints "***".
    DvDateTimeType* dateTime = new DvDateTimeType;
    int64_t start = 0;  // 1753-01-01 00:00:00
    DvFixedVectorType* pair = new DvFixedVectorType(new DvDoubleType, 2);
    // The plain array serves as the cell of the two-element vector type, its doubles lying next to
    // each other.
    double values[] = {1.5, 2};
    auto constant = [](DvDataType* type, void* cell) -> DvExp* { return new DvConstantExp(type, cell); };
    // Each list is built here and passed to one message in the loop. A vector prints its elements
    // with a tab between them, each under the full conversion, so 1.5 and 2 give "1.50" and "2.00"
    // under "%,.2f" but "1" and "2" under "%d".
    struct Case {
        const char* format;
        DvExpList* members;
        const char* expected;
    } cases[] = {
        {"in %Y on day %D", listOf({constant(dateTime, &start), constant(dateTime, &start)}),
         "in 1753 on day 01"},
        {"<%.1f>", listOf({constant(pair, values)}), "<1.5\t2.0>"},
        {"%,.2f|%d", listOf({constant(pair, values), constant(pair, values)}), "1.50\t2.00|1\t2"},
        {"%d!", listOf({new DvConstantExp("text")}), "***!"},
    };
    // The members are all constants, but getMessage() is called with a table and a row, so a
    // one-row table stands in.
    TestTable row;
    row.addInt("any", {0});
    for (const Case& c : cases) {
        Ref<DvMessage> m(new DvMessage(c.format, c.members));
        EXPECT_EQ(m->getMessage(row.get(), 0), c.expected) << c.format;
    }
}

TEST(DvMessage, ListFormTakesItsFormatFromMemberZero)
{
    TestTable t;
    t.addString("fmt", {"%s has %d", "only %s"});
    t.addString("name", {"Regina", "Weyburn"});
    t.addInt("n", {3, 4});
    // The format is evaluated again for each row, so the number of members used can change: row 0
    // prints name and n, while row 1 has one conversion and leaves n unused.
    Ref<DvMessage> m(new DvMessage(listOf({new DvColumnNameExp(DvName("fmt"), t.get()),
                                           new DvColumnNameExp(DvName("name"), t.get()),
                                           new DvColumnNameExp(DvName("n"), t.get())})));
    EXPECT_EQ(m->getMessage(t.get(), 0), "Regina has 3");
    EXPECT_EQ(m->getMessage(t.get(), 1), "only Weyburn");
    Ref<DvMessage> constant(new DvMessage(listOf({new DvConstantExp("v=%d"), new DvConstantExp(9)})));
    EXPECT_EQ(constant->getMessage(t.get(), 0), "v=9");
    // A caller's buffer is filled up to its size, terminated.
    char small[8];
    // Eight bytes hold seven characters and the terminator, so "Regina has 3" is cut after the
    // blank.
    EXPECT_STREQ(m->getMessage(t.get(), 0, small, sizeof small), "Regina ");
}

TEST(DvMessage, DefaultListing)
{
    TestTable t;
    t.addString("name", {"Swift Current"});
    t.addInt("pop", {16750});
    // Neither this column nor the one with a null name below appears in the listing, yet both take
    // up a position.
    t.addInt("%hidden", {1});
    t.addDouble("area", {24.5});
    t.addInt(nullptr, {2});
    // A count of 0 puts everything on one line. Integers are listed with thousands separators.
    Ref<DvMessage> oneLine(new DvMessage(dvCount(0)));
    EXPECT_EQ(oneLine->getMessage(t.get(), 0), "name Swift Current, pop 16,750, area 24.5");
    // Positions count hidden columns; no break follows a hidden column, and
    // one follows area since it is not the last position.
    Ref<DvMessage> twoPerLine(new DvMessage(dvCount(2)));
    EXPECT_EQ(twoPerLine->getMessage(t.get(), 0), "name Swift Current, pop 16,750\narea 24.5\n");
    // The third position is the hidden column, so the only break that would be due is dropped and
    // the text stays on one line.
    Ref<DvMessage> threePerLine(new DvMessage(dvCount(3)));
    EXPECT_EQ(threePerLine->getMessage(t.get(), 0), "name Swift Current, pop 16,750, area 24.5");

    TestTable four;
    for (const char* n : {"a", "b", "c", "d"}) four.addInt(n, {1});
    // The break after c takes the place of the comma, so d starts the second line.
    Ref<DvMessage> three(new DvMessage(dvCount(3)));
    EXPECT_EQ(three->getMessage(four.get(), 0), "a 1, b 1, c 1\nd 1");
    Ref<DvMessage> perOne(new DvMessage(dvCount(1)));
    EXPECT_EQ(perOne->getMessage(four.get(), 0), "a 1, b 1\nc 1\nd 1");  // never after the first or last
}

TEST(DvMessage, ShellQuotingKeepsDataFromChangingTheCommand)
{
    TestTable t;
    // Row 0 has single quotes and semicolons, row 2 has command substitutions, a backslash and
    // double quotes. A shell would act on these if they stood unquoted.
    t.addString("name", {"x'; echo owned; '", "plain", "$(echo no) `echo no` \\ \"q\""});
    Ref<DvMessage> m(new DvMessage("printf '%%s|' %s %s",
                                   listOf({new DvColumnNameExp(DvName("name"), t.get()),
                                           new DvConstantExp("two words")})));
    m->setShellQuoting(true);
    EXPECT_TRUE(m->getShellQuoting());
    // Only the members are quoted. The text of the format stays as written, apart from "%%"
    // becoming "%".
    EXPECT_EQ(m->getMessage(t.get(), 1), "printf '%s|' 'plain' 'two words'");
    for (dvCount row = 0; row < 3; row++) {
        std::string command = m->getMessage(t.get(), row);
        // The command is run by a real shell. The shell's printf repeats its format for each
        // argument, so the output is the row's text, a bar, "two words" and another bar if both
        // arguments arrived whole.
        FILE* sh = popen(command.c_str(), "r");
        ASSERT_NE(sh, nullptr);
        std::string out;
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, sh)) > 0) out.append(buf, n);
        EXPECT_EQ(pclose(sh), 0);
        const char* text = DvStringType::text(t->column(0)->datap(row));
        EXPECT_EQ(out, std::string(text) + "|two words|") << command;
    }
}

TEST(DvMessage, RandomFormatsFromDataNeverReachPrintfUnchecked)
{
    // Formats drawn from the characters printf cares about, over members of
    // every kind: each must give a text without a crash or a sanitizer report
    // (%n, %p, '*' widths and stray length letters included).
    TestTable t;
    t.addString("fmt", {"x"});
    t.addInt("i", {-42});
    t.addDouble("d", {1e300});
    t.addString("s", {"text"});
    // The percent sign is listed three times to make conversions more frequent in the drawn
    // formats.
    const char alphabet[] = "%%%dsfgexXcpnS*lhLqjzt.,-+ #0123456789$";
    // The seed is fixed, so every run draws the same formats and a failure can be repeated.
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Uses the upper bits of the state, which vary better than the lowest ones in this kind of
        // generator, and gives 0 to 32767.
        return (seed >> 16) & 0x7fff;
    };
    DvExpList* members = new DvExpList(0);
    for (const char* n : {"i", "d", "s", "i", "d", "s"}) members->addExp(new DvColumnNameExp(DvName(n), t.get()));
    // All 3000 messages share this list. The reference held here keeps it alive when each message
    // goes out of scope.
    members->ref();
    for (int round = 0; round < 3000; round++) {
        std::string format;
        // Lengths run from 0 to 23, so empty formats are covered too. The index below leaves out
        // the terminator of the alphabet.
        unsigned len = next() % 24;
        for (unsigned k = 0; k < len; k++) format += alphabet[next() % (sizeof alphabet - 1)];
        Ref<DvMessage> m(new DvMessage(format.c_str(), members));
        std::string out = m->getMessage(t.get(), 0);
        EXPECT_EQ(m->getMessage(t.get(), 0), out) << format;  // nothing left behind between requests
    }
    members->unref();
}
