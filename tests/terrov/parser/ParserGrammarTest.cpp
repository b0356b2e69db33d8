// The configuration language as the grammar accepts it: what each section,
// statement and expression builds.
#include "ParserTestSupport.h"

namespace {

class ParserGrammar : public ParserTest {};

TEST_F(ParserGrammar, Smoke)
{
    EXPECT_EQ(parse("input { file \"d\"; int a; } view map { title \"t\"; }"), "");
    EXPECT_EQ(dump(), "input file=d dirs=- separator=TAB backslash=0\n"
                      "column a: int\n"
                      "title \"t\"\n"
                      "shown title t\n");
}

}  // namespace
