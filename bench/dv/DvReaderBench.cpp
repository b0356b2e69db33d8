// Reading a generated delimited file of one million rows and eight columns
// (row number, integer, two doubles, a string, a key of 500 values, an
// integer, a double) with the table reader, timed in the same iterations
// as a bare loop that splits the same lines and converts each field with
// strtol/strtod and a string copy into plain vectors (target: at most 0.8x
// its time, at least 150 MB/s on a quiet machine), and as the dataframe
// library's CSV reader run by dataframe_read.py when that library is
// installed (target: "speed_over_dataframe" at least 1.5). The table's
// peak memory is measured in a fresh process against the file's size
// (target: at most 1.2).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/dv/DvBenchPair.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"

extern char** environ;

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
        keyTable = makeKeyTable();
    }
    ~DataFile() { unlink(path.c_str()); }

    // The 500 key texts (referenced).
    static DvTable* makeKeyTable()
    {
        DvUniqueStringType* type = new DvUniqueStringType;
        DvDataColumnStorage* s = new DvDataColumnStorage(type, KEYS);
        for (unsigned k = 0; k < KEYS; k++)
            type->setFromString(s->datap(k), ("key" + std::to_string(k)).c_str(), 0);
        DvTable* table = DvTable::create(DvName(), 1);
        table->ref();
        table->addColumn(new DvColumn(DvName("key"), s));
        return table;
    }
};

DataFile& dataFile()
{
    static DataFile file;
    return file;
}

// Reads the file as a user does: columns declared, the whole file at once.
DvTable* readTable(const std::string& path, DvTable* keyTable)
{
    DvFileTableReader* reader = new DvFileTableReader(8);
    reader->ref();
    reader->addColumn("row", new DvIntType);
    reader->addColumn("count", new DvIntType);
    reader->addColumn("x", new DvDoubleType);
    reader->addColumn("y", new DvDoubleType);
    reader->addColumn("label", new DvStringType);
    reader->addColumn("key", new DvKeyIndexType(keyTable, "key"));
    reader->addColumn("size", new DvIntType);
    reader->addColumn("weight", new DvDoubleType);
    reader->setFile(path.c_str());
    DvTable* table = reader->read("bench");
    table->ref();
    reader->unref();
    return table;
}

void readAndDrop(benchmark::State& state, const DataFile& file)
{
    DvTable* table = readTable(file.path, file.keyTable);
    if (table->nRows() != ROWS) state.SkipWithError("wrong row count");
    table->unref();
}

// The same fields converted by the C library into plain vectors.
void strtolStrtod(benchmark::State& state, const DataFile& file)
{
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

void BM_ReaderVsStrtod(benchmark::State& state)
{
    DataFile& file = dataFile();
    DvBenchPair pair(state);
    for (auto _ : state) {
        pair.library([&] { readAndDrop(state, file); });
        pair.baseline("strtod", [&] { strtolStrtod(state, file); });
    }
    pair.report(double(file.bytes));
}
DV_BENCH_PAIR(BM_ReaderVsStrtod, 2);

// Runs the dataframe script: its output, empty when it failed; status 3
// means the library is not installed.
std::string runScript(const std::vector<std::string>& args, int& status)
{
    std::vector<char*> argv;
    // Debian's interpreter, where the Debian package installs the library.
    std::string python = "/usr/bin/python3";
    argv.push_back(python.data());
    std::string script = DV_BENCH_SOURCE_DIR "/dataframe_read.py";
    argv.push_back(script.data());
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid;
    int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while (err == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(out[0]);
    status = -1;
    if (err == 0 && waitpid(pid, &status, 0) == pid)
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status == 0 ? text : "";
}

void BM_ReaderVsDataframe(benchmark::State& state)
{
    DataFile& file = dataFile();
    int status;
    runScript({}, status);
    if (status != 0) {
        state.SkipWithError(status == 3 ? "python3-pandas is not installed" : "python3 did not run");
        for (auto _ : state) {
        }
        return;
    }
    DvBenchPair pair(state);
    double dataframe = 0;
    for (auto _ : state) {
        pair.library([&] { readAndDrop(state, file); });
        std::string seconds = runScript({file.path, std::to_string(ROWS)}, status);
        if (seconds.empty()) state.SkipWithError("the dataframe reader failed");
        else dataframe += std::atof(seconds.c_str());
    }
    // The script times its own read, without starting the interpreter.
    state.counters["speed_over_dataframe"] = dataframe / pair.librarySeconds();
    state.counters["dataframe_MBps"] = double(file.bytes) * double(state.iterations()) / 1e6 / dataframe;
    pair.report(double(file.bytes));
}
DV_BENCH_PAIR(BM_ReaderVsDataframe, 2);

// Resident bytes of this process now, and at most since the last reset.
double residentBytes(const char* field)
{
    double kib = 0;
    FILE* fp = std::fopen("/proc/self/status", "r");
    char line[256];
    size_t n = std::strlen(field);
    while (fp != nullptr && std::fgets(line, sizeof line, fp))
        if (std::strncmp(line, field, n) == 0) kib = std::atof(line + n);
    if (fp) std::fclose(fp);
    return kib * 1024;
}

// Started as "--table-memory <file>": reads the file in this fresh process
// and prints the growth of its peak resident memory in bytes.
int tableMemoryProbe(const char* path)
{
    DvTable* keyTable = DataFile::makeKeyTable();
    double before = residentBytes("VmRSS:");
    DvTable* table = readTable(path, keyTable);
    double peak = residentBytes("VmHWM:") - before;
    std::printf("%.0f\n", peak);
    return table->nRows() == ROWS ? 0 : 1;
}

// The peak growth of a fresh process's resident memory while it reads the
// file and holds the table, over the file's size.
void BM_TablePeakMemory(benchmark::State& state)
{
    DataFile& file = dataFile();
    double ratio = 0;
    for (auto _ : state) {
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        self[n > 0 ? n : 0] = '\0';
        std::string command = std::string(self) + " --table-memory " + file.path;
        FILE* probe = popen(command.c_str(), "r");
        double peak = 0;
        if (probe == nullptr || std::fscanf(probe, "%lf", &peak) != 1) state.SkipWithError("the probe failed");
        if (probe != nullptr && pclose(probe) != 0) state.SkipWithError("the probe failed");
        ratio = peak / double(file.bytes);
    }
    state.counters["peak_over_file"] = ratio;
}
BENCHMARK(BM_TablePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--table-memory") == 0) return tableMemoryProbe(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
