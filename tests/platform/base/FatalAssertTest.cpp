/*
 * Runs the failing assertions in child processes, where the abort signal and the message on stderr
 * can be checked without ending the test run.
 */
#include "platform/base/FatalAssert.h"

#include <gtest/gtest.h>

namespace {
int checkedIndex(int index, int count)
{
    FATAL_ASSERT(index < count);
    return index;
}
}  // namespace

TEST(FatalAssertDeathTest, PrintsExpressionFileAndLineThenAborts)
{
    // The pattern leaves folder and line number open, as both vary with the build and with edits.
    EXPECT_EXIT(checkedIndex(3, 2), testing::KilledBySignal(SIGABRT),
                "Assertion failed: index < count, file .*FatalAssertTest.cpp, line [0-9]+");
}

TEST(FatalAssertDeathTest, TextFormNamesTheText)
{
    EXPECT_EXIT(FATAL_ASSERT_TEXT("FALSE"), testing::KilledBySignal(SIGABRT),
                "Assertion failed: FALSE, file");
}

TEST(FatalAssert, HoldsWhenTrue)
{
    EXPECT_EQ(checkedIndex(1, 2), 1);
}
