// The input specification reading a data file: which file wins, search
// directories, separators, escapes, declared columns, and failures that
// leave nothing behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// Carries an error out of the reader. It copies the text, because the handler's pointer need not
// stay valid once the stack is unwound.
struct Reported {
    std::string message;
};

// Throwing makes a reported error leave readTableCommon() at once, so the test can catch it and go
// on.
void throwingHandler(const char* message)
{
    throw Reported{message};
}

// Each test gets its own temporary directory and a specification declaring three columns: text,
// integer and double. The data files below follow that order, with tabs between fields unless a
// separator is set.
class CfInputSpecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be a writable array: mkdtemp() replaces the six X characters in place with the
        // name it made.
        char pattern[] = "/tmp/cfinputXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The handler is shared by the whole process, so the earlier one is kept and put back in
        // TearDown.
        previous = dvSetErrorHandler(throwingHandler);
        spec.addVar(new CfVar(DvName("name"), new DvStringType, 0));
        spec.addVar(new CfVar(DvName("count"), new DvIntType, 0));
        spec.addVar(new CfVar(DvName("share"), new DvDoubleType, 0));
    }
    void TearDown() override
    {
        dvSetErrorHandler(previous);
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = dir + "/" + name;
        // Creates the part of the path before the last slash, so a name such as "dirA/data.txt"
        // works too.
        std::filesystem::create_directories(path.substr(0, path.rfind('/')));
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before anyone reads it.
        std::ofstream(path) << text;
        return path;
    }
    // The first column's texts of a table read through the input description (released).
    std::string firstColumn(DvTable* table)
    {
        std::string out;
        for (unsigned r = 0; r < table->nRows(); r++) {
            if (r) out += ",";
            out += table->column(0)->type()->stringValue(table->column(0)->datap(r), DV_STRING_PRECISE, nullptr);
        }
        // The table arrives with no references; taking and dropping one destroys it. Callers must
        // not touch the table after this function.
        table->ref();
        table->unref();
        return out;
    }
    std::string errorOf(const char* fileName)
    {
        try {
            // A successful read also goes through firstColumn(), so that its table is released.
            // The result is then the empty text, meaning no error.
            firstColumn(spec.readTableCommon(fileName, nullptr));
        } catch (const Reported& r) {
            return r.message;
        }
        return "";
    }

    std::string dir;
    CfInputSpec spec;
    DvErrorHandler previous = nullptr;
};

TEST_F(CfInputSpecTest, ReadsTheDeclaredColumns)
{
    std::string path = write("data.txt", "north\t3\t0.5\nsouth\t4\t0.25\n");
    DvTable* table = spec.readTableCommon(path.c_str(), nullptr);
    ASSERT_EQ(table->nColumns(), 3u);
    EXPECT_EQ(table->column(0)->name(), DvName("name"));
    EXPECT_EQ(table->column(1)->name(), DvName("count"));
    EXPECT_EQ(table->column(2)->name(), DvName("share"));
    // The same type object, not just an equal one: the column shares the type of its declared
    // variable.
    EXPECT_EQ(table->column(0)->type(), (*spec.getVars())[0]->getType());
    EXPECT_EQ(table->column(1)->type(), (*spec.getVars())[1]->getType());
    EXPECT_EQ(table->column(2)->type()->doubleValue(table->column(2)->datap(1)), 0.25);
    // Has to come last, since it frees the table.
    EXPECT_EQ(firstColumn(table), "north,south");
}

TEST_F(CfInputSpecTest, TheConfiguredFileBeatsTheCallers)
{
    std::string configured = write("configured.txt", "configured\t1\t1\n");
    std::string callers = write("callers.txt", "callers\t1\t1\n");
    // Without a configured file the caller's name is used; after setFile() the same call reads the
    // other file.
    EXPECT_EQ(firstColumn(spec.readTableCommon(callers.c_str(), nullptr)), "callers");
    spec.setFile(configured.c_str());
    EXPECT_EQ(firstColumn(spec.readTableCommon(callers.c_str(), nullptr)), "configured");
    // A stream the configured file overrides is still closed (once).
    FILE* stream = std::fopen(callers.c_str(), "r");
    EXPECT_EQ(firstColumn(spec.readTableCommon(nullptr, stream)), "configured");
}

TEST_F(CfInputSpecTest, ReadsAnOpenStream)
{
    std::string path = write("stream.txt", "fromStream\t1\t1\n");
    FILE* stream = std::fopen(path.c_str(), "r");
    // The stream now belongs to the reader, which closes it, so the test does not call fclose().
    EXPECT_EQ(firstColumn(spec.readTableCommon(nullptr, stream)), "fromStream");
}

TEST_F(CfInputSpecTest, SeparatorAndEscapes)
{
    std::string comma = write("comma.txt", "a b,1,2\n");
    spec.setSeparator(',');
    // Once the comma separates fields, a blank is ordinary text and "a b" stays whole.
    EXPECT_EQ(firstColumn(spec.readTableCommon(comma.c_str(), nullptr)), "a b");
    // The file holds a\,b,1,2. With escapes on, the first comma is data, which leaves three fields
    // and a first one of "a,b".
    std::string escaped = write("escaped.txt", "a\\,b,1,2\n");
    spec._backslash = 1;
    EXPECT_EQ(firstColumn(spec.readTableCommon(escaped.c_str(), nullptr)), "a,b");
}

// Two files share the name data.txt, and their contents tell which one was opened. The search
// directories come before the working directory.
TEST_F(CfInputSpecTest, SearchDirectoriesAndClearingThem)
{
    write("dirA/data.txt", "fromDirA\t1\t1\n");
    write("data.txt", "fromWorkingDirectory\t1\t1\n");
    std::string dirA = dir + "/dirA";
    const char* dirs[] = {dirA.c_str()};
    spec.setFilePath(dirs, 1);
    EXPECT_EQ(spec.getNumFilePathDirs(), 1);
    // With a null buffer the C library allocates the result, hence the free() below.
    char* previousDir = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::string fromDirs = firstColumn(spec.readTableCommon("data.txt", nullptr));
    // A count of 0 empties the search list, whatever the array holds, so the plain name is found
    // in the working directory again.
    spec.setFilePath(dirs, 0);
    std::string unchanged = firstColumn(spec.readTableCommon("data.txt", nullptr));
    // The working directory belongs to the whole process and must be restored before TearDown
    // removes this one.
    EXPECT_EQ(chdir(previousDir), 0);
    free(previousDir);
    EXPECT_EQ(fromDirs, "fromDirA");
    EXPECT_EQ(spec.getNumFilePathDirs(), 0);
    EXPECT_EQ(unchanged, "fromWorkingDirectory");
}

TEST_F(CfInputSpecTest, FailuresLeaveNoReaderBehind)
{
    // There is no configured file, no name and no stream, so nothing is left to read from.
    EXPECT_EQ(errorOf(nullptr), "No Data File Specified");
    EXPECT_NE(errorOf((dir + "/missing.txt").c_str()), "");
    std::string bad = write("bad.txt", "x\tnotANumber\t1\n");
    // The text stands in the integer column, so the failure comes in the middle of reading, after
    // the file was opened.
    EXPECT_NE(errorOf(bad.c_str()), "");
    // The spec still reads once the data are sound.
    std::string good = write("good.txt", "y\t1\t1\n");
    EXPECT_EQ(errorOf(good.c_str()), "");
}

TEST(CfInputSpecDeathTest, NameAndStreamTogether)
{
    CfInputSpec spec;
    // A call may give a name or a stream, not both. Here stdin only serves as a stream that is not
    // null.
    EXPECT_DEATH(spec.readTableCommon("a", stdin), "!\\(fileName && input\\)");
    EXPECT_DEATH(spec.setFile(nullptr), "file");
}

}  // namespace
