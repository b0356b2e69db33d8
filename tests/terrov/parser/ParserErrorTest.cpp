// Every message of the configuration language, each at the place where the
// parse stops: the grammar's own, those of keys, sliders and the viewer's
// settings, the checks of recorded construction errors and date texts, and
// the lexer's. A failed parse shows one error, resets the title and leaves
// no busy level or counted text behind (checked by ParserTest::parse).
//
// "Only one Input Section is allowed." and "Only one View Map section is
// allowed." cannot be reached from text: a second input section meets "A
// View Map section is required here." and a second view map section
// "syntax error" (both cases below).
#include "ParserTestSupport.h"

namespace {

// A one-line configuration, written with '^' where the parse stops.
struct LineCase {
    const char* line;     // the configuration with the caret
    const char* message;  // the message after the location
};

class ParserErrors : public ParserTest {
protected:
    void checkLines(const std::vector<LineCase>& cases)
    {
        for (const LineCase& c : cases) {
            SCOPED_TRACE(c.line);
            std::string text = c.line;
            text.erase(text.find('^'), 1);
            EXPECT_EQ(parse(text + "\n"), at(1, c.line, c.message));
        }
    }
};

const char* const MISMATCH = "Value does not match the declared type.";
const char* const NOT_POSITIVE = "key 'by' value must be positive value.";

TEST_F(ParserErrors, Sections)
{
    EXPECT_EQ(parse(""), atEnd("An Input Section is required here."));
    EXPECT_EQ(parse("input { int a; }\n"), atEnd("A View Map section is required here."));
    checkLines({
        {"^view map { title \"t\"; }", "An Input Section is required here."},
        {"input { int a; } ^foo", "A View Map section is required here."},
        {"input { int a; } ^input { int b; }", "A View Map section is required here."},
        {"input { int a; } view map { title \"t\"; } ^view map { title \"u\"; }", "syntax error"},
        {"input { int a; } view map { title \"t\"; } ; ^;", "syntax error"},
        {"input { ^} view map { title \"t\"; }", "syntax error"},
        {"input { int a; } expressions { ^} view map { title \"t\"; }", "syntax error"},
        {"input { int a; } view map { ^}", "syntax error"},
        {"input { int a ^}", "syntax error"},
        {"input { ^monitor \"f\"; }", "syntax error"},
    });
}

TEST_F(ParserErrors, NamesAndFiles)
{
    checkLines({
        {"input { file ^\"\"; int a; }", "'file' must name a non-null filename."},
        {"input { int a; } view map { map objects ^\"\"; }",
         "'map objects' must name a non-null filename."},
        {"input { int a; } view map { map outlines ^\"\"; }",
         "'map outlines' must name a non-null filename."},
        {"input { key ^nokey x; }", "Could not find enum \"nokey\"."},
        {"input { int a; int ^a; }", "Variable name \"a\" already in use."},
        {"input { key int k {1}; int ^k; }", "Variable name \"k\" already in use."},
        {"input { int a; } expressions { int r = a; int ^r = a; }",
         "Variable name \"r\" already in use."},
        {"input { int a; } expressions { int r = ^nope; }", "could not find variable \"nope\""},
        {"input { int a; } expressions { int r = ^r + 1; }", "could not find variable \"r\""},
    });
}

TEST_F(ParserErrors, Keys)
{
    checkLines({
        {"input { key string k^; }", "Only number and date keys can use the FROM-TO form."},
        {"input { key int k from ^1.5 to 3 by 1; }", MISMATCH},
        {"input { key int k from 1 to 3 by ^0.5; }", MISMATCH},
        {"input { key string s {^1}; }", MISMATCH},
        {"input { key date \"%Y\" y from ^1990 to 1999 by \"1 year\"; }", MISMATCH},
        {"input { key int k from 1 to 3 by ^\"1 day\"; }", MISMATCH},
        {"input { key int k from 1 to 3 across ^1; }", "The across value must be at least 2."},
        {"input { key int k from 1 to 3 by -^1; }", NOT_POSITIVE},
        {"input { key int k from 1 to 3 by ^0; }", NOT_POSITIVE},
        {"input { key float k from 0 to 1 by ^0.0; }", NOT_POSITIVE},
        {"input { key date \"%Y\" y from \"1990\" to \"1991\" by ^\"0 days\"; }", NOT_POSITIVE},
        {"input { key int k from 5 to 5 by ^1; }", "'To' value must be greater than 'from' value."},
        // Ranges that would exhaust memory or never end.
        {"input { key int k from 0 to 2000000000 by ^1; }", "Key range has more than 1000000 values."},
        {"input { key int k from 0 to 9 across ^2000000; }", "Key range has more than 1000000 values."},
        {"input { key double k from 0 to 1 by ^1e-300; }", "Key range has more than 1000000 values."},
        {"input { key double k from 1e20 to 100000000000000163840.0 by ^1; }",
         "key 'by' value is too small to change the key's value."},
        // Texts the key's type cannot read.
        {"input { key date \"%Y\" y from ^\"abc\" to \"1999\" by \"1 year\"; }", "Bad data format"},
        {"input { key date \"%Y\" y from \"1990\" to \"1999\" by ^\"1 fortnight\"; }",
         "Bad data format"},
        {"input { key date \"%Y\" y {^\"abc\"}; }", "Bad data format"},
        {"input { key int k {^\"abc\"}; }", "Bad integer data format"},
        // Integers a key's type cannot take, first and within a run.
        {"input { key date \"%Y\" y {^1, 2}; }", MISMATCH},
        {"input { key date \"%Y\" y {\"1990\", ^1, 2}; }", MISMATCH},
        // What ends a run of integers goes back to the grammar.
        {"input { key int k {1, 2 ^x}; }", "syntax error"},
        {"input { key int k {1, 2, ^x}; }", "syntax error"},
        {"input { key int k {1, 2, 3^; }", "syntax error"},
    });
}

TEST_F(ParserErrors, Expressions)
{
    checkLines({
        {"input { int a; } expressions { int r = a[1^]; }", "Cannot index a non-array."},
        // A variable and a node whose construction recorded an error.
        {"input { double v[3]; } expressions { double r = v^; }", "Incompatible type"},
        // The cast binds tighter than every operator, so it is made as soon
        // as its operand is: before the next token is read.
        {"input { double v[3]; } expressions { int r = (int) ^v; }", "Incompatible type"},
        // A cast applies before an index: here to the whole vector.
        {"input { double v[3]; } expressions { double r = (double) ^v[1]; }", "Incompatible type"},
    });
}

TEST_F(ParserErrors, ViewMap)
{
    checkLines({
        {"input { int a; } view map { color scale 0 50 ^50; }",
         "Color scale list must have ascending values."},
        {"input { int a; } view map { color buckets 3 ^2; }",
         "Color buckets list must have ascending values."},
        {"input { key int k {1, 2}; } view map { slider k; slider k; ^slider k; }",
         "The maximum of 2 sliders have already been declared."},
        {"input { int a; } view map { slider ^5; }", "A slider must name an enum, not a number."},
        {"input { int a; } view map { message \"%d\", a, ^nope; }", "could not find variable \"nope\""},
        {"input { key int k {1}; } view map { slider ^k; }", "A slider must span at least 2 values."},
        {"input { int a; int b; } view map { height a; height ^b; }",
         "Cannot set 'height' multiple times"},
        {"input { int a; int b; } view map { color a; color ^b; }",
         "Cannot assign multiple color variables"},
        {"input { int a; } view map { color scale 1 2, buckets 1 2^; }",
         "Cannot set 'color' multiple times"},
        {"input { int a; } view map { color scale 1 2; color scale 3 4^; }",
         "Cannot set 'color' multiple times"},
        {"input { string s; } view map { height ^s; }",
         "Variable must be a scalar (not an array)\nor a numerical type."},
        {"input { key int A {1,2}; string s[A]; } view map { slider A; color ^s; }",
         "Variable must be a scalar (not an array)\nor a numerical type."},
        {"input { double v[3]; } view map { height ^v; }",
         "Variable must be a scalar, or an array with slider dimensions.\n"
         "If the variable is an array, the slider(s) must be declared before\n"
         "this point and the array must be indexed by sliders."},
        {"input { key int A {1,2}; double a[A]; } view map { height ^a; slider A; }",
         "Variable must be a scalar, or an array with slider dimensions.\n"
         "If the variable is an array, the slider(s) must be declared before\n"
         "this point and the array must be indexed by sliders."},
    });
}

TEST_F(ParserErrors, Lexer)
{
    checkLines({
        {"input { int a[^08]; }", "bad integer"},
        {"input { int a; } expressions { double r = ^1e; }", "bad float"},
        {"input { file ^\"d; }", "unterminated string"},
        {"input { options separator ^',; }", "unterminated character"},
        {"input { int ^`abc; }", "unterminated token"},
        {"^include foo", "include syntax error"},
        {"^include \"missing.terrov\"", "missing.terrov: No such file or directory"},
        {"input { double x[^0]; }", "An array needs a length of at least 1."},
    });
    // The quoted string starts at column 7: the line is cut once 81
    // characters (caret included) are written.
    std::string tooLong = "title \"" + std::string(40961, 'x') + "\";";
    EXPECT_EQ(parse("input { int a; } view map {\n" + tooLong + "\n}\n"),
              at(2, "title ^\"" + std::string(73, 'x') + "...", "string too long for parser"));
    EXPECT_EQ(parseFile("nope.terrov"), "nope.terrov: No such file or directory");
}

TEST_F(ParserErrors, AFileThatIncludesItselfIsNamedWhereItDoes)
{
    // Directly, and through another file.
    write("self.terrov", "input { int a; }\ninclude \"self.terrov\"\n");
    EXPECT_EQ(parseFile("self.terrov"),
              "self.terrov: line 2 (near ^):\n\n    ^include \"self.terrov\"\n\n"
              "'self.terrov' includes itself (it is already being read).");
    write("a.terrov", "include \"b.terrov\"\n");
    write("b.terrov", "input { int a; }\n\ninclude \"a.terrov\"\n");
    EXPECT_EQ(parseFile("a.terrov"),
              "b.terrov: line 3 (near ^):\n\n    ^include \"a.terrov\"\n\n"
              "'a.terrov' includes itself (it is already being read).");
}

TEST_F(ParserErrors, TwoSlidersSpanAtMostAMillionPositions)
{
    const std::string keys = "input { key int A from 1 to 2000 by 1; key int B from 1 to ";
    EXPECT_EQ(parse(keys + "501 by 1; }\nview map { slider A; slider B; }\n"),
              at(2, "view map { slider A; slider ^B; }",
                 "The sliders 'A' (2000 values) and 'B' (501 values) span 1002000 positions; "
                 "at most 1000000 are allowed."));
    // Exactly the bound is allowed.
    EXPECT_EQ(parse(keys + "500 by 1; }\nview map { slider A; slider B; }\n"), "");
}

TEST_F(ParserErrors, NestingLimits)
{
    // The 1000th addition would make a tree 1001 deep: refused when the
    // token after its right operand is read.
    std::string sum = "a";
    for (int i = 0; i < 1000; i++) sum += "+a";
    std::string plusA;
    for (int i = 0; i < 20; i++) plusA += "+a";
    EXPECT_EQ(parse("input { int a; }\nexpressions {\nint r = " + sum + ";\n}\nview map { title \"t\"; }\n"),
              at(3, "..." + plusA + "^;", "Expression is nested too deeply (more than 1000 levels)."));
    // Parentheses make no node but fill the grammar's stack.
    std::string error = parse("input { int a; }\nexpressions {\nint r = " + std::string(20000, '(') +
                              "a" + std::string(20000, ')') + ";\n}\nview map { title \"t\"; }\n");
    EXPECT_EQ(error.substr(0, 29), "case.terrov: line 3 (near ^):");
    EXPECT_EQ(error.substr(error.size() - 21), "\n\nyacc stack overflow");
}

}  // namespace
