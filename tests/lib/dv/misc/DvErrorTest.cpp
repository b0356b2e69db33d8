/*
 * Checks the texts of the error codes and the path of a report from the formatting functions to
 * the installed handler. A recording handler stores messages and help in two shared vectors, which
 * the tests using it clear first. The handler is global to the process, so tests that install one
 * put the default back by passing null.
 */
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"

namespace {

struct CodeText {
    int code;
    const char* text;
};

// The last entry is the smallest int, written as a subtraction because 2147483648 does not fit an
// int literal. Its magnitude does not fit an int either, so the text cannot be made by plainly
// negating the code.
const CodeText codeTexts[] = {
    {-1, "Out of memory"},
    {-2, "Bad data format"},
    {-3, "Insufficient data"},
    {-4, "Too much data"},
    {-5, "Incompatible type"},
    {-6, "File error"},
    {-7, "Time value is outside the supported range"},
    {-8, "Bad integer data format"},
    {-9, "Bad floating point data format"},
    {-10, "Expected a vector (array)"},
    {-11, "Values not in ascending order"},
    {-12, "Divide (or modulus) by zero while evaluating expressions.\n"
          "(Hint:  use divide(x,y,z) instead of x/y.  This will divide x by y,\n"
          "but will give the value of z if y is zero.)"},
    {-13, "Floating point overflow"},
    {-20, "Failure in connecting to database/dataFile"},
    {-21, "Generic database error"},
    {-22, "No database/dataFile connection"},
    {-23, "Database/dataFile error - not ready to fetch data"},
    {-24, "Fetch incomplete -- more data remains"},
    {-25, "Query returned no rows"},
    {-30, "Bexlar++ error"},
    {-35, "Corrupt Orelane binary file"},
    {-36, "Orelane binary file does not match schema provided"},
    {-40, "Reference to a nonexistent column"},
    // Codes without a text, and codes outside the table.
    {-14, "unknown error 14"},
    {-19, "unknown error 19"},
    {-26, "unknown error 26"},
    {-31, "unknown error 31"},
    {-37, "unknown error 37"},
    {-39, "unknown error 39"},
    {-41, "unknown error 41"},
    {-2147483647 - 1, "unknown error 2147483648"},
};

// Both vectors grow by one entry per report, so equal indexes belong to the same report.
std::vector<std::string> seenMessages;
std::vector<std::string> seenHelp;

void recordingHandler(const char* message)
{
    seenMessages.push_back(message);
    // The help text is there only while the handler runs, so it is copied here. Null means a
    // report without help and is stored as a marker, since a std::string cannot be built from
    // null.
    const char* help = dvGetErrorHelpString();
    seenHelp.push_back(help ? help : "(none)");
}

struct Thrown {};
void throwingHandler(const char*) { throw Thrown(); }

}  // namespace

TEST(DvError, EveryCodeHasItsText)
{
    for (const CodeText& c : codeTexts) EXPECT_STREQ(dvErrorString(c.code), c.text) << c.code;
    EXPECT_EQ(DVE_NO_ERROR, 0);
    EXPECT_EQ(DVE_NO_SUCH_COLUMN, -40);
}

TEST(DvError, NonNegativeCodesGiveTheSystemText)
{
    // The argument only has to be non-negative; its value does not choose the text. errno does, so
    // it is set right before each call.
    errno = ENOENT;
    EXPECT_STREQ(dvErrorString(5), std::strerror(ENOENT));
    errno = EACCES;
    EXPECT_STREQ(dvErrorString(0), std::strerror(EACCES));
}

TEST(DvError, ReplacedHandlerGetsMessageAndHelp)
{
    seenMessages.clear();
    seenHelp.clear();
    // Null stands for the default handler, so this also needs earlier tests to have put it back.
    EXPECT_EQ(dvSetErrorHandler(recordingHandler), nullptr);
    dvReportErrorHelpPrintf("see the manual", "row %d of %s", 7, "data");
    dvReportErrorPrintf("plain %s", "message");
    dvReportError("direct", "direct help");
    EXPECT_EQ(dvGetErrorHelpString(), nullptr);
    EXPECT_EQ(dvSetErrorHandler(nullptr), recordingHandler);
    EXPECT_EQ(dvSetErrorHandler(nullptr), nullptr);
    ASSERT_EQ(seenMessages.size(), 3u);
    EXPECT_EQ(seenMessages[0], "row 7 of data");
    EXPECT_EQ(seenHelp[0], "see the manual");
    EXPECT_EQ(seenMessages[1], "plain message");
    EXPECT_EQ(seenHelp[1], "(none)");
    EXPECT_EQ(seenMessages[2], "direct");
    EXPECT_EQ(seenHelp[2], "direct help");
}

TEST(DvError, LongMessagesAreCutAtTheBuffer)
{
    seenMessages.clear();
    seenHelp.clear();
    dvSetErrorHandler(recordingHandler);
    std::string huge(100000, 'x');
    dvReportErrorPrintf("%s", huge.c_str());
    dvSetErrorHandler(nullptr);
    ASSERT_EQ(seenMessages.size(), 1u);
    // One byte of the buffer goes to the terminator.
    EXPECT_EQ(seenMessages[0].size(), size_t(DV_ERROR_MESSAGE_MAX - 1));
}

TEST(DvError, AHandlerMayThrow)
{
    dvSetErrorHandler(throwingHandler);
    // The exception has to pass through the reporting function to its caller.
    EXPECT_THROW(dvReportErrorHelpPrintf("help", "bad %d", 1), Thrown);
    dvSetErrorHandler(nullptr);
}

TEST(DvErrorDeathTest, DefaultHandlerPrintsAndExitsWithOne)
{
    // The default handler ends the process, so this runs in a child, whose whole error output must
    // match the pattern.
    EXPECT_EXIT(dvReportErrorPrintf("bad value %d in %s", 42, "col"),
                ::testing::ExitedWithCode(1), "^bad value 42 in col\n$");
}
