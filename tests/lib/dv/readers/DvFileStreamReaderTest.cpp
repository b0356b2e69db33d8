/*
 * Runs text and binary files through a DvFileStreamReader into a DvTableSink and checks the table
 * that comes out. StreamRead wires schema, table, sink and reader together; a test then names a
 * file with setFile and calls read with a maximum number of records. Failures arrive in two ways:
 * as a code returned by read, or as a report thrown as Reported. Binary input starts from the
 * bytes writeExample produces, which tests store whole, embed in a larger file or damage. The last
 * test takes the same bytes through DvFileTableReader instead.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvFileStreamReader.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/streamops/DvBinaryFormat.h"
#include "lib/dv/streamops/DvTableSink.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "platform/base/ByteOrder.h"
#include "tests/lib/dv/readers/ReaderTestSupport.h"
#include "tests/lib/dv/streamops/BinaryTestUtil.h"
#include "tests/lib/dv/streamops/StreamTestUtil.h"

using namespace streamtest;

namespace {

// A stream reader over a new example-shaped schema feeding a new table.
struct StreamRead {
    // The caller's reference to the schema passes to this struct, which drops it in the
    // destructor.
    DvRowInfo* schema;
    DvTable* table;
    DvTableSink* sink;
    DvFileStreamReader* reader;

    explicit StreamRead(DvRowInfo* s) : schema(s)
    {
        table = held(schema->makeTable(DvName()));
        sink = held(new DvTableSink);
        // The sink is tied to its table and schema before the reader gets it, so it is ready for
        // rows from the first read.
        sink->init_specialized(table, schema);
        reader = held(new DvFileStreamReader(schema));
        reader->setDataSink(sink);
    }
    ~StreamRead()
    {
        // Released in the reverse order of making, so each object goes before the ones it was
        // built on.
        reader->unref();
        sink->unref();
        table->unref();
        schema->unref();
    }
};

DvRowInfo* exampleSchema()
{
    return schemaOf({new DvIntType, new DvStringType, new DvUniqueStringType, new DvDoubleType});
}

std::vector<unsigned char> exampleBytes(const std::string& dir)
{
    std::FILE* fp = std::tmpfile();
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(writeExample(fp, dir, exampleRecords), 0);
    std::vector<unsigned char> bytes = contents(fp);
    std::fclose(fp);
    return bytes;
}

}  // namespace

class DvFileStreamReaderTest : public ReaderTest {
protected:
    std::string writeBytes(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        // Built from the iterator range so that zero bytes in binary data are kept; a C string
        // would end at the first one.
        return writeFile(name, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(DvFileStreamReaderTest, TextRecordsUpToTheMaximum)
{
    // Six lines but five records: the blank line after record 2 makes no row, as the count of 5
    // below shows.
    std::string name = writeFile("five.txt", "1\ta\tp\t0.5\n2\tb\tq\t1\n\n3\tc\tp\t2\n4\td\tq\t3\n5\te\tr\t4\n");
    StreamRead all(exampleSchema());
    all.reader->setFile(name.c_str());
    // Reaching the maximum is a success: read returns 0 with two rows, though three more records
    // follow.
    EXPECT_EQ(all.reader->read(2), 0);
    ASSERT_EQ(all.table->nRows(), 2u);
    EXPECT_EQ(cellText(all.table, 1, 1), "b");
    EXPECT_EQ(cellText(all.table, 2, 0), "p");

    StreamRead whole(exampleSchema());
    whole.reader->setFile(name.c_str());
    EXPECT_EQ(whole.reader->read(1000), 0);
    EXPECT_EQ(whole.table->nRows(), 5u);
    EXPECT_EQ(cellText(whole.table, 3, 4), "4");
}

TEST_F(DvFileStreamReaderTest, EmptyFilesAndEndLines)
{
    // A file with no records is an error only when no end line was met: blank lines alone give
    // DVE_DB_NO_ROWS, while "END" on the first line gives 0 with no rows. Records behind the end
    // line are not read, so the last case keeps one row of two.
    struct Case {
        const char* text;
        int error;
        unsigned rows;
    } cases[] = {
        {"", DVE_DB_NO_ROWS, 0},
        {"\n\n", DVE_DB_NO_ROWS, 0},
        {"END\n1\ta\tb\t2\n", 0, 0},
        {"1\ta\tb\t2\nEND\n2\tc\td\t3\n", 0, 1},
    };
    for (const Case& c : cases) {
        StreamRead r(exampleSchema());
        // The temporary name dies at the end of this statement, before read is called, so setFile
        // may not rely on the pointer later.
        r.reader->setFile(writeFile("case.txt", c.text).c_str());
        r.reader->setEndString("END");
        EXPECT_EQ(r.reader->read(100), c.error) << c.text;
        EXPECT_EQ(r.table->nRows(), c.rows) << c.text;
    }
}

TEST_F(DvFileStreamReaderTest, TextErrorsAreReportedNamingTheAttribute)
{
    StreamRead r(exampleSchema());
    r.reader->setFile(writeFile("bad.txt", "1\ta\tb\tx\n").c_str());
    try {
        r.reader->read(10);
        FAIL() << "no report";
    } catch (const Reported& e) {
        // The bad "x" is the fourth field; the schema's attribute names count from 0, hence a3.
        EXPECT_NE(e.message.find("column a3"), std::string::npos) << e.message;
        EXPECT_NE(e.message.find("line 1"), std::string::npos) << e.message;
    }
}

TEST_F(DvFileStreamReaderTest, BinaryFilesAreReadWhole)
{
    std::vector<unsigned char> bytes = exampleBytes(dir());
    StreamRead r(exampleSchema());
    r.reader->setFile(writeBytes("data.bin", bytes).c_str());
    EXPECT_EQ(r.reader->read(1), 0);  // the maximum does not apply
    expectExampleTable(r.table, exampleRecords);
    // String cells own counted copies: nothing points into the file's heap.
    EXPECT_EQ(DvStringType::textRefs(DvStringType::text(r.table->column(1)->datap(0))), 1u);

    // Attributes in another order: nothing reaches the sink.
    StreamRead other(schemaOf({new DvIntType, new DvUniqueStringType, new DvStringType, new DvDoubleType}));
    // Only the two string types in the middle have changed places. The mismatch comes back as a
    // code, not a thrown report, and is found before any row is added.
    other.reader->setFile(writeBytes("data2.bin", bytes).c_str());
    EXPECT_EQ(other.reader->read(100), DVE_SCHEMA_MISMATCH);
    EXPECT_EQ(other.table->nRows(), 0u);
}

TEST_F(DvFileStreamReaderTest, ShortFilesAreText)
{
    // The magic alone, under 64 bytes, is a text line.
    std::string text(dvbinary::magicText, 20);
    // The file is 20 bytes of magic and a newline, 21 in all, so the one string column receives
    // the magic as ordinary text.
    StreamRead r(schemaOf({new DvStringType}));
    r.reader->setFile(writeFile("short.txt", text + "\n").c_str());
    EXPECT_EQ(r.reader->read(10), 0);
    ASSERT_EQ(r.table->nRows(), 1u);
    EXPECT_EQ(cellText(r.table, 0, 0), text);
}

TEST_F(DvFileStreamReaderTest, TableReaderReadsBinaryFiles)
{
    std::vector<unsigned char> bytes = exampleBytes(dir());
    // Inside a larger file, from the stream's position.
    std::vector<unsigned char> larger(1000, 'x');
    larger.insert(larger.end(), bytes.begin(), bytes.end());
    std::FILE* fp = std::fopen(writeBytes("larger.bin", larger).c_str(), "r");
    ASSERT_NE(fp, nullptr);
    // The binary data starts behind the 1000 filler bytes, so the read succeeds only if it begins
    // at the current position and does not rewind.
    std::fseek(fp, 1000, SEEK_SET);
    DvFileTableReader* reader = held(new DvFileTableReader(4));
    reader->addColumn("i", new DvIntType);
    reader->addColumn("s", new DvStringType);
    reader->addColumn("u", new DvUniqueStringType);
    reader->addColumn("d", new DvDoubleType);
    reader->setFile(fp);
    DvTable* table = held(reader->read("fromBinary"));
    reader->unref();  // the stream was closed once, by the stream reader
    expectExampleTable(table, exampleRecords);
    // Each string cell owns its text, as after a text read.
    EXPECT_NE(DvStringType::text(table->column(1)->datap(0)),
              DvStringType::text(table->column(1)->datap(2)));
    dropTable(table);

    // A damaged file: the table reader reports the code's text.
    std::vector<unsigned char> bad = bytes;
    // Changes one field in a copy and leaves the magic as it was, so the file is still taken as
    // binary and fails later, on its content.
    byteorder::writeBE32(&bad[140 + 4], 7);  // heap offset past the heap
    DvFileTableReader* r2 = new DvFileTableReader(4);
    r2->addColumn("i", new DvIntType);
    r2->addColumn("s", new DvStringType);
    r2->addColumn("u", new DvUniqueStringType);
    r2->addColumn("d", new DvDoubleType);
    r2->setFile(writeBytes("bad.bin", bad).c_str());
    EXPECT_EQ(readError(r2), "Error reading Orelane binary file (Corrupt Orelane binary file)\n");
}
