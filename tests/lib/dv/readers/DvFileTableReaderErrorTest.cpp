// Every report of the delimited text reader, captured through a handler
// that throws: the message must read exactly as users see it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvPtrType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// Reads one character as an integer digit and leaves the cursor behind it,
// so that whatever follows in the field is "bad data format".
class OneDigitType : public DvIntType {
public:
    // Moves the cursor only past a digit it accepts. For "12" it stores 1 and stops at the 2,
    // which is no separator, so the caller reports bad data with the caret between them: "1^2".
    dvError readFromString(void* cell, char*& cursor, char, char) const override
    {
        if (*cursor < '0' || *cursor > '9') return DVE_BAD_INTEGER_FORMAT;
        int v = *cursor++ - '0';
        return setFromInt(cell, v);
    }
};

// Column declarations by letter: s string, i integer, d double, o one
// digit, v fixed vector of two integers split by ",", p pointer.
DvFileTableReader* makeReader(const std::string& kinds)
{
    // The names array has four entries, so kinds may be at most four letters long.
    DvFileTableReader* reader = new DvFileTableReader(unsigned(kinds.size()));
    const char* names[] = {"first", "second", "third", "fourth"};
    for (size_t i = 0; i < kinds.size(); i++) {
        // A letter without a case below would leave this null, so kinds may hold only the letters
        // listed above.
        DvDataType* type = nullptr;
        switch (kinds[i]) {
        case 's': type = new DvStringType; break;
        case 'i': type = new DvIntType; break;
        case 'd': type = new DvDoubleType; break;
        case 'o': type = new OneDigitType; break;
        case 'p': type = new DvPtrType; break;
        case 'v': {
            DvFixedVectorType* v = new DvFixedVectorType(new DvIntType, 2);
            // Elements split at "," while the TAB still ends the field. "1\tx" therefore gives the
            // vector one element of its two, reported as insufficient data in the first column.
            v->setInputSeparator(',');
            type = v;
            break;
        }
        }
        // Columns are named by position, so a message about "third" means the type at kinds[2].
        reader->addColumn(names[i], type);
    }
    return reader;
}

using DvFileTableReaderErrorTest = ReaderTest;

// Positions count from 1 in the raw line, where a TAB is one character, though the message shows
// it as four spaces. In "a\tb" the end is character 4, yet the caret stands behind "a    b". A
// field that fails to convert has the caret where reading stopped; an extra field has it in front.
TEST_F(DvFileTableReaderErrorTest, RecordErrorsShowTheLineWithACaret)
{
    struct Case {
        const char* what;
        const char* kinds;
        std::string text;
        std::string message;  // after "<file>: "
    };
    // Long enough to force a cut. The expected texts keep at most 37 characters before the caret,
    // and a line cut at its end fills 80 in all: 3 dots, 33 letters, 4 spaces for the TAB, the
    // caret, 36 letters and 3 dots. With the caret at the start, 1 + 76 + 3 makes the same 80.
    const std::string long100 = std::string(100, 'a');
    const Case cases[] = {
        {"-3 names the first missing column, caret at the end", "sss", "a\tb\n",
         "line 1 around character 4 Insufficient data column third (near ^)\na    b^"},
        {"-3 after a separator at the end", "sss", "x\ty\tz\na\t\n",
         "line 2 around character 3 Insufficient data column second (near ^)\na    ^"},
        {"-4 caret on the extra field", "ss", "a\tb\tc\n",
         "line 1 around character 5 Too much data (near ^)\na    b    ^c"},
        {"-2 after a field that stops early", "os", "12\tx\n",
         "line 1 around character 2 Bad data format column first (near ^)\n1^2    x"},
        {"-8 integer field", "si", "a\tb\tc\n",
         "line 1 around character 4 Bad integer data format column second (near ^)\na    b^    c"},
        {"-9 double field", "d", "1.5x\n",
         "line 1 around character 5 Bad floating point data format column first (near ^)\n1.5x^"},
        {"-13 a double that is not a number", "sd", "a\t1\nb\tnan\n",
         "line 2 around character 6 Floating point overflow column second (near ^)\nb    nan^"},
        {"-13 a double out of range", "ds", "1e400\tx\n",
         "line 1 around character 6 Floating point overflow column first (near ^)\n1e400^    x"},
        {"vector with too few elements", "vs", "1\tx\n",
         "line 1 around character 2 Insufficient data column first (near ^)\n1^    x"},
        {"blank lines do not count", "s", "\n\na\n\n\nb\tc\n",
         "line 2 around character 3 Too much data (near ^)\nb    ^c"},
        {"no declared columns", "", "\nxyz\n",
         "line 1 around character 1 Too much data (near ^)\n^xyz"},
        {"long line, caret early: cut at the end", "", long100 + "\n",
         "line 1 around character 1 Too much data (near ^)\n^" + std::string(76, 'a') + "..."},
        {"long line, caret late: cut at the start", "i", long100 + "\n",
         "line 1 around character 101 Bad integer data format column first (near ^)\n..." +
             std::string(37, 'a') + "^"},
        {"long line, caret in the middle: cut at both ends", "s", long100 + "\t" + long100 + "\n",
         "line 1 around character 102 Too much data (near ^)\n..." + std::string(33, 'a') + "    ^" +
             std::string(36, 'a') + "..."},
        {"TABs shown as four spaces count in the cut", "sss", long100 + "\t\t\tzz\n",
         "line 1 around character 104 Too much data (near ^)\n..." + std::string(25, 'a') +
             std::string(12, ' ') + "^zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = writeFile("bad.txt", c.text);
        DvFileTableReader* reader = makeReader(c.kinds);
        reader->setFile(path.c_str());
        // Compares the whole message, so a change in spacing, in the dots or in a final newline
        // fails the case.
        EXPECT_EQ(readError(reader), path + ": " + c.message);
    }
}

TEST_F(DvFileTableReaderErrorTest, FileAndTypeErrors)
{
    // One field only, yet the "sp" case expects the type error and no line number: the pointer
    // column is refused before the missing second field could be reported.
    std::string good = writeFile("good.txt", "1\n");
    struct Case {
        const char* what;
        const char* kinds;
        std::string name;
        // Directories to look in for a name. When the file is in none of them, the message gives
        // the name as it was set, without a directory.
        std::vector<std::string> dirs;
        std::string message;
    };
    // The message must repeat the whole name of over 1100 characters, uncut, unlike the long data
    // lines above.
    const std::string tooLong = dir() + "/" + std::string(1100, 'n');
    const Case cases[] = {
        {"missing file", "s", dir() + "/missing.txt", {}, dir() + "/missing.txt: No such file or directory\n"},
        {"missing everywhere", "s", "missing.txt", {dir()}, "missing.txt: No such file or directory\n"},
        {"a directory is not a data file", "s", dir(), {}, dir() + ": Is a directory\n"},
        {"over-long path refused", "s", tooLong, {}, tooLong + ": File name too long\n"},
        {"type that cannot read text", "sp", good, {}, good + ": Incompatible type column second\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds pointers into the strings of c.dirs, which outlive the reader's use of them
        // because the cases stay in place for the whole loop. Where no directories are given, the
        // count passed is 0.
        std::vector<const char*> dirs;
        for (const std::string& d : c.dirs) dirs.push_back(d.c_str());
        DvFileTableReader* reader = makeReader(c.kinds);
        reader->setFilePath(dirs.data(), int(dirs.size()));
        reader->setFile(c.name.c_str());
        EXPECT_EQ(readError(reader), c.message);
    }
}

TEST_F(DvFileTableReaderErrorTest, OverLongLineIsOutOfMemory)
{
    std::string line(DvFileTableReader::MAX_LINE_SIZE - 1, 'x');
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"line of 1,048,577 bytes", "ok\n" + line + "\n", ": line 2 Out of memory\n"},
        {"last line of 1,048,576 bytes without newline", "ok\n" + line, ": line 2 Out of memory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = writeFile("huge.txt", c.text);
        DvFileTableReader* reader = makeReader("s");
        reader->setFile(path.c_str());
        EXPECT_EQ(readError(reader), path + c.message);
    }
}

TEST_F(DvFileTableReaderErrorTest, StreamWithoutNameAndBinaryFile)
{
    std::string path = writeFile("s.txt", "a\tb\n");
    DvFileTableReader* reader = makeReader("s");
    // A stream brings no file name, so the message puts "(input stream)" in its place. One column
    // is declared, so "b" at character 3 is the extra field.
    reader->setFile(std::fopen(path.c_str(), "r"));
    EXPECT_EQ(readError(reader), "(input stream): line 1 around character 3 Too much data (near ^)\na    ^b");

    // A file of 64 bytes or more with the binary magic is not read as text.
    std::string bin("$Orelane Binary Data\r\n\0\0\xA4\x3C\x3E\x14", 28);
    // Brings the file to 28 + 100 = 128 bytes, above the 64 needed for the magic to count.
    bin += std::string(100, 'z');
    reader = makeReader("s");
    reader->setFile(writeFile("data.bin", bin).c_str());
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the reason in the brackets open.
    EXPECT_EQ(readError(reader).rfind("Error reading Orelane binary file (", 0), 0u);
}

// Comes back to the reader instead of throwing, the one thing the handlers in the other tests do
// not do.
void returningHandler(const char*) {}

TEST(DvFileTableReaderDeathTest, HandlerThatReturnsEndsTheProgram)
{
    // The block runs in a child process, so its handler and its exit do not touch the other tests.
    // If read came back after the report, the child would end with 0 and the expected code 1 would
    // not match.
    EXPECT_EXIT(
        {
            dvSetErrorHandler(returningHandler);
            DvFileTableReader* reader = makeReader("s");
            reader->ref();
            reader->setFile("/nonexistent/dir/file.txt");
            reader->read(nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
