// Damaged binary data files with fixed-string and date-time cells: every
// truncation and every flipped bit gives a clean code or a table whose
// rows can be printed, sorted and grouped without reading past a cell.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/ops/DvProjectOp.h"
#include "lib/dv/ops/DvSortOp.h"
#include "lib/dv/ops/DvSortedUniqueOp.h"
#include "lib/dv/streamops/DvBinaryFileReader.h"
#include "lib/dv/streamops/DvBinaryFileSink.h"
#include "lib/dv/streamops/DvTableSink.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "tests/lib/dv/streamops/StreamTestUtil.h"

using namespace streamtest;

namespace {

// The cell value that the date-time type takes as null; the read-back test checks this with isNull
// on row 1.
constexpr int64_t NO_TIME = INT64_MIN;

//! One record: a 6-wide text (null for a null pointer), a date-time, two
//! 3-wide texts and an integer.
struct Record {
    const char* text;
    int64_t seconds;
    const char* pair[2];
    int n;
};

// The rows cover the edge cases of fixed texts: a null, an empty text, null vector elements, and
// "? zz", which starts like a null but is an ordinary value.
const std::vector<Record> records = {
    {"abc", 7000000000LL, {"x", nullptr}, 1},
    {nullptr, NO_TIME, {"", "yz"}, 2},
    {"? zz", 0, {nullptr, nullptr}, 3},
};

// Makes new type objects on each call, so the writing and the reading side have nothing in common
// but the bytes. The caller releases the schema.
DvRowInfo* schema()
{
    return schemaOf({new DvFixedStringType(6), new DvDateTimeType,
                     new DvFixedVectorType(new DvFixedStringType(3), 2), new DvIntType});
}

// ASSERT_EQ needs a function returning void. A failure here leaves only this function, and the
// caller goes on with the next cell.
void setText(const DvDataType* type, void* cell, const char* text)
{
    if (text == nullptr) type->setNull(cell);
    else ASSERT_EQ(type->setFromString(cell, text, 1), 0);
}

// Fills one row of cells, allocated by the schema, again for each record and passes it to the
// sink, then returns the finished file as bytes that the tests can cut and patch.
std::vector<unsigned char> writeRecords()
{
    std::string dir = scratchDir();
    DvRowInfo* out = schema();
    EXPECT_EQ(out->allocValues(), 0);
    void** v = out->getValues();
    const DvFixedVectorType* pairType = static_cast<const DvFixedVectorType*>(out->getType(2));
    std::FILE* fp = std::tmpfile();
    DvBinaryFileSink* sink = held(new DvBinaryFileSink(dir.c_str()));
    EXPECT_EQ(sink->init_specialized(fp, out), 0);
    for (const Record& r : records) {
        setText(out->getType(0), v[0], r.text);
        std::memcpy(v[1], &r.seconds, 8);
        for (int k = 0; k < 2; k++) setText(pairType->getSubType(), pairType->element(v[2], k), r.pair[k]);
        std::memcpy(v[3], &r.n, 4);
        EXPECT_EQ(sink->accept(v), 0);
    }
    EXPECT_EQ(sink->flush(), 0);
    sink->unref();
    out->unref();
    std::vector<unsigned char> bytes = contents(fp);
    std::fclose(fp);
    return bytes;
}

//! Reads bytes into a new table (held); returns the reader's code.
int readRecords(const std::vector<unsigned char>& bytes, DvTable*& table)
{
    std::FILE* fp = fileOf(bytes);
    DvRowInfo* in = schema();
    // The table is handed out held whatever the reader returns, so the caller has to release it
    // after a failed read as well. It then has the rows accepted before the error.
    table = held(in->makeTable(DvName()));
    DvTableSink* sink = held(new DvTableSink);
    sink->init_specialized(table, in);
    DvBinaryFileReader reader(in);
    int e = reader.read(fp, sink);
    sink->unref();
    in->unref();
    std::fclose(fp);
    return e;
}

// Runs an operation for its side effects only. Taking and dropping a reference frees the unused
// result and the operation; the source remains the caller's.
template <class Op>
void applyAndDrop(Op* op, DvTable* source)
{
    op->ref();
    DvTable* result = op->operate(source, nullptr);
    result->ref();
    result->unref();
    op->unref();
}

//! Everything that reads the cells as texts or compares them.
void useEveryCell(DvTable* table)
{
    DvMessage* message = held(new DvMessage(3));
    for (unsigned r = 0; r < table->nRows(); r++) message->getMessage(table, r);
    message->unref();
    applyAndDrop(new DvSortOp(0u, DV_COMPARE_ORDER, DV_ASCENDING), table);
    applyAndDrop(new DvSortedUniqueOp(0u, DV_COMPARE_EQUAL, DV_DESCENDING), table);
    DvProjectOp* project = held(new DvProjectOp(0u));
    // The projected table is used after the operation that made it has been released. Building a
    // key type from it makes the type go through the texts as keys.
    DvTable* keys = project->operate(table, nullptr);
    project->unref();
    DvKeyIndexType* keyType = held(new DvKeyIndexType(keys, "text"));
    keyType->unref();
}

}  // namespace

TEST(DvBinaryFileDamage, FixedStringNullsKeepTheFileFormAndReadBack)
{
    std::vector<unsigned char> bytes = writeRecords();
    // The attribute table starts at byte 64 with 8 bytes for each of the 4 attributes, so the
    // block starts at 96. Its first word is the offset of the first record, and the word at 96 +
    // 12 = 108 is the record size.
    size_t first = word(bytes, 64 + 8 * 4);  // no sections: the block follows
    size_t recordSize = word(bytes, 64 + 8 * 4 + 12);
    // The null text is "?" and blanks to the full width in the file.
    EXPECT_EQ(std::memcmp(&bytes[first + recordSize], "?     ", 6), 0);
    // In the first record the pair starts at byte 16 and its elements are 3 wide, so byte 19
    // starts the second element, the null one.
    EXPECT_EQ(std::memcmp(&bytes[first + 16 + 3], "?  ", 3), 0);

    DvTable* table;
    ASSERT_EQ(readRecords(bytes, table), 0);
    ASSERT_EQ(table->nRows(), records.size());
    const DvDataType* text = table->column(0)->type();
    EXPECT_FALSE(text->isNull(table->column(0)->datap(0)));
    EXPECT_TRUE(text->isNull(table->column(0)->datap(1)));
    EXPECT_FALSE(text->isNull(table->column(0)->datap(2)));  // "? zz" is a value
    EXPECT_STREQ(text->stringValue(table->column(0)->datap(2), DV_STRING_PRECISE, nullptr), "? zz");
    EXPECT_TRUE(table->column(1)->type()->isNull(table->column(1)->datap(1)));
    // The std::string on the right makes this a comparison of characters and not of pointers. The
    // elements are joined by a tab, and the null one shows its padded text.
    EXPECT_EQ(table->column(2)->type()->stringValue(table->column(2)->datap(0), DV_STRING_PRECISE, nullptr),
              std::string("x\t?  "));
    useEveryCell(table);
    table->unref();
}

// A fixed text needs a terminating zero within its width, so six letters in a 6-wide cell or three
// in a 3-wide element would let a string read run into the next cell. A null must have nothing but
// blanks after its "?", so "?    x" is refused too.
TEST(DvBinaryFileDamage, TextFilledToItsWidthIsRefused)
{
    std::vector<unsigned char> good = writeRecords();
    size_t first = word(good, 64 + 8 * 4);
    struct Case {
        const char* what;
        size_t at;
        const char* bytes;
        size_t n;
    } cases[] = {
        {"wide text", first, "abcdef", 6},
        {"null followed by text", first, "?    x", 6},
        {"vector element", first + 16, "xyz", 3},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = good;
        std::memcpy(&bad[c.at], c.bytes, c.n);
        DvTable* table;
        EXPECT_EQ(readRecords(bad, table), DVE_CORRUPT_BINARY_FILE) << c.what;
        // The refused file still leaves a table behind, and its cells must be usable like those of
        // a good one.
        useEveryCell(table);
        table->unref();
    }
}

TEST(DvBinaryFileDamage, EveryCutAndFlippedBitEndsCleanly)
{
    std::vector<unsigned char> good = writeRecords();
    // A flipped bit may just change a number and give a valid file with another value, so no exact
    // result is expected. What must hold is a code of 0 or below, at most the three written rows,
    // and cells that survive every use.
    auto check = [](const std::vector<unsigned char>& bytes, const std::string& what) {
        DvTable* table;
        int e = readRecords(bytes, table);
        EXPECT_LE(e, 0) << what;
        EXPECT_LE(table->nRows(), records.size()) << what;
        useEveryCell(table);
        table->unref();
    };
    // Covers the lengths from 0, an empty file, to one byte less than the whole; the complete file
    // is left to the read-back test.
    for (size_t n = 0; n < good.size(); n++)
        check(std::vector<unsigned char>(good.begin(), good.begin() + long(n)), "cut at " + std::to_string(n));
    for (size_t at = 0; at < good.size(); at++) {
        for (int bit = 0; bit < 8; bit++) {
            std::vector<unsigned char> bad = good;
            // Each round starts from a new copy of the good bytes, so exactly one bit differs: bit
            // 3 of a byte, for example, is flipped with the mask 8.
            bad[at] ^= static_cast<unsigned char>(1 << bit);
            check(bad, "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
        }
    }
}
