// Keyed search over ten million int32 keys, against std::lower_bound on a
// plain vector of the same keys, and column append against a vector.
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"

namespace {

constexpr unsigned ROWS = 10000000;
constexpr int LOOKUPS = 100000;

// The same keys held twice, in a one-column table and in a plain vector, so that both searches
// answer the same probes.
struct Fixture {
    DvTable* table;
    std::vector<int> keys;
    std::vector<int> probes;

    Fixture()
    {
        table = DvTable::create(DvName(), 1);
        table->ref();
        DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, ROWS);
        for (unsigned i = 0; i < ROWS; i++) {
            // Key i is 3 * i: ascending and distinct, as lower_bound needs, and the largest,
            // 29,999,997, still fits an int.
            int v = int(i) * 3;
            keys.push_back(v);
            std::memcpy(s->datap(i), &v, 4);
        }
        table->addColumn(new DvColumn(DvName("key"), s));
        table->makeEfficient();
        std::mt19937 rng(4);
        // Each probe is a multiple of 3 below 3 * ROWS, so it is present: a draw of 5 gives 15,
        // the key of row 5.
        for (int i = 0; i < LOOKUPS; i++) probes.push_back(int(rng() % ROWS) * 3);
    }
};

// Built on the first call, which the benchmarks make before their timed loops, then shared by
// them.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Search_Binary_Dv(benchmark::State& state)
{
    Fixture& f = fixture();
    unsigned col = 0;
    size_t found = 0;
    for (auto _ : state) {
        for (int v : f.probes) {
            // One pointer per searched column, here just the address of the probe.
            const void* values[] = {&v};
            found += f.table->search(&col, values, 1, true, DV_COMPARE_ORDER, DV_ASCENDING);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * LOOKUPS);
}
BENCHMARK(BM_Search_Binary_Dv);

void BM_Search_Binary_LowerBound(benchmark::State& state)
{
    Fixture& f = fixture();
    size_t found = 0;
    for (auto _ : state) {
        // The position is summed, so the search has a used result; probe 15 adds 5.
        for (int v : f.probes) found += size_t(std::lower_bound(f.keys.begin(), f.keys.end(), v) - f.keys.begin());
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * LOOKUPS);
}
BENCHMARK(BM_Search_Binary_LowerBound);

void BM_Search_LinearResume_Dv(benchmark::State& state)
{
    // Looking up the next row's key: the scan resumes at the last hit.
    Fixture& f = fixture();
    unsigned col = 0;
    size_t found = 0;
    for (auto _ : state) {
        // Probes rows 0, 100, 200 and so on, which makes ROWS / 100 lookups per iteration, the
        // count reported below. Each new iteration jumps back from row 9,999,900 to row 0.
        for (unsigned row = 0; row < ROWS; row += 100) {
            int v = f.keys[row];
            const void* values[] = {&v};
            found += f.table->search(&col, values, 1, false, DV_COMPARE_EQUAL, DV_ASCENDING);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * (ROWS / 100));
}
BENCHMARK(BM_Search_LinearResume_Dv);

void BM_Append_Dv(benchmark::State& state)
{
    for (auto _ : state) {
        // Starts with zero rows, so the cost of growing is part of the time.
        DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
        s->ref();
        for (unsigned i = 0; i < ROWS; i++) {
            int v = int(i);
            std::memcpy(s->datap(i), &v, 4);
        }
        // Inside the loop, so that letting go of the storage is timed, as the vector's destruction
        // is below.
        s->unref();
    }
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_Append_Dv)->Unit(benchmark::kMillisecond);

void BM_Append_Vector(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<int> v;
        // No reserve, so the vector also pays for its reallocations.
        for (unsigned i = 0; i < ROWS; i++) v.push_back(int(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_Append_Vector)->Unit(benchmark::kMillisecond);

}  // namespace
