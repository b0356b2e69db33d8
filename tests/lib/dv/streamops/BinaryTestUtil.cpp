/*
 * Writes example records through a binary sink, reads them back under a newly made schema, and
 * compares the resulting cells with the records. Write and read codes are handed to the caller, so
 * tests can also expect failures. Reading starts at the stream's current position, so a caller
 * that has just written must first rewind or seek to the start of the data.
 */
#include "tests/lib/dv/streamops/BinaryTestUtil.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "lib/dv/streamops/DvBinaryFileReader.h"
#include "lib/dv/streamops/DvBinaryFileSink.h"
#include "lib/dv/streamops/DvTableSink.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "tests/lib/dv/streamops/StreamTestUtil.h"

namespace streamtest {

const std::vector<ExampleRecord> exampleRecords = {
    {1, "x", "a", 1.5},
    {2, "yz", "b", -2.25},
    {INT32_MIN, "x", "?", DvDoubleType::nullValue()},
};

int writeExample(std::FILE* fp, const std::string& dir, const std::vector<ExampleRecord>& records)
{
    DvUniqueStringType* u = new DvUniqueStringType;
    DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType, u, new DvDoubleType});
    DvBinaryFileSink* sink = held(new DvBinaryFileSink(dir.c_str()));
    int e = sink->init_specialized(fp, schema);
    for (size_t r = 0; e == 0 && r < records.size(); r++) {
        int i = records[r].i;
        const char* s = records[r].s;
        const char* us = nullptr;
        // The text is entered through the same type object that the schema holds, because a unique
        // string cell points at a text owned by its type.
        u->setFromString(&us, records[r].u, 0);
        double d = records[r].d;
        void* values[] = {&i, &s, &us, &d};
        e = sink->accept(values);
    }
    // The flush runs even after a failure, but its code counts only when init and all accepts
    // returned 0, so the first error wins.
    int f = sink->flush();
    if (e == 0) e = f;
    sink->unref();
    schema->unref();
    return e;
}

ReadResult::~ReadResult()
{
    if (table) table->unref();
}

void readExample(std::FILE* fp, ReadResult& result)
{
    DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType, new DvUniqueStringType, new DvDoubleType});
    result.table = held(schema->makeTable(DvName()));
    DvTableSink* sink = held(new DvTableSink);
    EXPECT_EQ(sink->init_specialized(result.table, schema), 0);
    DvBinaryFileReader reader(schema);
    result.error = reader.read(fp, sink);
    sink->unref();
    schema->unref();
}

void expectExampleTable(DvTable* table, const std::vector<ExampleRecord>& records)
{
    // A wrong row count returns from the function here, before the loop could ask for rows the
    // table does not have.
    ASSERT_EQ(table->nRows(), records.size());
    for (unsigned r = 0; r < records.size(); r++) {
        int i;
        std::memcpy(&i, table->column(0)->datap(r), 4);
        EXPECT_EQ(i, records[r].i);
        EXPECT_STREQ(DvStringType::text(table->column(1)->datap(r)), records[r].s);
        EXPECT_STREQ(DvStringType::text(table->column(2)->datap(r)), records[r].u);
        double d;
        std::memcpy(&d, table->column(3)->datap(r), 8);
        // Compared as bits, since the null double is a NaN and would be unequal to itself under
        // ==.
        EXPECT_EQ(std::memcmp(&d, &records[r].d, 8), 0) << "row " << r;
    }
}

}  // namespace streamtest
