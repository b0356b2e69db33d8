// The delimited text reader on well-formed input: every column type it
// takes, separators, escapes, end lines, carriage returns, blank lines,
// long lines and the search for the file.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

// Writes small text files, reads them through DvFileTableReader and compares the cells with the
// expected ones. The usual path is stringReader for the columns, writeFile for the input, readWith
// for the read, then column or cellText for the texts. Separators and the end string are set
// before the read, because read turns the input into a table in one call. readWith gives up the
// reader but hands back a referenced table, which the test drops. Tests that need the reader
// itself, for record lengths or streams, hold their own reference on it.
int intAt(DvTable* t, unsigned c, unsigned r)
{
    int32_t v;
    std::memcpy(&v, t->column(c)->datap(r), 4);
    return v;
}

// A reader of n string columns named s0, s1, ...
DvFileTableReader* stringReader(unsigned n)
{
    DvFileTableReader* reader = new DvFileTableReader(n);
    for (unsigned i = 0; i < n; i++) reader->addColumn(("s" + std::to_string(i)).c_str(), new DvStringType);
    return reader;
}

// Reads path with reader (released) into a table the caller drops.
DvTable* readWith(DvFileTableReader* reader, const std::string& path, const char* name = "t")
{
    reader->ref();
    reader->setFile(path.c_str());
    DvTable* table = reader->read(name);
    // The table needs its own reference before the reader goes, since the caller still uses it
    // after the reader is released.
    table->ref();
    reader->unref();
    return table;
}

// Runs over the items of the column itself, not the rows of the table, so a missing or extra cell
// shows up as a vector of the wrong length.
std::vector<std::string> column(DvTable* t, unsigned c)
{
    std::vector<std::string> out;
    for (unsigned r = 0; r < t->column(c)->nItems(); r++) out.push_back(cellText(t, c, r));
    return out;
}

// Builds the table in which the key index column looks up its texts: north is row 0 and south is
// row 1. The column name region has to match the one given to DvKeyIndexType.
DvTable* keyTable()
{
    DvUniqueStringType* type = new DvUniqueStringType;
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    type->setFromString(s->datap(0), "north", 0);
    type->setFromString(s->datap(1), "south", 0);
    DvTable* key = DvTable::create(DvName(), 1);
    key->addColumn(new DvColumn(DvName("region"), s));
    return key;
}

using DvFileTableReaderTest = ReaderTest;

TEST_F(DvFileTableReaderTest, EveryDeclaredTypeReadsIntoANewTable)
{
    DvFileTableReader* reader = new DvFileTableReader(2);  // grows past the inner room
    reader->addColumn("n", new DvIntType);
    reader->addColumn("f", new DvFloatType);
    reader->addColumn("d", new DvDoubleType);
    reader->addColumn("b", new DvBooleanType);
    reader->addColumn("s", new DvStringType);
    reader->addColumn("u", new DvUniqueStringType);
    reader->addColumn("fs", new DvFixedStringType(8));
    reader->addColumn("k", new DvKeyIndexType(keyTable(), "region"));
    DvFixedVectorType* fixed = new DvFixedVectorType(new DvIntType, 3);
    fixed->setInputSeparator(',');
    reader->addColumn("fv", fixed);
    DvVariableVectorType* variable = new DvVariableVectorType(new DvDoubleType);
    variable->setInputSeparator(':');
    reader->addColumn("vv", variable);
    EXPECT_EQ(reader->getNumColumns(), 10u);

    DvTable* t = readWith(reader, std::string(ORELANE_FIXTURES) + "/dv/readers/alltypes.txt", "data");
    ASSERT_EQ(t->nColumns(), 10u);
    EXPECT_STREQ(t->name(), "data");
    EXPECT_STREQ(t->column(7)->name(), "k");
    ASSERT_EQ(t->nRows(), 3u);  // the blank line is no record
    for (unsigned c = 0; c < 10; c++) EXPECT_EQ(t->column(c)->nItems(), 3u) << c;

    EXPECT_EQ(intAt(t, 0, 0), 1);
    EXPECT_EQ(intAt(t, 0, 1), -7);
    EXPECT_TRUE(t->column(0)->type()->isNull(t->column(0)->datap(2)));
    EXPECT_EQ(t->column(1)->type()->doubleValue(t->column(1)->datap(0)), 1.5);
    EXPECT_TRUE(t->column(1)->type()->isNull(t->column(1)->datap(1)));
    EXPECT_EQ(t->column(1)->type()->doubleValue(t->column(1)->datap(2)), -0.5);
    EXPECT_EQ(t->column(2)->type()->doubleValue(t->column(2)->datap(0)), 2.25);
    EXPECT_TRUE(t->column(2)->type()->isNull(t->column(2)->datap(1)));
    // 1e300 is far above the float range of about 3.4e38, so it survives only if the double column
    // is not narrowed to float.
    EXPECT_EQ(t->column(2)->type()->doubleValue(t->column(2)->datap(2)), 1e300);
    EXPECT_EQ(intAt(t, 3, 0), 1);
    EXPECT_EQ(intAt(t, 3, 1), 0);
    EXPECT_TRUE(t->column(3)->type()->isNull(t->column(3)->datap(2)));
    // Spaces inside a field do not end it. A null prints as ?, so the next line asks the type
    // whether the cell is really null and not a text of one question mark.
    EXPECT_EQ(column(t, 4), (std::vector<std::string>{"hello world", "?", "x y"}));
    EXPECT_TRUE(t->column(4)->type()->isNull(t->column(4)->datap(1)));
    EXPECT_EQ(column(t, 5), (std::vector<std::string>{"red", "blue", "red"}));
    // Unique strings: equal texts are one pointer.
    EXPECT_EQ(DvStringType::text(t->column(5)->datap(0)), DvStringType::text(t->column(5)->datap(2)));
    // A fixed string cell holds the characters themselves, so its address is the text. With size
    // 8, abcdefg is the longest that fits: seven characters and the closing zero.
    EXPECT_EQ(std::string(static_cast<const char*>(t->column(6)->datap(0))), "abc");
    EXPECT_TRUE(t->column(6)->type()->isNull(t->column(6)->datap(1)));
    EXPECT_EQ(std::string(static_cast<const char*>(t->column(6)->datap(2))), "abcdefg");
    EXPECT_EQ(column(t, 7), (std::vector<std::string>{"south", "north", "?"}));

    DvFixedVectorType* fv = static_cast<DvFixedVectorType*>(t->column(8)->type());
    const void* fv1 = t->column(8)->datap(1);
    EXPECT_TRUE(fv->getSubType()->isNull(fv->element(fv1, 0)));
    EXPECT_EQ(fv->getSubType()->intValue(fv->element(fv1, 2)), 6);
    EXPECT_EQ(fv->getSubType()->intValue(fv->element(t->column(8)->datap(2), 1)), 8);

    DvVariableVectorType* vv = static_cast<DvVariableVectorType*>(t->column(9)->type());
    const void* v0 = t->column(9)->datap(0);
    ASSERT_EQ(vv->nElements(v0), 2u);
    EXPECT_EQ(vv->getSubType()->doubleValue(vv->element(v0, 1)), 2.5);
    EXPECT_EQ(vv->nElements(t->column(9)->datap(1)), 0u);  // the empty last field
    EXPECT_EQ(vv->nElements(t->column(9)->datap(2)), 1u);
    dropTable(t);
}

TEST_F(DvFileTableReaderTest, SeparatorEscapesAndFieldEnds)
{
    struct Case {
        const char* what;
        char separator;
        char backslashes;
        unsigned nColumns;
        const char* text;
        std::vector<std::vector<std::string>> rows;
    };
    // With escapes on, the number of backslashes before a separator decides. One backslash makes
    // the tab part of the text, giving one field; two collapse to a single backslash and the tab
    // splits the line in two. A separator after the last field is accepted: a, tab, b, tab fills
    // two columns, while with three columns the third gets an empty text. Input without records
    // still gives a table with its columns and zero rows.
    const Case cases[] = {
        {"another separator", '|', 0, 3, "a|b c|d\nx\ty|z|\n", {{"a", "b c", "d"}, {"x\ty", "z", ""}}},
        {"empty last field after a separator", '\t', 0, 3, "a\tb\t\n", {{"a", "b", ""}}},
        {"separator right after the last field", '\t', 0, 2, "a\tb\t\n", {{"a", "b"}}},
        {"escaped separator is one field", '\t', 1, 1, "a\\\tb\n", {{"a\tb"}}},
        {"even backslash run ends the field", '\t', 1, 2, "a\\\\\tb\n", {{"a\\", "b"}}},
        {"without escapes the backslash stays", '\t', 0, 2, "a\\\tb\n", {{"a\\", "b"}}},
        {"carriage return kept in the last field", '\t', 0, 2, "a\tb\r\nc\td\r\n", {{"a", "b\r"}, {"c", "d\r"}}},
        {"blank lines skipped", '\t', 0, 1, "\n\na\n\n\nb", {{"a"}, {"b"}}},
        {"last line without newline", '\t', 0, 2, "a\tb", {{"a", "b"}}},
        {"empty file", '\t', 0, 2, "", {}},
        {"only blank lines", '\t', 0, 2, "\n\n\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DvFileTableReader* reader = stringReader(c.nColumns);
        reader->_separator = c.separator;
        reader->_backslashes = c.backslashes;
        DvTable* t = readWith(reader, writeFile("in.txt", c.text));
        ASSERT_EQ(t->nColumns(), c.nColumns);
        ASSERT_EQ(t->nRows(), c.rows.size());
        for (unsigned r = 0; r < c.rows.size(); r++)
            for (unsigned col = 0; col < c.nColumns; col++) EXPECT_EQ(cellText(t, col, r), c.rows[r][col]);
        dropTable(t);
    }
}

// A line is blank only when nothing stands before its newline. The carriage return counts as a
// character, so the second line is a record holding just that, while the third, a bare newline, is
// skipped.
TEST_F(DvFileTableReaderTest, CarriageReturnLineIsARecord)
{
    DvTable* t = readWith(stringReader(1), writeFile("cr.txt", "a\r\n\r\n\nb\r\n"));
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"a\r", "\r", "b\r"}));
    dropTable(t);
}

// The whole line has to equal the end string: STOP followed by a space is still data. Reading ends
// at the first exact match, so b is dropped and the two-field line after it is not held against
// the single column.
TEST_F(DvFileTableReaderTest, EndLineStopsTheData)
{
    DvFileTableReader* reader = stringReader(1);
    reader->setEndString("END");
    reader->setEndString("STOP");  // replaces the first
    DvTable* t = readWith(reader, writeFile("end.txt", "a\nEND\nSTOP \nSTOP\nb\nnot even\tread\n"));
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"a", "END", "STOP "}));
    dropTable(t);

    reader = stringReader(1);
    reader->setEndString("END");
    reader->setEndString(nullptr);  // no end line any more
    t = readWith(reader, writeFile("end2.txt", "a\nEND\nb\n"));
    EXPECT_EQ(t->nRows(), 3u);
    dropTable(t);
}

// Calls getNextInputRecord directly, because read frees the line buffer and its size could no
// longer be seen. The buffer sizes step up until the line, its newline and one more byte fit: 4095
// characters need 4097 and fit, 4096 need 4098 and get 8193, 20000 need 20002 and pass over 16385
// to 32769.
TEST_F(DvFileTableReaderTest, LineBufferGrowsInSteps)
{
    struct Case {
        size_t characters;
        int lineSize;
    };
    for (Case c : {Case{4095, 4097}, Case{4096, 8193}, Case{8192, 16385}, Case{20000, 32769}}) {
        std::string line(c.characters, 'x');
        std::string path = writeFile("long.txt", line + "\nnext\n");
        DvFileTableReader* reader = stringReader(1);
        reader->ref();
        reader->setFile(std::fopen(path.c_str(), "r"));
        int record = 0, length = 0;
        ASSERT_EQ(reader->getNextInputRecord(&record, &length), DVE_NO_ERROR);
        EXPECT_EQ(record, 1);
        EXPECT_EQ(size_t(length), c.characters + 1);
        EXPECT_EQ(reader->getLineSize(), c.lineSize) << c.characters;
        ASSERT_EQ(reader->getNextInputRecord(&record, &length), DVE_NO_ERROR);
        EXPECT_EQ(length, 5);
        ASSERT_EQ(reader->getNextInputRecord(&record, &length), DVE_NO_ERROR);
        // The end of the input is no error: the call succeeds with length 0, and the record number
        // still moves on to 3.
        EXPECT_EQ(length, 0);
        EXPECT_EQ(record, 3);
        reader->unref();
    }
    // The longest line that fits, read whole through read.
    std::string longest(DvFileTableReader::MAX_LINE_SIZE - 2, 'y');
    DvTable* t = readWith(stringReader(1), writeFile("longest.txt", longest + "\n"));
    EXPECT_EQ(cellText(t, 0, 0), longest);
    dropTable(t);
}

TEST_F(DvFileTableReaderTest, BigFilesGetTheirRoomFromAnEstimate)
{
    // Long first records make the estimate too small, short ones too big:
    // both must still give every row exactly once.
    for (bool longFirst : {true, false}) {
        std::string text;
        for (int r = 0; r < 5000; r++) {
            // With longFirst set, rows 0 to 1499 are long; otherwise rows 1500 to 4999 are. Row 0
            // takes 203 bytes in the first case and 4 in the second.
            bool isLong = (r < 1500) == longFirst;
            text += std::to_string(r) + "\t" + (isLong ? std::string(200, 'w') : "s") + "\n";
        }
        DvFileTableReader* reader = new DvFileTableReader(2);
        reader->addColumn("n", new DvIntType);
        reader->addColumn("s", new DvStringType);
        DvTable* t = readWith(reader, writeFile("big.txt", text));
        ASSERT_EQ(t->nRows(), 5000u);
        // The number column repeats the row index, so a lost or doubled row shifts what follows
        // it. Steps of 7 end at 4998, which leaves the last row to the check after the loop.
        for (unsigned r = 0; r < 5000; r += 7) ASSERT_EQ(intAt(t, 0, r), int(r));
        EXPECT_EQ(cellText(t, 1, 4999), longFirst ? "s" : std::string(200, 'w'));
        dropTable(t);
    }
}

TEST_F(DvFileTableReaderTest, ZeroByteAtLineStartSkipsTheLine)
{
    std::string text("a\n", 2);
    // The length 4 is given because building from the bare literal would stop at the leading zero
    // byte and add nothing. The characters after the zero are lost with the line.
    text += std::string("\0zz\n", 4);
    text += "b\n";
    // A run of zero bytes longer than the longest line allowed is skipped
    // just the same, with or without a newline after it.
    text += std::string(3 << 20, '\0') + "\n";
    text += "c\n";
    // Here the file ends inside the run of 3,145,728 zero bytes, so the skip has to stop at the
    // end of the input as well as at a newline.
    text += std::string(3 << 20, '\0');
    DvTable* t = readWith(stringReader(1), writeFile("zero.txt", text));
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"a", "b", "c"}));
    dropTable(t);
}

TEST_F(DvFileTableReaderTest, ShortFileBeginningLikeTheBinaryMagicIsText)
{
    const char magic[] = "$Orelane Binary Data\r\n\0\0\xA4\x3C\x3E\x14x\n";
    // Taking sizeof minus one drops the closing zero of the literal but keeps the zero bytes
    // inside it. The second line begins with a zero byte and is skipped, so the first line alone
    // becomes a record, with its carriage return.
    DvTable* t = readWith(stringReader(1), writeFile("short.bin", std::string(magic, sizeof magic - 1)));
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"$Orelane Binary Data\r"}));
    dropTable(t);
}

TEST_F(DvFileTableReaderTest, StreamIsReadAndClosed)
{
    std::string path = writeFile("s.txt", "1\n2\n");
    DvFileTableReader* reader = new DvFileTableReader(1);
    reader->ref();
    reader->addColumn("n", new DvIntType);
    reader->setFile(std::fopen(path.c_str(), "r"));
    DvTable* t = reader->read(nullptr);
    t->ref();
    EXPECT_TRUE(t->name().isNull());
    EXPECT_EQ(t->nRows(), 2u);
    EXPECT_EQ(reader->getLineSize(), 0);  // line buffer freed
    reader->unref();                        // nothing left to close
    t->unref();
}

TEST_F(DvFileTableReaderTest, PipeIsReadAsText)
{
    // A pipe cannot be put back after the look for the binary magic.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const char text[] = "first\nsecond\n";
    ASSERT_EQ(write(fds[1], text, sizeof text - 1), ssize_t(sizeof text - 1));
    // The write end has to be closed before the read, or the reader would wait for more input and
    // never see the end.
    close(fds[1]);
    DvFileTableReader* reader = stringReader(1);
    reader->ref();
    reader->setFile(fdopen(fds[0], "r"));
    DvTable* t = reader->read(nullptr);
    t->ref();
    reader->unref();
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"first", "second"}));
    dropTable(t);
}

// The text in each file tells which one was opened, so a single cell shows the outcome of the
// search. The first directory that holds the file wins, which is why swapping one and two changes
// the result for data.txt.
TEST_F(DvFileTableReaderTest, FileIsFoundThroughTheSearchDirectories)
{
    writeFile("one/data.txt", "one\n");
    writeFile("two/data.txt", "two\n");
    writeFile("two/other.txt", "other\n");
    std::string one = dir() + "/one";
    std::string two = dir() + "/two/";
    std::string missing = dir() + "/none";
    struct Case {
        std::vector<std::string> dirs;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {{missing, one, two}, "data.txt", "one"},
        {{two, one}, "data.txt", "two"},  // a final "/" gives the same path
        {{one, two}, "other.txt", "other"},
        {{"", dir() + "/two"}, "other.txt", "other"},  // an empty entry is passed over
        {{missing}, dir() + "/one/data.txt", "one"},   // absolute names ignore the directories
        {{one}, dir() + "/two/data.txt", "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> dirs;
        for (const std::string& d : c.dirs) dirs.push_back(d.c_str());
        DvFileTableReader* reader = stringReader(1);
        reader->setFilePath(dirs.data(), int(dirs.size()));
        DvTable* t = readWith(reader, c.name);
        EXPECT_EQ(column(t, 0), std::vector<std::string>{c.expected});
        dropTable(t);
    }
    // Finally the current directory.
    std::string local = "dvreaders_cwd_" + std::to_string(getpid()) + ".txt";
    FILE* fp = std::fopen(local.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fputs("here\n", fp);
    std::fclose(fp);
    const char* dirs[] = {one.c_str()};
    DvFileTableReader* reader = stringReader(1);
    // Directory one has no such file, so the search runs out of directories before the current one
    // is tried.
    reader->setFilePath(dirs, 1);
    DvTable* t = readWith(reader, local);
    EXPECT_EQ(column(t, 0), std::vector<std::string>{"here"});
    dropTable(t);
    unlink(local.c_str());
}

}  // namespace
