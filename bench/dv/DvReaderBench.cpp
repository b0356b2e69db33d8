// Reading a generated delimited file of one million rows and eight columns
// (row number, integer, two doubles, a string, a key of 500 values, an
// integer, a double) with the table reader, against a bare loop that
// splits the same lines and converts each field with strtol/strtod and a
// string copy into plain vectors.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace {

constexpr unsigned ROWS = 1000000;
constexpr unsigned KEYS = 500;

struct DataFile {
    std::string path;
    size_t bytes = 0;
    DvTable* keyTable = nullptr;

    DataFile()
    {
        char pattern[] = "/tmp/dvreaderbench.XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        path = pattern;
        FILE* fp = fdopen(fd, "w");
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> real(-1000.0, 1000.0);
        const char* words[] = {"alpha", "bravo", "charlie delta", "echo", "foxtrot golf hotel"};
        for (unsigned r = 0; r < ROWS; r++) {
            int n = std::fprintf(fp, "%u\t%d\t%.6f\t%.17g\t%s %u\t%u\t%d\t%.3f\n", r,
                                 int(rng() % 200000) - 100000, real(rng), real(rng),
                                 words[rng() % 5], r % 977, unsigned(rng() % KEYS),
                                 int(rng() % 1000), real(rng));
            bytes += size_t(n);
        }
        std::fclose(fp);

        DvUniqueStringType* type = new DvUniqueStringType;
        DvDataColumnStorage* s = new DvDataColumnStorage(type, KEYS);
        for (unsigned k = 0; k < KEYS; k++)
            type->setFromString(s->datap(k), ("key" + std::to_string(k)).c_str(), 0);
        keyTable = DvTable::create(DvName(), 1);
        keyTable->ref();
        keyTable->addColumn(new DvColumn(DvName("key"), s));
    }
    ~DataFile() { unlink(path.c_str()); }
};

DataFile& dataFile()
{
    static DataFile file;
    return file;
}

void BM_TableReader(benchmark::State& state)
{
    DataFile& file = dataFile();
    for (auto _ : state) {
        DvFileTableReader* reader = new DvFileTableReader(8);
        reader->ref();
        reader->addColumn("row", new DvIntType);
        reader->addColumn("count", new DvIntType);
        reader->addColumn("x", new DvDoubleType);
        reader->addColumn("y", new DvDoubleType);
        reader->addColumn("label", new DvStringType);
        reader->addColumn("key", new DvKeyIndexType(file.keyTable, "key"));
        reader->addColumn("size", new DvIntType);
        reader->addColumn("weight", new DvDoubleType);
        reader->setFile(file.path.c_str());
        DvTable* table = reader->read("bench");
        table->ref();
        reader->unref();
        if (table->nRows() != ROWS) state.SkipWithError("wrong row count");
        table->unref();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.bytes));
}
BENCHMARK(BM_TableReader)->Unit(benchmark::kMillisecond);

void BM_BaselineStrtolStrtod(benchmark::State& state)
{
    DataFile& file = dataFile();
    for (auto _ : state) {
        std::vector<int> row, count, key, size;
        std::vector<double> x, y, weight;
        std::vector<char*> label;
        FILE* fp = std::fopen(file.path.c_str(), "r");
        char line[4097];
        while (std::fgets(line, sizeof line, fp)) {
            char* p = line;
            char* end;
            row.push_back(int(std::strtol(p, &end, 10)));
            count.push_back(int(std::strtol(end + 1, &end, 10)));
            x.push_back(std::strtod(end + 1, &end));
            y.push_back(std::strtod(end + 1, &end));
            p = end + 1;
            end = std::strchr(p, '\t');
            label.push_back(strndup(p, size_t(end - p)));
            key.push_back(int(std::strtol(end + 1, &end, 10)));
            size.push_back(int(std::strtol(end + 1, &end, 10)));
            weight.push_back(std::strtod(end + 1, &end));
        }
        std::fclose(fp);
        if (row.size() != ROWS) state.SkipWithError("wrong row count");
        for (char* s : label) std::free(s);
        benchmark::DoNotOptimize(weight.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dataFile().bytes));
}
BENCHMARK(BM_BaselineStrtolStrtod)->Unit(benchmark::kMillisecond);

}  // namespace
