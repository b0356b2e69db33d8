#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvBinaryFileReader.h"
#include "lib/dv/streamops/DvBinaryFileSink.h"
#include "lib/dv/streamops/DvTableSink.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvPtrType.h"
#include "lib/dv/types/DvVariableVectorType.h"
#include "platform/base/ByteOrder.h"
#include "tests/lib/dv/streamops/BinaryTestUtil.h"
#include "tests/lib/dv/streamops/StreamTestUtil.h"

using namespace streamtest;

TEST(DvBinaryFile, ExampleFileIsByteExact)
{
    std::string dir = scratchDir();
    std::FILE* fp = std::tmpfile();
    ASSERT_EQ(writeExample(fp, dir, exampleRecords), 0);
    std::vector<unsigned char> f = contents(fp);
    std::fclose(fp);

    EXPECT_EQ(std::memcmp(f.data(), "$Orelane Binary Data\r\n\0\0", 24), 0);
    EXPECT_EQ(word(f, 24), 0xA43C3E14u);
    EXPECT_EQ(word(f, 28), 0x01020304u);
    EXPECT_EQ(word(f, 32), 0u);
    EXPECT_EQ(word(f, 36), f.size());
    // a = 4 at 64, s = 2 at 96, b = 1 at 120.
    uint32_t expectHeader[] = {4, 64, 2, 96, 1, 120};
    for (int k = 0; k < 6; k++) EXPECT_EQ(word(f, 40 + 4 * k), expectHeader[k]) << k;
    uint32_t expectAttribs[] = {0, 0, 3, 1, 4, 0, 2, 0};
    for (int k = 0; k < 8; k++) EXPECT_EQ(word(f, 64 + 4 * k), expectAttribs[k]) << k;
    uint32_t expectBlock[] = {140, 0, 4, 24, 3};
    for (int k = 0; k < 5; k++) EXPECT_EQ(word(f, 120 + 4 * k), expectBlock[k]) << k;

    // The quark section follows the records, the heap follows it.
    uint32_t quarkLength = word(f, 96 + 8);
    EXPECT_EQ(word(f, 96), 1u);
    EXPECT_EQ(word(f, 96 + 4), 140u + 3 * 24);
    EXPECT_EQ(word(f, 212), quarkLength);  // the section's own length word
    EXPECT_EQ(word(f, 108), 2u);
    EXPECT_EQ(word(f, 108 + 4), 212 + quarkLength);
    EXPECT_EQ(word(f, 108 + 8), 7u);
    EXPECT_EQ(f.size(), 212 + quarkLength + 7);
    EXPECT_EQ(std::memcmp(&f[212 + quarkLength], "x\0yz\0x", 7), 0);

    // Records: cells at 0, 4, 8 and 16, big-endian; heap offsets 0, 2, 5;
    // quarks of a fresh table: "?" 8, "a" 16, "b" 24.
    struct {
        uint32_t i, s, u;
        uint64_t d;
    } expect[] = {{1, 0, 16, 0x3FF8000000000000ull},
                  {2, 2, 24, 0xC002000000000000ull},
                  {0x80000000u, 5, 8, ~0ull}};
    for (int r = 0; r < 3; r++) {
        size_t at = 140 + 24 * size_t(r);
        EXPECT_EQ(word(f, at), expect[r].i);
        EXPECT_EQ(word(f, at + 4), expect[r].s);
        EXPECT_EQ(word(f, at + 8), expect[r].u);
        EXPECT_EQ(byteorder::readBE64(&f[at + 16]), expect[r].d);
    }
    // The spool is gone.
    EXPECT_TRUE(listDir(dir).empty());
}

TEST(DvBinaryFile, ReadsBackAnEqualTable)
{
    std::string dir = scratchDir();
    std::FILE* fp = std::tmpfile();
    ASSERT_EQ(writeExample(fp, dir, exampleRecords), 0);
    std::rewind(fp);
    ReadResult result;
    readExample(fp, result);
    EXPECT_EQ(result.error, 0);
    expectExampleTable(result.table, exampleRecords);
    // String cells own counted copies of the heap's texts.
    EXPECT_EQ(DvStringType::textRefs(DvStringType::text(result.table->column(1)->datap(0))), 1u);
    EXPECT_EQ(DvStringType::textRefs(DvStringType::text(result.table->column(1)->datap(2))), 1u);
    // Unique texts are the type's own.
    auto* u = static_cast<DvUniqueStringType*>(result.table->column(2)->type());
    EXPECT_EQ(DvStringType::text(result.table->column(2)->datap(0)), u->getTable().add("a"));
    EXPECT_EQ(DvStringType::text(result.table->column(2)->datap(2)),
              DvStringType::text(u->nullp()));
    std::fclose(fp);
}

TEST(DvBinaryFile, RunsOfRecordsReadAlikeIntoColumnsAndOneByOne)
{
    // Many runs of records, the unique text of record 4000 damaged (after
    // its run's plain texts were copied): the rows
    // before it arrive, whether the sink takes them column by column (a
    // table of growable columns) or one at a time (a column given
    // another storage), and no text copy is left behind.
    std::string dir = scratchDir();
    const char* texts[] = {"x", "", "a longer text", "yz"};
    const char* uniques[] = {"a", "b", "?"};
    std::vector<ExampleRecord> records;
    for (int k = 0; k < 5000; k++)
        records.push_back({k, texts[k % 4], uniques[k % 3], k * 0.5});
    std::FILE* fp = std::tmpfile();
    ASSERT_EQ(writeExample(fp, dir, records), 0);
    std::vector<unsigned char> bytes = contents(fp);
    std::fclose(fp);
    const size_t recordSize = 24, damaged = 4000;
    byteorder::writeBE32(&bytes[word(bytes, 120) + recordSize * damaged + 8], 0x7FFFFFF0);
    const std::vector<ExampleRecord> kept(records.begin(), records.begin() + long(damaged));

    const size_t alive = DvStringType::liveTexts();
    for (bool oneByOne : {false, true}) {
        DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType, new DvUniqueStringType, new DvDoubleType});
        DvTable* table = held(schema->makeTable(DvName()));
        if (oneByOne) table->column(0)->array();
        DvTableSink* sink = held(new DvTableSink);
        ASSERT_EQ(sink->init_specialized(table, schema), 0);
        std::FILE* in = fileOf(bytes);
        DvBinaryFileReader reader(schema);
        EXPECT_EQ(reader.read(in, sink), DVE_CORRUPT_BINARY_FILE) << oneByOne;
        EXPECT_EQ(reader.getRecordsRead(), damaged);
        std::fclose(in);
        expectExampleTable(table, kept);
        EXPECT_EQ(DvStringType::textRefs(DvStringType::text(table->column(1)->datap(2))), 1u);
        EXPECT_EQ(DvStringType::liveTexts(), alive + damaged) << oneByOne;
        sink->unref();
        table->unref();
        schema->unref();
        EXPECT_EQ(DvStringType::liveTexts(), alive) << oneByOne;
    }
}

TEST(DvBinaryFile, LargeTablesReadAlikeWithTheirMemoryFaultedInAhead)
{
    // Over 8 MiB of cells, so that the table's memory is faulted in beside
    // the reading; texts of every length up to 17 characters, the last one
    // of the heap the shortest; then the unique text of a record near the
    // end damaged.
    std::string dir = scratchDir();
    std::vector<std::string> pool;
    for (size_t n = 0; n <= 17; n++) pool.push_back(std::string(n, char('a' + n)));
    const char* uniques[] = {"a", "b", "?"};
    const size_t n = 300000;
    std::vector<ExampleRecord> records;
    for (size_t k = 0; k < n; k++)
        records.push_back({int(k), pool[(k * 7 + 1) % pool.size()].c_str(), uniques[k % 3], k * 0.5});
    records.back().s = "";
    std::FILE* fp = std::tmpfile();
    ASSERT_EQ(writeExample(fp, dir, records), 0);
    std::vector<unsigned char> bytes = contents(fp);
    std::fclose(fp);
    const size_t alive = DvStringType::liveTexts();
    {
        std::FILE* in = fileOf(bytes);
        ReadResult result;
        readExample(in, result);
        std::fclose(in);
        EXPECT_EQ(result.error, 0);
        expectExampleTable(result.table, records);
        EXPECT_EQ(DvStringType::liveTexts(), alive + n);
    }
    const size_t damaged = n - 10;
    byteorder::writeBE32(&bytes[word(bytes, 120) + 24 * damaged + 8], 0x7FFFFFF0);
    {
        std::FILE* in = fileOf(bytes);
        ReadResult result;
        readExample(in, result);
        std::fclose(in);
        EXPECT_EQ(result.error, DVE_CORRUPT_BINARY_FILE);
        expectExampleTable(result.table, std::vector<ExampleRecord>(records.begin(), records.begin() + long(damaged)));
        EXPECT_EQ(DvStringType::liveTexts(), alive + damaged);
    }
    EXPECT_EQ(DvStringType::liveTexts(), alive);
}

TEST(DvBinaryFile, SectionInsideALargerFile)
{
    std::string dir = scratchDir();
    std::FILE* fp = std::tmpfile();
    std::vector<char> before(1000, 'p');
    std::fwrite(before.data(), 1, before.size(), fp);
    ASSERT_EQ(writeExample(fp, dir, exampleRecords), 0);
    // The sink leaves the stream after its header block.
    EXPECT_EQ(std::ftell(fp), 1000 + 140);
    std::vector<unsigned char> f = contents(fp);
    uint32_t total = word(f, 1000 + 36);
    EXPECT_EQ(f.size(), 1000u + total);
    EXPECT_EQ(word(f, 1000 + 120), 140u);  // offsets count from the magic
    std::fseek(fp, 0, SEEK_END);
    std::fputs("trailing text that is not ours", fp);

    std::fseek(fp, 1000, SEEK_SET);
    ReadResult result;
    readExample(fp, result);
    EXPECT_EQ(result.error, 0);
    expectExampleTable(result.table, exampleRecords);
    std::fclose(fp);
}

TEST(DvBinaryFile, StreamsWithAndWithoutADescriptorReadAlikeAndStopAlike)
{
    // A regular file is read through its descriptor, a memory stream
    // through the stream: the same rows, and the stream left after the
    // last record read either way. The records of a file of numbers only
    // come last, so that a cut leaves a short read of them; there are
    // enough of them (over 8 MiB of cells) to be read ahead.
    std::string dir = scratchDir();
    std::vector<ExampleRecord> records;
    for (int k = 0; k < 3000; k++) records.push_back(exampleRecords[size_t(k % 3)]);
    std::FILE* fp = std::tmpfile();
    std::vector<char> before(1000, 'p');
    std::fwrite(before.data(), 1, before.size(), fp);
    ASSERT_EQ(writeExample(fp, dir, records), 0);
    std::vector<unsigned char> example = contents(fp);
    std::fclose(fp);

    DvRowInfo* numbers = schemaOf({new DvIntType, new DvDoubleType});
    fp = std::tmpfile();
    std::fwrite(before.data(), 1, before.size(), fp);
    DvBinaryFileSink* sink = held(new DvBinaryFileSink(dir.c_str()));
    ASSERT_EQ(sink->init_specialized(fp, numbers), 0);
    const unsigned many = 600000, kept = 500001;
    for (int k = 0; k < int(many); k++) {
        double d = k / 4.0;
        void* values[] = {&k, &d};
        ASSERT_EQ(sink->accept(values), 0);
    }
    ASSERT_EQ(sink->flush(), 0);
    sink->unref();
    std::vector<unsigned char> cut = contents(fp);
    std::fclose(fp);
    const size_t numbersFirst = 1000 + word(cut, 1000 + word(cut, 1000 + 60));
    ASSERT_EQ(cut.size(), numbersFirst + 16 * size_t(many));
    cut.resize(numbersFirst + 16 * size_t(kept) + 5);

    const size_t exampleEnd = 1000 + word(example, 1000 + 120) + 24 * records.size();
    for (bool descriptor : {true, false}) {
        std::FILE* in = descriptor ? fileOf(example) : fmemopen(example.data(), example.size(), "r");
        ASSERT_NE(in, nullptr);
        std::fseek(in, 1000, SEEK_SET);
        ReadResult result;
        readExample(in, result);
        EXPECT_EQ(result.error, 0) << descriptor;
        expectExampleTable(result.table, records);
        EXPECT_EQ(std::ftell(in), long(exampleEnd)) << descriptor;
        std::fclose(in);

        in = descriptor ? fileOf(cut) : fmemopen(cut.data(), cut.size(), "r");
        ASSERT_NE(in, nullptr);
        std::fseek(in, 1000, SEEK_SET);
        DvRowInfo* schema = schemaOf({new DvIntType, new DvDoubleType});
        DvTable* table = held(schema->makeTable(DvName()));
        DvTableSink* tableSink = held(new DvTableSink);
        ASSERT_EQ(tableSink->init_specialized(table, schema), 0);
        DvBinaryFileReader reader(schema);
        EXPECT_EQ(reader.read(in, tableSink), DVE_FILE_ERROR) << descriptor;
        ASSERT_EQ(table->nRows(), kept) << descriptor;
        for (unsigned r = 0; r < kept; r++) {
            ASSERT_EQ(*static_cast<int*>(table->column(0)->datap(r)), int(r));
            ASSERT_EQ(*static_cast<double*>(table->column(1)->datap(r)), r / 4.0);
        }
        EXPECT_EQ(std::ftell(in), long(cut.size())) << descriptor;
        std::fclose(in);
        tableSink->unref();
        table->unref();
        schema->unref();
    }
    numbers->unref();
}

TEST(DvBinaryFile, SectionsPerUniqueTypeAndHeapLast)
{
    std::string dir = scratchDir();
    DvUniqueStringType* u1 = new DvUniqueStringType;
    DvUniqueStringType* u2 = new DvUniqueStringType;
    struct Case {
        DvRowInfo* schema;
        std::vector<uint32_t> attribs;   // code, section per attribute
        std::vector<uint32_t> kinds;     // per section
    } cases[] = {
        {schemaOf({u1, new DvStringType, u1, u2}), {4, 0, 3, 2, 4, 0, 4, 1}, {1, 1, 2}},
        {schemaOf({new DvIntType, u2}), {0, 0, 4, 0}, {1}},
        {schemaOf({new DvDoubleType, new DvFloatType}), {2, 0, 1, 0}, {}},
    };
    for (Case& c : cases) {
        std::FILE* fp = std::tmpfile();
        DvBinaryFileSink* sink = held(new DvBinaryFileSink(dir.c_str()));
        ASSERT_EQ(sink->init_specialized(fp, c.schema), 0);
        // Only a schema with a string has a spool, and it has no name.
        EXPECT_TRUE(listDir(dir).empty());
        ASSERT_EQ(sink->flush(), 0);
        sink->unref();
        std::vector<unsigned char> f = contents(fp);
        std::fclose(fp);
        uint32_t a = word(f, 40), s = word(f, 48);
        ASSERT_EQ(a * 2, c.attribs.size());
        ASSERT_EQ(s, c.kinds.size());
        for (uint32_t k = 0; k < 2 * a; k++) EXPECT_EQ(word(f, 64 + 4 * k), c.attribs[k]);
        for (uint32_t j = 0; j < s; j++) EXPECT_EQ(word(f, word(f, 52) + 12 * j), c.kinds[j]);
        c.schema->unref();
    }
}

TEST(DvBinaryFile, EveryCellKindRoundTrips)
{
    std::string dir = scratchDir();
    auto schema = [] {
        return schemaOf({new DvFloatType, new DvFixedStringType(5),
                         new DvFixedVectorType(new DvIntType, 3), new DvColorVectorType,
                         new DvFixedVectorType(new DvFixedStringType(2), 2), new DvIntType,
                         new DvDateTimeType});
    };
    DvRowInfo* out = schema();
    ASSERT_EQ(out->allocValues(), 0);
    void** v = out->getValues();
    float f = 0.1f;
    std::memcpy(v[0], &f, 4);
    std::memcpy(v[1], "ab\0\0\0", 5);
    int ints[] = {7, -8, INT32_MIN};
    std::memcpy(v[2], ints, 12);
    float colour[] = {0.25f, 0.5f, 1.0f};
    std::memcpy(v[3], colour, 12);
    std::memcpy(v[4], "p\0q\0", 4);
    int last = 42;
    std::memcpy(v[5], &last, 4);
    long long seconds = 7000000000LL;
    std::memcpy(v[6], &seconds, 8);

    std::FILE* fp = std::tmpfile();
    DvBinaryFileSink* sink = held(new DvBinaryFileSink(dir.c_str()));
    ASSERT_EQ(sink->init_specialized(fp, out), 0);
    ASSERT_EQ(sink->accept(v), 0);
    ASSERT_EQ(sink->flush(), 0);
    sink->unref();
    std::vector<unsigned char> bytes = contents(fp);
    // File cells are big-endian: the float's bits and the vector's ints.
    uint32_t first = word(bytes, 64 + 8 * 7);  // no sections: the block follows
    size_t rec = first;
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    EXPECT_EQ(word(bytes, rec), bits);
    EXPECT_EQ(word(bytes, rec + 16), 0xFFFFFFF8u);
    EXPECT_EQ(byteorder::readBE64(&bytes[rec + 48]), uint64_t(seconds));

    std::rewind(fp);
    DvRowInfo* in = schema();
    DvTable* table = held(in->makeTable(DvName()));
    DvTableSink* tsink = held(new DvTableSink);
    tsink->init_specialized(table, in);
    DvBinaryFileReader reader(in);
    EXPECT_EQ(reader.read(fp, tsink), 0);
    ASSERT_EQ(table->nRows(), 1u);
    for (unsigned i = 0; i < out->nAttribs(); i++)
        EXPECT_EQ(std::memcmp(table->column(i)->datap(0), v[i], out->getType(i)->size()), 0) << i;
    tsink->unref();
    table->unref();
    in->unref();
    out->unref();
    std::fclose(fp);
}

TEST(DvBinaryFile, SchemaMismatchAndRefusedTypes)
{
    std::string dir = scratchDir();
    std::FILE* fp = std::tmpfile();
    ASSERT_EQ(writeExample(fp, dir, exampleRecords), 0);
    std::vector<unsigned char> good = contents(fp);
    std::fclose(fp);

    // Same count, other order: nothing reaches the sink.
    struct Case {
        DvRowInfo* schema;
        int error;
    } cases[] = {
        {schemaOf({new DvIntType, new DvUniqueStringType, new DvStringType, new DvDoubleType}),
         DVE_SCHEMA_MISMATCH},
        {schemaOf({new DvIntType, new DvStringType, new DvUniqueStringType}), DVE_SCHEMA_MISMATCH},
        {schemaOf({new DvIntType, new DvStringType, new DvUniqueStringType, new DvPtrType}),
         DVE_INCOMPATIBLE_TYPE},
    };
    for (Case& c : cases) {
        std::FILE* in = fileOf(good);
        DvTable* table = held(c.schema->makeTable(DvName()));
        DvTableSink* sink = held(new DvTableSink);
        sink->init_specialized(table, c.schema);
        DvBinaryFileReader reader(c.schema);
        EXPECT_EQ(reader.read(in, sink), c.error);
        EXPECT_EQ(table->nRows(), 0u);
        sink->unref();
        table->unref();
        c.schema->unref();
        std::fclose(in);
    }

    // A block of 24-byte records does not fit a schema of 32-byte ones.
    std::vector<unsigned char> bigger = good;
    byteorder::writeBE32(&bigger[120 + 12], 32);
    std::FILE* in = fileOf(bigger);
    ReadResult result;
    readExample(in, result);
    EXPECT_EQ(result.error, DVE_SCHEMA_MISMATCH);
    std::fclose(in);

    // The writer refuses cells that hold memory addresses.
    for (DvDataType* t : {static_cast<DvDataType*>(new DvPtrType),
                          static_cast<DvDataType*>(new DvVariableVectorType(new DvIntType))}) {
        DvRowInfo* s = schemaOf({new DvIntType, t});
        std::FILE* out = std::tmpfile();
        DvBinaryFileSink* sink = held(new DvBinaryFileSink(dir.c_str()));
        EXPECT_EQ(sink->init_specialized(out, s), DVE_INCOMPATIBLE_TYPE);
        sink->unref();
        s->unref();
        std::fclose(out);
    }
}

TEST(DvBinaryFile, LoadingKeepsCellsOfTheTypeValid)
{
    std::string dir = scratchDir();
    std::FILE* fp = std::tmpfile();
    ASSERT_EQ(writeExample(fp, dir, exampleRecords), 0);

    // The type already has cells: "b" and "kept" before the load.
    DvUniqueStringType* u = new DvUniqueStringType;
    DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType, u, new DvDoubleType});
    const char *kept = nullptr, *b = nullptr;
    u->setFromString(&kept, "kept", 0);
    u->setFromString(&b, "b", 0);
    DvTable* table = held(schema->makeTable(DvName()));
    DvTableSink* sink = held(new DvTableSink);
    sink->init_specialized(table, schema);
    DvBinaryFileReader reader(schema);
    std::rewind(fp);
    EXPECT_EQ(reader.read(fp, sink), 0);
    EXPECT_STREQ(DvStringType::text(&kept), "kept");
    EXPECT_EQ(u->getTable().add("kept"), DvStringType::text(&kept));
    // Equal texts are equal pointers, old and new.
    EXPECT_EQ(DvStringType::text(table->column(2)->datap(1)), b);
    EXPECT_STREQ(DvStringType::text(table->column(2)->datap(0)), "a");

    // A type holding 11 texts or more refuses the section.
    for (int k = 0; k < 10; k++) u->getTable().add(("t" + std::to_string(k)).c_str());
    DvBinaryFileReader again(schema);
    std::rewind(fp);
    EXPECT_EQ(again.read(fp, sink), DVE_TOO_MUCH_DATA);
    EXPECT_EQ(table->nRows(), 3u);
    sink->unref();
    table->unref();
    schema->unref();
    std::fclose(fp);
}

TEST(DvBinaryFile, DamagedFilesGiveErrors)
{
    std::string dir = scratchDir();
    std::FILE* fp = std::tmpfile();
    ASSERT_EQ(writeExample(fp, dir, exampleRecords), 0);
    std::vector<unsigned char> good = contents(fp);
    std::fclose(fp);

    // Every truncation.
    for (size_t n = 0; n < good.size(); n++) {
        std::vector<unsigned char> cut(good.begin(), good.begin() + long(n));
        std::FILE* in = fileOf(cut);
        ReadResult result;
        readExample(in, result);
        std::fclose(in);
        EXPECT_TRUE(result.error == DVE_FILE_ERROR || result.error == DVE_CORRUPT_BINARY_FILE)
            << "length " << n << " gave " << result.error;
    }
    // Every single-bit flip: an error code or a table, never a crash.
    int failures = 0;
    for (size_t at = 0; at < good.size(); at++) {
        for (int bit = 0; bit < 8; bit++) {
            std::vector<unsigned char> bad = good;
            bad[at] ^= static_cast<unsigned char>(1 << bit);
            std::FILE* in = fileOf(bad);
            ReadResult result;
            readExample(in, result);
            std::fclose(in);
            EXPECT_LE(result.error, 0);
            EXPECT_LE(result.table->nRows(), 3u);
            if (result.error) failures++;
        }
    }
    EXPECT_GT(failures, 0);

    // Offsets that point outside the file.
    struct Patch {
        size_t at;
        uint32_t value;
        int error;
    } patches[] = {
        {40, 0x10000000, DVE_FILE_ERROR},           // huge attribute count
        {44, 0xFFFFFFF0, DVE_CORRUPT_BINARY_FILE},  // attribute table outside
        {56, 0, DVE_CORRUPT_BINARY_FILE},           // no block
        {96 + 4, 0xFFFFFF00, DVE_CORRUPT_BINARY_FILE},  // quark section outside
        {108 + 8, 0x7FFFFFFF, DVE_CORRUPT_BINARY_FILE}, // heap longer than the file
        {120 + 4, 3, DVE_CORRUPT_BINARY_FILE},      // attributes past the table
        {140 + 4, 7, DVE_CORRUPT_BINARY_FILE},      // heap offset past the heap
        {140 + 8, 12, DVE_CORRUPT_BINARY_FILE},     // quark inside an entry
        {140 + 8, 0x7FFFFFF0, DVE_CORRUPT_BINARY_FILE},  // quark outside
        {120 + 16, 0xFFFFFFFF, DVE_CORRUPT_BINARY_FILE},  // the sections read as records
    };
    for (const Patch& p : patches) {
        std::vector<unsigned char> bad = good;
        byteorder::writeBE32(&bad[p.at], p.value);
        std::FILE* in = fileOf(bad);
        ReadResult result;
        readExample(in, result);
        std::fclose(in);
        EXPECT_EQ(result.error, p.error) << "patch at " << p.at;
    }
}

TEST(DvBinaryFile, QuarkChainThatLoopsIsRefusedAtOnce)
{
    // Regression: a chain that runs back into itself, with a huge entry
    // count, kept the quark check busy for minutes.
    std::string dir = scratchDir();
    std::FILE* fp = std::tmpfile();
    ASSERT_EQ(writeExample(fp, dir, exampleRecords), 0);
    std::vector<unsigned char> bad = contents(fp);
    std::fclose(fp);
    const size_t section = 212, data = section + 20 + 4 * 13;
    ASSERT_EQ(word(bad, section + 8), 13u);  // buckets
    byteorder::writeBE32(&bad[section + 12], 0x7FFFFFFF);  // entries
    byteorder::writeBE32(&bad[data + 12], 12);  // "a" links to itself
    std::FILE* in = fileOf(bad);
    ReadResult result;
    readExample(in, result);
    std::fclose(in);
    EXPECT_EQ(result.error, DVE_CORRUPT_BINARY_FILE);
}

TEST(DvBinaryFile, WriteFailuresAreReported)
{
    std::string dir = scratchDir();
    // A device that takes no bytes: the records or the final flush fail.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::vector<ExampleRecord> many;
    for (int k = 0; k < 5000; k++) many.push_back(exampleRecords[size_t(k % 3)]);
    EXPECT_EQ(writeExample(full, dir, many), DVE_FILE_ERROR);
    std::fclose(full);
    // Nowhere to put the spool.
    std::FILE* fp = std::tmpfile();
    EXPECT_EQ(writeExample(fp, dir + "/missing", exampleRecords), DVE_FILE_ERROR);
    std::fclose(fp);
    // A named file that cannot be created.
    DvRowInfo* schema = schemaOf({new DvIntType});
    DvBinaryFileSink* sink = held(new DvBinaryFileSink(dir.c_str()));
    EXPECT_EQ(sink->init_specialized((dir + "/missing/out.bin").c_str(), schema), DVE_FILE_ERROR);
    sink->unref();
    schema->unref();
    EXPECT_TRUE(listDir(dir).empty());
}
