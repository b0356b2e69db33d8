// Writing a 1-million-row, 8-column table as a binary data file and as TAB
// text, and reading the binary file back into a table, timed in the same
// iterations as a plain read() of the same bytes ("raw_read_ratio": the
// library's time over the raw read's).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/dv/DvBenchPair.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/streamops/DvAsciiFileSink.h"
#include "lib/dv/streamops/DvBinaryFileReader.h"
#include "lib/dv/streamops/DvBinaryFileSink.h"
#include "lib/dv/streamops/DvDataSink.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace {

constexpr int nRows = 1000000;

// int, double, float, string, unique string, fixed string, int, double.
DvRowInfo* makeSchema()
{
    DvRowInfo* schema = new DvRowInfo;
    schema->ref();
    DvDataType* types[] = {new DvIntType, new DvDoubleType, new DvFloatType, new DvStringType,
                           new DvUniqueStringType, new DvFixedStringType(8), new DvIntType,
                           new DvDoubleType};
    for (DvDataType* t : types) {
        DvAttribDesc* d = new DvAttribDesc;
        d->setType(t);
        schema->addAttrib(d);
    }
    return schema;
}

std::string scratch(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name + std::to_string(getpid());
}

// Writes the table's rows through sink; returns the bytes written.
long writeAll(DvFileSink* sink, DvRowInfo* schema, const std::string& name)
{
    sink->ref();
    if (sink->init_specialized(name.c_str(), schema) != 0) std::abort();
    schema->allocValues();
    void** v = schema->getValues();
    DvUniqueStringType* u = static_cast<DvUniqueStringType*>(schema->getType(4));
    static const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    static const char* regions[64];
    static std::vector<std::string> regionTexts;
    if (regionTexts.empty())
        for (int k = 0; k < 64; k++) regionTexts.push_back("region-" + std::to_string(k));
    for (int k = 0; k < 64; k++) u->setFromString(&regions[k], regionTexts[size_t(k)].c_str(), 0);
    for (int r = 0; r < nRows; r++) {
        *static_cast<int*>(v[0]) = r;
        *static_cast<double*>(v[1]) = r * 0.25;
        *static_cast<float*>(v[2]) = float(r % 1000) / 8;
        DvStringType::setText(v[3], words[r % 8]);
        DvStringType::setText(v[4], regions[r % 64]);
        std::snprintf(static_cast<char*>(v[5]), 8, "c%d", r % 997);
        *static_cast<int*>(v[6]) = -r;
        *static_cast<double*>(v[7]) = 1e6 / (r + 1);
        sink->accept(v);
    }
    if (sink->flush() != 0) std::abort();
    sink->unref();
    std::FILE* f = std::fopen(name.c_str(), "r");
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// The file that the read benchmarks share, removed when the program ends.
struct BinaryFile {
    std::string name = scratch("dvbench.bin");
    BinaryFile()
    {
        DvRowInfo* schema = makeSchema();
        writeAll(new DvBinaryFileSink("/tmp"), schema, name);
        schema->unref();
    }
    ~BinaryFile() { std::remove(name.c_str()); }
};

const std::string& binaryFile()
{
    static BinaryFile file;
    return file.name;
}

void BM_WriteBinary(benchmark::State& state)
{
    std::string name = scratch("dvbench.w.bin");
    long bytes = 0;
    for (auto _ : state) {
        DvRowInfo* schema = makeSchema();
        bytes = writeAll(new DvBinaryFileSink("/tmp"), schema, name);
        schema->unref();
    }
    std::remove(name.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond);

void BM_WriteTabText(benchmark::State& state)
{
    std::string name = scratch("dvbench.w.txt");
    long bytes = 0;
    for (auto _ : state) {
        DvRowInfo* schema = makeSchema();
        bytes = writeAll(new DvAsciiFileSink, schema, name);
        schema->unref();
    }
    std::remove(name.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_WriteTabText)->Unit(benchmark::kMillisecond);

// Takes every record and sums one byte of each cell, so that the reader's
// own work is measured without a table's growth.
class CountingSink : public DvDataSink {
    DV_BASE_HEADER(CountingSink)

public:
    dvError accept(void** values) override
    {
        for (unsigned i = 0; i < _input_spec->nAttribs(); i++) _sum += *static_cast<unsigned char*>(values[i]);
        _records++;
        return 0;
    }
    void bind(DvRowInfo* schema) { setInputSpec(schema); }
    long _records = 0;
    unsigned _sum = 0;
};

DV_BASE_SOURCE(CountingSink, DvDataSink, "counting sink")

// The file's bytes through plain read() calls into one buffer as cat
// reads: 128 KiB, page-aligned; returns the byte count. A buffer at 16
// bytes past a page boundary (where a vector's data lies) made the
// kernel's copy three to four times slower on this machine's processors,
// which flattered every ratio against it.
long rawRead(const std::string& name)
{
    constexpr size_t size = 128 << 10;
    static char* buffer = static_cast<char*>(std::aligned_alloc(4096, size));
    int fd = open(name.c_str(), O_RDONLY);
    long bytes = 0;
    ssize_t n;
    while ((n = read(fd, buffer, size)) > 0) bytes += n;
    close(fd);
    return bytes;
}

// The file read as a user reads a data file: columns declared, one table
// (referenced).
DvTable* readIntoTable(benchmark::State& state, const std::string& name)
{
    DvFileTableReader* reader = new DvFileTableReader(8);
    reader->ref();
    const char* names[] = {"i", "d", "f", "s", "u", "c", "j", "e"};
    DvRowInfo* schema = makeSchema();
    for (unsigned i = 0; i < 8; i++) reader->addColumn(names[i], schema->getType(i));
    schema->unref();
    reader->setFile(name.c_str());
    DvTable* table = reader->read("bench");
    table->ref();
    reader->unref();
    if (table->nRows() != unsigned(nRows)) state.SkipWithError("wrong row count");
    return table;
}

// The headline: a binary data file into a table (target: at most 6x a raw
// read of its bytes), over five rounds.
void BM_BinaryFileToTable(benchmark::State& state)
{
    const std::string& name = binaryFile();
    // Once, untimed: the raw read finds the file in the page cache from its
    // writing, but the first table of the process lands in memory that the
    // machine (a virtual one here) hands out only when first touched, at
    // twice the cost of any later read; without this the first round
    // measured that once-only start.
    static bool warm = false;
    if (!warm) {
        rawRead(name);
        readIntoTable(state, name)->unref();
        warm = true;
    }
    DvBenchPair pair(state);
    long bytes = 0;
    for (auto _ : state) {
        pair.baseline("raw_read", [&] { bytes = rawRead(name); });
        DvTable* table = nullptr;
        pair.library([&] { table = readIntoTable(state, name); });
        table->unref();  // dropping the table is not reading it
    }
    pair.report(double(bytes));
}
DV_BENCH_ROUNDS(BM_BinaryFileToTable, 3, 5);

// Decoding alone: every record to a sink that keeps nothing.
void BM_BinaryFileDecode(benchmark::State& state)
{
    const std::string& name = binaryFile();
    DvBenchPair pair(state);
    long bytes = 0;
    for (auto _ : state) {
        pair.baseline("raw_read", [&] { bytes = rawRead(name); });
        pair.library([&] {
            DvRowInfo* schema = makeSchema();
            CountingSink* counter = new CountingSink;
            counter->ref();
            counter->bind(schema);
            std::FILE* fp = std::fopen(name.c_str(), "r");
            DvBinaryFileReader reader(schema);
            if (reader.read(fp, counter) != 0 || reader.getRecordsRead() != unsigned(nRows)) std::abort();
            std::fclose(fp);
            counter->unref();
            schema->unref();
        });
    }
    pair.report(double(bytes));
}
DV_BENCH_PAIR(BM_BinaryFileDecode, 3);

}  // namespace
