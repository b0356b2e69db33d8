// Parsing and printing a million cells of each type, each against the C
// library call it stands in for.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// Runs the same million inputs through a cell type's method and through a C library routine, in
// pairs of benchmarks whose times can be compared directly. An iteration is one pass over the N
// cells, which makes the reported milliseconds the cost of a million. The input texts come from
// two seeded generators, each filling a static vector once; the parse benchmarks read them in the
// timed loop, while the print benchmarks first turn them into cells outside it.
constexpr int N = 1000000;

// Filled on the first call and shared afterwards; the fixed seed gives the same texts in each run.
const std::vector<std::string>& intTexts()
{
    static std::vector<std::string> texts = [] {
        std::mt19937 rng(1);
        std::vector<std::string> t;
        // The cast takes 32 random bits as a signed number, so about half the texts carry a minus
        // sign: 4294967295 becomes "-1".
        for (int i = 0; i < N; i++) t.push_back(std::to_string(int32_t(rng())));
        return t;
    }();
    return texts;
}

const std::vector<std::string>& doubleTexts()
{
    static std::vector<std::string> texts = [] {
        std::mt19937 rng(2);
        std::uniform_real_distribution<double> dist(-1e6, 1e6);
        std::vector<std::string> t;
        char buf[64];
        for (int i = 0; i < N; i++) {
            // Up to 15 significant digits survive the trip to double and back, so the print
            // benchmarks can reproduce these texts from the parsed cells.
            std::snprintf(buf, sizeof buf, "%.15g", dist(rng));
            t.push_back(buf);
        }
        return t;
    }();
    return texts;
}

// The texts are built before any benchmark runs, outside every timing.
const bool textsBuilt = (intTexts(), doubleTexts(), true);

void BM_ParseInt_Dv(benchmark::State& state)
{
    DvIntType t;
    std::vector<int> cells(N);
    // The text is fetched through the function for each cell, here and in the strtol loop, so both
    // times carry that same cost.
    for (auto _ : state)
        for (int i = 0; i < N; i++) t.setFromString(&cells[size_t(i)], intTexts()[size_t(i)].c_str(), 0);
    benchmark::DoNotOptimize(cells.data());
}
BENCHMARK(BM_ParseInt_Dv)->Unit(benchmark::kMillisecond);

void BM_ParseInt_Strtol(benchmark::State& state)
{
    std::vector<int> cells(N);
    for (auto _ : state)
        for (int i = 0; i < N; i++) cells[size_t(i)] = int(std::strtol(intTexts()[size_t(i)].c_str(), nullptr, 10));
    benchmark::DoNotOptimize(cells.data());
}
BENCHMARK(BM_ParseInt_Strtol)->Unit(benchmark::kMillisecond);

void BM_ParseDouble_Dv(benchmark::State& state)
{
    DvDoubleType t;
    std::vector<double> cells(N);
    for (auto _ : state)
        for (int i = 0; i < N; i++) t.setFromString(&cells[size_t(i)], doubleTexts()[size_t(i)].c_str(), 0);
    benchmark::DoNotOptimize(cells.data());
}
BENCHMARK(BM_ParseDouble_Dv)->Unit(benchmark::kMillisecond);

void BM_ParseDouble_Strtod(benchmark::State& state)
{
    std::vector<double> cells(N);
    for (auto _ : state)
        for (int i = 0; i < N; i++) cells[size_t(i)] = std::strtod(doubleTexts()[size_t(i)].c_str(), nullptr);
    benchmark::DoNotOptimize(cells.data());
}
BENCHMARK(BM_ParseDouble_Strtod)->Unit(benchmark::kMillisecond);

void BM_ParseString_Dv(benchmark::State& state)
{
    DvStringType t;
    std::vector<const char*> cells(N);
    for (auto _ : state) {
        for (int i = 0; i < N; i++) t.setFromString(&cells[size_t(i)], doubleTexts()[size_t(i)].c_str(), 1);
        // Released inside the timing, as the strdup side does with free(), and before the next
        // pass overwrites the pointers.
        for (auto& c : cells) t.freeData(&c);
    }
}
BENCHMARK(BM_ParseString_Dv)->Unit(benchmark::kMillisecond);

void BM_ParseString_Strdup(benchmark::State& state)
{
    std::vector<char*> cells(N);
    for (auto _ : state) {
        for (int i = 0; i < N; i++) cells[size_t(i)] = strdup(doubleTexts()[size_t(i)].c_str());
        for (auto& c : cells) std::free(c);
    }
}
BENCHMARK(BM_ParseString_Strdup)->Unit(benchmark::kMillisecond);

void BM_PrintInt_Dv(benchmark::State& state)
{
    DvIntType t;
    std::vector<int> cells(N);
    // Parsed by the C library before the timing starts, so the cells do not depend on the type's
    // own parser.
    for (int i = 0; i < N; i++) cells[size_t(i)] = std::atoi(intTexts()[size_t(i)].c_str());
    size_t total = 0;
    // Adding up the lengths keeps the printed text in use. The strlen is part of this side's time;
    // snprintf returns the length by itself.
    for (auto _ : state)
        for (int i = 0; i < N; i++) total += std::strlen(t.stringValue(&cells[size_t(i)], DV_STRING_PRECISE, nullptr));
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PrintInt_Dv)->Unit(benchmark::kMillisecond);

void BM_PrintInt_Snprintf(benchmark::State& state)
{
    std::vector<int> cells(N);
    for (int i = 0; i < N; i++) cells[size_t(i)] = std::atoi(intTexts()[size_t(i)].c_str());
    size_t total = 0;
    char buf[32];
    for (auto _ : state)
        for (int i = 0; i < N; i++) total += size_t(std::snprintf(buf, sizeof buf, "%d", cells[size_t(i)]));
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PrintInt_Snprintf)->Unit(benchmark::kMillisecond);

void BM_PrintDouble_Dv(benchmark::State& state)
{
    DvDoubleType t;
    std::vector<double> cells(N);
    for (int i = 0; i < N; i++) cells[size_t(i)] = std::strtod(doubleTexts()[size_t(i)].c_str(), nullptr);
    size_t total = 0;
    for (auto _ : state)
        for (int i = 0; i < N; i++) total += std::strlen(t.stringValue(&cells[size_t(i)], DV_STRING_PRECISE, nullptr));
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PrintDouble_Dv)->Unit(benchmark::kMillisecond);

void BM_PrintDouble_Snprintf(benchmark::State& state)
{
    std::vector<double> cells(N);
    for (int i = 0; i < N; i++) cells[size_t(i)] = std::strtod(doubleTexts()[size_t(i)].c_str(), nullptr);
    size_t total = 0;
    // Ample room: 15 digits with sign, point and exponent take fewer than 30 characters.
    char buf[64];
    for (auto _ : state)
        for (int i = 0; i < N; i++) total += size_t(std::snprintf(buf, sizeof buf, "%.*g", 15, cells[size_t(i)]));
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PrintDouble_Snprintf)->Unit(benchmark::kMillisecond);

void BM_PrintString_Dv(benchmark::State& state)
{
    DvStringType t;
    std::vector<const char*> cells(N);
    // Filled before the timing and freed after it, so that only printing is measured.
    for (int i = 0; i < N; i++) t.setFromString(&cells[size_t(i)], doubleTexts()[size_t(i)].c_str(), 0);
    size_t total = 0;
    for (auto _ : state)
        for (int i = 0; i < N; i++) total += std::strlen(t.stringValue(&cells[size_t(i)], DV_STRING_PRECISE, nullptr));
    benchmark::DoNotOptimize(total);
    for (auto& c : cells) t.freeData(&c);
}
BENCHMARK(BM_PrintString_Dv)->Unit(benchmark::kMillisecond);

void BM_PrintString_Snprintf(benchmark::State& state)
{
    std::vector<const char*> cells(N);
    // Borrows the characters of the static texts, which outlive the benchmark, so unlike the other
    // string cells these are not freed.
    for (int i = 0; i < N; i++) cells[size_t(i)] = doubleTexts()[size_t(i)].c_str();
    size_t total = 0;
    char buf[64];
    for (auto _ : state)
        for (int i = 0; i < N; i++) total += size_t(std::snprintf(buf, sizeof buf, "%s", cells[size_t(i)]));
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PrintString_Snprintf)->Unit(benchmark::kMillisecond);

}  // namespace
