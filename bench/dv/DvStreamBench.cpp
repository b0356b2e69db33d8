// Writing and reading back a 1-million-row, 8-column table as a binary data
// file and as TAB text. The binary read is measured against a plain read()
// of the same bytes in the same iteration (counter "vs_raw": the binary
// read's time over the raw read's).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "lib/dv/streamops/DvAsciiFileSink.h"
#include "lib/dv/streamops/DvBinaryFileReader.h"
#include "lib/dv/streamops/DvBinaryFileSink.h"
#include "lib/dv/streamops/DvDataSink.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/streamops/DvTableSink.h"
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

const std::string& binaryFile()
{
    static std::string name = [] {
        std::string n = scratch("dvbench.bin");
        DvRowInfo* schema = makeSchema();
        DvBinaryFileSink* sink = new DvBinaryFileSink("/tmp");
        writeAll(sink, schema, n);
        schema->unref();
        return n;
    }();
    return name;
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

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ReadBinaryVsRaw(benchmark::State& state)
{
    const std::string& name = binaryFile();
    std::vector<char> buffer(1 << 20);
    bool toTable = state.range(0) != 0;
    double raw = 0, binary = 0;
    long bytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int fd = open(name.c_str(), O_RDONLY);
        ssize_t n;
        bytes = 0;
        while ((n = read(fd, buffer.data(), buffer.size())) > 0) bytes += n;
        close(fd);
        raw += seconds(t0);

        auto t1 = std::chrono::steady_clock::now();
        DvRowInfo* schema = makeSchema();
        DvTable* table = schema->makeTable(DvName());
        table->ref();
        DvTableSink* tableSink = new DvTableSink;
        tableSink->ref();
        tableSink->init_specialized(table, schema);
        CountingSink* counter = new CountingSink;
        counter->ref();
        counter->bind(schema);
        std::FILE* fp = std::fopen(name.c_str(), "r");
        DvBinaryFileReader reader(schema);
        if (reader.read(fp, toTable ? static_cast<DvDataSink*>(tableSink) : counter) != 0 ||
            reader.getRecordsRead() != unsigned(nRows))
            std::abort();
        std::fclose(fp);
        binary += seconds(t1);
        counter->unref();
        tableSink->unref();
        table->unref();
        schema->unref();
    }
    double mb = double(bytes) * double(state.iterations()) / 1e6;
    state.counters["raw_MBps"] = mb / raw;
    state.counters["binary_MBps"] = mb / binary;
    state.counters["vs_raw"] = binary / raw;
}
// Argument 0: records to a counting sink; 1: into a table.
BENCHMARK(BM_ReadBinaryVsRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
