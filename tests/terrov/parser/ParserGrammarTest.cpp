// The configuration language as the grammar accepts it: what each section,
// statement, declaration, key form and expression builds, as the canonical
// dump of the parser.
#include "ParserTestSupport.h"

namespace {

// Feeds complete configuration texts to the parser and compares what it built with expected text.
// A test first calls parse, where an empty result means the text was accepted, and then dump,
// which writes the parser's state in a fixed order: the input line, columns, computed columns,
// keys, view statements and what the viewer was shown. The comparison is exact, so a change to the
// dump's wording or order has to be carried through the expected strings here. Fixture state such
// as parser and holder is read directly where the dump does not show enough.
class ParserGrammar : public ParserTest {};

// The end of the dump for a view whose only statement is this title: the statement as stored, then
// the title as the viewer received it. As a plain pointer it cannot be added to a string literal,
// which is why the expected texts before it are wrapped in std::string.
const char* const TITLE = "title \"t\"\nshown title t\n";

TEST_F(ParserGrammar, InputOptionsAndSectionClosings)
{
    // Sections closed with and without a semicolon; options in one list,
    // a later option replacing an earlier one.
    EXPECT_EQ(parse("input { options separator ',', backslash on, backslash off;\n"
                    "  options backslash on; file \"data.txt\"; int a; };\n"
                    "view map { title \"t\"; };\n"),
              "");
    // The options set backslash on, off and then on again in a second list, so the last one wins
    // across lists as well as within one, and the value is 1. A dash marks a setting that was not
    // given.
    EXPECT_EQ(dump(), std::string("input file=data.txt dirs=- separator=, backslash=1\n"
                                  "column a: int\n") +
                          TITLE);
}

TEST_F(ParserGrammar, MonitorIsAKeywordOnlyInsideOptions)
{
    // Both uses stand in one input section, so the word has to become an ordinary column name
    // again as soon as the options statement ends.
    EXPECT_EQ(parse("input { options monitor \"data.txt\" 10; int monitor; }\n"
                    "view map { title \"t\"; }"),
              "");
    EXPECT_EQ(dump(), std::string("input file=- dirs=- separator=TAB backslash=0\n"
                                  "column monitor: int\n") +
                          TITLE + "monitor data.txt in (none) seconds=10\n");
    // Without a number the quiet period is 0, and a change to the file is then re-read at once
    // instead of after a timer.
    EXPECT_EQ(parse("input { options monitor \"data.txt\"; int a; } view map { title \"t\"; }"), "");
    EXPECT_EQ(parser->getMonitorSeconds(), 0);
}

TEST_F(ParserGrammar, Declarations)
{
    // Covers each way to give a dimension: a key by bare name, the same with "key", a plain
    // number, and a key widened by a null entry with "null" or "null enum".
    EXPECT_EQ(parse("input { file \"d\";\n"
                    "  key int k {1, 2, 3};\n"
                    "  int i; float f; double x; string s; dataString ds;\n"
                    "  key k kv; enum k kv2;\n"
                    "  double v[k] separator ','; double w[4]; double m[key k][2];\n"
                    "  int n[null k][null enum k];\n"
                    "}\n"
                    "view map { title \"t\"; }\n"),
              "");
    // Sizes are the product of the dimensions: m is 3 * 2 = 6, and n is 4 * 4 = 16 because the
    // null entry, shown as "?", makes four values of k's three. The plain 2 of m has no key and so
    // is missing from its key list. The widened key appears once although n uses it twice.
    EXPECT_EQ(dump(), std::string("input file=d dirs=- separator=TAB backslash=0\n"
                                  "column i: int\n"
                                  "column f: float\n"
                                  "column x: double\n"
                                  "column s: string\n"
                                  "column ds: string\n"
                                  "column kv: key k\n"
                                  "column kv2: key k\n"
                                  "column v: double[3] sep ',' keys k\n"
                                  "column w: double[4] keys -\n"
                                  "column m: double[6] keys k\n"
                                  "column n: int[16] keys #NULL#k,#NULL#k\n"
                                  "key k: int = 1 2 3\n"
                                  "key #NULL#k: int = ? 1 2 3 narrow k\n") +
                          TITLE);
}

TEST_F(ParserGrammar, EnumeratedKeys)
{
    // Values may be written as integers, decimals or quoted text whatever the key's type is. The
    // long key m switches between these forms several times, so that values before and after a
    // switch must keep their order, including across the line break.
    EXPECT_EQ(parse("input {\n"
                    "  key int k {-3, 2.5, \"7\"}; key float f {1, 2.5}; enum double g {-1.5};\n"
                    "  key string s {\"x\", \"y\"}; key dataString t {\"z\"};\n"
                    // Runs of integers among the other forms, and a lone one.
                    "  key int m {1, 2,\n 3, -4, 5, 6, 2.5, 7, \"8\", 9, 10, -11}; key int n {12};\n"
                    "}\n"
                    "view map { title \"t\"; }\n"),
              "");
    // Values take the key's type: in an int key 2.5 becomes 2 and "7" becomes 7, while the float
    // key keeps 2.5. Key m must still show all twelve values in the order written.
    EXPECT_EQ(dump(), std::string("input file=- dirs=- separator=TAB backslash=0\n"
                                  "key k: int = -3 2 7\n"
                                  "key f: float = 1 2.5\n"
                                  "key g: double = -1.5\n"
                                  "key s: string = \"x\" \"y\"\n"
                                  "key t: string = \"z\"\n"
                                  "key m: int = 1 2 3 -4 5 6 2 7 8 9 10 -11\n"
                                  "key n: int = 12\n") +
                          TITLE);
}

TEST_F(ParserGrammar, RangeKeys)
{
    // "by" gives the step and "across" the number of values, both ends included.
    EXPECT_EQ(parse("input {\n"
                    "  key int a from 1 to 10 by 3; key int b from 1 to 9 by 3;\n"
                    "  key int c from 5 to 5 across 3; key int d from 0 to 10 across 4;\n"
                    "  key float e from 0 to 1 across 5; key float f from 1 to 2 by 0.5;\n"
                    "  key double g from -1.5 to 1.5 by 1.5; key int h from -2 to 2 by 2;\n"
                    "  key int i from 10 to 0 across 3;\n"
                    "  key int j from 2147483640 to 2147483647 by 5;\n"
                    "}\n"
                    "view map { title \"t\"; }\n"),
              "");
    // With "by", the end is reached only if a step lands on it: a stops at 10, but b stops at 7
    // because 10 would pass 9. With "across", d has a step of 10/3, so 3.33 and 6.67 round to 3
    // and 7, and i counts down by 5. For j, the value after 2147483645 would be 2147483650, beyond
    // the largest int; the range has to end there, not wrap to a negative number that is again
    // below the bound.
    EXPECT_EQ(dump(), std::string("input file=- dirs=- separator=TAB backslash=0\n"
                                  "key a: int = 1 4 7 10\n"
                                  "key b: int = 1 4 7\n"
                                  "key c: int = 5 5 5\n"
                                  "key d: int = 0 3 7 10\n"
                                  "key e: float = 0 0.25 0.5 0.75 1\n"
                                  "key f: float = 1 1.5 2\n"
                                  "key g: double = -1.5 0 1.5\n"
                                  "key h: int = -2 0 2\n"
                                  "key i: int = 10 5 0\n"
                                  "key j: int = 2147483640 2147483645\n") +
                          TITLE);
}

TEST_F(ParserGrammar, DateKeys)
{
    // Two date keys in a row, the first enumerated; calendar steps; a
    // range across a count.
    EXPECT_EQ(parse("input {\n"
                    "  key date \"%Y\" y1 {\"1996\", \"1997\"};\n"
                    "  key date \"%Y\" y2 from \"1996\" to \"1998\" by \"1 year\";\n"
                    "  key date \"%Y-%M\" m from \"1996-01\" to \"1996-04\" by \"1 month\";\n"
                    "  key date \"%Y\" y3 from \"1990\" to \"2000\" across 3;\n"
                    "}\n"
                    "view map { title \"t\"; }\n"),
              "");
    // Calendar steps are not a fixed number of days: the months of m are 31, 29 and 31 days apart,
    // 1996 being a leap year. For y3 the middle date is 1826 of 3652 days after the start, which
    // is exactly 1995-01-01. The format's %M reads a month here. Only the range keys show their
    // format in the dump.
    EXPECT_EQ(dump(), std::string("input file=- dirs=- separator=TAB backslash=0\n"
                                  "key y1: date = 1996-01-01 1997-01-01\n"
                                  "key y2: date = 1996-01-01 1997-01-01 1998-01-01 format \"%Y\"\n"
                                  "key m: date = 1996-01-01 1996-02-01 1996-03-01 1996-04-01 format \"%Y-%M\"\n"
                                  "key y3: date = 1990-01-01 1995-01-01 2000-01-01 format \"%Y\"\n") +
                          TITLE);
}

// Computed variables over the columns a to e (int) and v (double[3]).
struct ExpressionCase {
    // Pasted as it stands between the braces of the section, so each statement needs its own
    // semicolon.
    const char* defs;      // the expressions section's statements
    // One line for each computed column, each ended by a newline, because the test counts the
    // newlines to get the number of columns.
    const char* computed;  // the expected "computed" lines
};

TEST_F(ParserGrammar, Expressions)
{
    // Comparisons, logical operators and isNull do not yield an int, so storing them in one adds a
    // ConvertExp:int at the root; arithmetic and bit operators need none. Some groupings differ
    // from C: "a | b ^ c" is (a | b) ^ c, and "a == b & c" is a == (b & c). Yet "a < b & c > d"
    // still compares first, so & binds looser than < but tighter than ==.
    const ExpressionCase cases[] = {
        // Every operator, with the precedence of the arithmetic ones.
        {"int r = a + b * c - d / e % a;",
         "computed r: int = (SubtractExp (AddExp a (MultiplyExp b c)) (ModulusExp (DivideExp d e) a))\n"},
        {"int r = divide(a, b, 0) + modulus(c, d, 1);",
         "computed r: int = (AddExp (DivideExp a b 0) (ModulusExp c d 1))\n"},
        {"int r = -a + ~b;", "computed r: int = (AddExp (NegateExp a) (BitNotExp b))\n"},
        {"int r = !a;", "computed r: int = (ConvertExp:int (NotExp a))\n"},
        {"int r = a && b || c;", "computed r: int = (ConvertExp:int (OrExp (AndExp a b) c))\n"},
        {"int r = a || b && c;", "computed r: int = (ConvertExp:int (OrExp a (AndExp b c)))\n"},
        {"int r1 = a == b; int r2 = a != b; int r3 = a <= b;\n"
         "int r4 = a < b; int r5 = a >= b; int r6 = a > b;",
         "computed r1: int = (ConvertExp:int (EqExp a b))\n"
         "computed r2: int = (ConvertExp:int (NeExp a b))\n"
         "computed r3: int = (ConvertExp:int (LeExp a b))\n"
         "computed r4: int = (ConvertExp:int (LtExp a b))\n"
         "computed r5: int = (ConvertExp:int (GeExp a b))\n"
         "computed r6: int = (ConvertExp:int (GtExp a b))\n"},
        {"int r = a & b | c ^ d;", "computed r: int = (BitXorExp (BitOrExp (BitAndExp a b) c) d)\n"},
        {"int r = isNull(a); int s = ?; int t = a ? b : c;",
         "computed r: int = (ConvertExp:int (IsNullExp a))\n"
         "computed s: int = ?\n"
         "computed t: int = (QuestionExp a b c)\n"},
        {"double r = 1.5; int i = 7; string s = \"text\";",
         "computed r: double = 1.5\n"
         "computed i: int = 7\n"
         "computed s: string = (ConvertExp:string \"text\")\n"},
        {"double r = (double) a; double s = v[2];",
         "computed r: double = (ConvertExp:double a)\n"
         "computed s: double = (VectorIndexExp v 2)\n"},
        {"int r = (a + b) * c;", "computed r: int = (MultiplyExp (AddExp a b) c)\n"},
        // A computed variable sees the ones defined before it.
        {"int r = a + 1; int s = r * 2;",
         "computed r: int = (AddExp a 1)\n"
         "computed s: int = (MultiplyExp r 2)\n"},
        // Grouping across the precedence levels.
        {"int r = a | b ^ c;", "computed r: int = (BitXorExp (BitOrExp a b) c)\n"},
        {"int r = a == b & c;", "computed r: int = (ConvertExp:int (EqExp a (BitAndExp b c)))\n"},
        {"int r = a < b & c > d;",
         "computed r: int = (ConvertExp:int (BitAndExp (LtExp a b) (GtExp c d)))\n"},
        {"int r = a - b - c;", "computed r: int = (SubtractExp (SubtractExp a b) c)\n"},
        {"int r = a ? b : c ? d : e;", "computed r: int = (QuestionExp a b (QuestionExp c d e))\n"},
        {"double r = -v[1];", "computed r: double = (NegateExp (VectorIndexExp v 1))\n"},
        {"int r = a * -b;", "computed r: int = (MultiplyExp a (NegateExp b))\n"},
    };
    // The dump of the input section that every case shares. It must list the same columns, in the
    // same order, as the text parsed in the loop.
    const std::string columns = "input file=d dirs=- separator=TAB backslash=0\n"
                                "column a: int\ncolumn b: int\ncolumn c: int\ncolumn d: int\n"
                                "column e: int\ncolumn v: double[3] keys -\n";
    for (const ExpressionCase& c : cases) {
        // Names the failing case by its statements, since all cases report from the same lines.
        SCOPED_TRACE(c.defs);
        // ASSERT ends the test at the first text that is refused, as comparing the dump after a
        // failed parse would only add noise.
        ASSERT_EQ(parse(std::string("input { file \"d\"; int a; int b; int c; int d; int e; double v[3]; }\n"
                                    "expressions {\n") +
                        c.defs + "\n}\nview map { title \"t\"; }\n"),
                  "");
        int n = 0;
        // Each comparison adds 0 or 1, so the case with the six relational operators gives n = 6
        // and expects "computed columns 6".
        for (const char* p = c.computed; *p; p++) n += *p == '\n';
        EXPECT_EQ(dump(), columns + c.computed + "computed columns " + std::to_string(n) + "\n" + TITLE);
    }
}

TEST_F(ParserGrammar, ArrayExpressions)
{
    EXPECT_EQ(parse("input { key int k {1, 2, 3}; double v[k]; }\n"
                    "expressions { double w[k] = v; double m[2][3] = 0.0; double n[k][k] = 1.0; };\n"
                    "view map { title \"t\"; }\n"),
              "");
    // The array w takes v unchanged because both are double[3]. A scalar is converted to the whole
    // array's type, so m becomes double[6] from 2 * 3 and n double[9] from 3 * 3. A key used for
    // two dimensions is listed twice, and plain sizes leave the list empty.
    EXPECT_EQ(dump(), std::string("input file=- dirs=- separator=TAB backslash=0\n"
                                  "column v: double[3] keys k\n"
                                  "computed w: double[3] = v keys k\n"
                                  "computed m: double[6] = (ConvertExp:double[6] 0) keys -\n"
                                  "computed n: double[9] = (ConvertExp:double[9] 1) keys k,k\n"
                                  "key k: int = 1 2 3\n"
                                  "computed columns 3\n") +
                          TITLE);
}

TEST_F(ParserGrammar, ViewMapStatements)
{
    // The second height statement has no options, which checks that it keeps the scale and legend
    // set by the first.
    EXPECT_EQ(parse("input { file \"d\"; int a; int b; string name; }\n"
                    "view map {\n"
                    "  map objects \"h.hier\", level states, outlines \"o.hier\";\n"
                    "  height a, scale 0.5, legend on off label \"Height\";\n"
                    "  height a;\n"
                    "  color b, scale -10 0 10, legend label \"C\" \"low\" \"high\", normalize on;\n"
                    "  filter a > 1;\n"
                    "  message \"%d\", a;\n"
                    "  execute \"echo %s\", name;\n"
                    "  summary datapoints off, datapoints on;\n"
                    "  title \"My map\";\n"
                    "};\n"),
              "");
    // Scale values are dumped with their position, so -10 0 10 becomes -10:0 0:1 10:2. The text
    // after "label" is the title, and further texts are the labels. Legend options depend on
    // order: the height legend ends as 1 because the label follows "off". Both datapoints
    // statements reach the viewer, in the order written, instead of only the last.
    EXPECT_EQ(dump(), "input file=d dirs=- separator=TAB backslash=0\n"
                      "column a: int\n"
                      "column b: int\n"
                      "column name: string\n"
                      "map objects=h.hier dirs=- level=states outlines=o.hier\n"
                      "height var=a scale=0.5 legend=1 title=\"Height\"\n"
                      "color var=b colors=- scale=-10:0 0:1 10:2 buckets=- normalize=1 legend=1 "
                      "title=\"C\" labels=\"low\",\"high\"\n"
                      "filter (GtExp a 1)\n"
                      "message\n"
                      "execute quoted=1\n"
                      "title \"My map\"\n"
                      "shown datapoints off\n"
                      "shown datapoints on\n"
                      "shown title My map\n");
    // Comparing the whole list also checks that only one viewer was made.
    EXPECT_EQ(holder.viewerNames, std::vector<std::string>{"TerrovViewer"});
}

TEST_F(ParserGrammar, LegendsOffAndBuckets)
{
    EXPECT_EQ(parse("input { int a; } view map { height legend label \"H\" off;\n"
                    "  color a, buckets 0 1.5, legend on \"x\" off, normalize off; }"),
              "");
    // Here "off" comes last in both legends, so both are 0, yet the title "H" and the label "x"
    // are kept. A text given without "label" is a label and leaves the title unset. Height works
    // without a variable, and with no title statement nothing is shown.
    EXPECT_EQ(dump(), "input file=- dirs=- separator=TAB backslash=0\n"
                      "column a: int\n"
                      "height var=- scale=1 legend=0 title=\"H\"\n"
                      "color var=a colors=- scale=- buckets=0:0 1.5:1 normalize=0 legend=0 "
                      "title=- labels=\"x\"\n");
}

TEST_F(ParserGrammar, Sliders)
{
    // Arrays over exactly the slider keys, in order, join the slider
    // lists; computed arrays too, since the expressions section has ended.
    EXPECT_EQ(parse("input { key int A {1, 2, 3}; key int B from 1 to 4 by 1;\n"
                    "  double ab[A][B]; double a[A]; double b[B]; double ba[B][A]; double s; }\n"
                    "expressions { double ca[A] = a; }\n"
                    "view map { slider A; slider key B; height ab; color ca; title \"t\"; }\n"),
              "");
    // The array ba has 12 elements like ab, but its keys are B,A, so it joins no list; neither
    // does the scalar s. The computed ca comes after a in A's list.
    EXPECT_EQ(dump(), std::string("input file=- dirs=- separator=TAB backslash=0\n"
                                  "column ab: double[12] keys A,B\n"
                                  "column a: double[3] keys A\n"
                                  "column b: double[4] keys B\n"
                                  "column ba: double[12] keys B,A\n"
                                  "column s: double\n"
                                  "computed ca: double[3] = a keys A\n"
                                  "key A: int = 1 2 3\n"
                                  "key B: int = 1 2 3 4\n"
                                  "computed columns 1\n"
                                  "height var=ab scale=1 legend=0 title=-\n"
                                  "color var=ca colors=- scale=- buckets=- normalize=0 legend=0 "
                                  "title=- labels=-\n"
                                  "title \"t\"\n"
                                  "sliders A=A B=B Avars=a,ca Bvars=b ABvars=ab\n"
                                  "shown title t\n"));
}

TEST_F(ParserGrammar, DeepNestingWithinTheLimits)
{
    // 999 additions make a tree 1000 deep; 9000 parentheses make no node.
    std::string sum = "a";
    // Addition groups to the left, so each "+a" puts one more node above the tree so far: 1 + 999
    // = 1000 levels.
    for (int i = 0; i < 999; i++) sum += "+a";
    std::string parens = std::string(9000, '(') + "a" + std::string(9000, ')');
    // Only acceptance is checked; a dump would be a very long text that adds nothing about the
    // limits.
    EXPECT_EQ(parse("input { int a; }\nexpressions {\nint r = " + sum + ";\nint s = " + parens +
                    ";\n}\nview map { title \"t\"; }\n"),
              "");
}

}  // namespace
