// Sorting and grouping 10 million rows of (key index of 500 values, double)
// with the table operators, against std::sort of a row array with an
// inline comparator under the same null rules, one grouping pass over an
// already sorted index, and an unordered_map group-by.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

#include "lib/dv/aggs/DvMinAgg.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/ops/DvSortOp.h"
#include "lib/dv/ops/DvSortedUniqueOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace {

constexpr unsigned N_ROWS = 10000000;
constexpr int N_KEYS = 500;

struct Data {
    DvTable* table;
    const int32_t* keys;
    const double* values;
};

const Data& data()
{
    static Data d = [] {
        DvUniqueStringType* st = new DvUniqueStringType;
        DvArrayColumnStorage* ks = new DvArrayColumnStorage(st, N_KEYS, nullptr);
        char text[16];
        for (int k = 0; k < N_KEYS; k++) {
            std::snprintf(text, sizeof text, "key%03d", k);
            st->zeroValue(ks->datap(unsigned(k)));
            st->setFromString(ks->datap(unsigned(k)), text, 0);
        }
        DvTable* keyTable = DvTable::create(DvName(), 1);
        keyTable->addColumn(new DvColumn(DvName("key"), ks));
        DvKeyIndexType* kt = new DvKeyIndexType(keyTable, "key");

        std::mt19937 rng(42);
        DvArrayColumnStorage* kc = new DvArrayColumnStorage(kt, N_ROWS, nullptr);
        DvDoubleType* dt = new DvDoubleType;
        DvArrayColumnStorage* vc = new DvArrayColumnStorage(dt, N_ROWS, nullptr);
        int32_t* keys = static_cast<int32_t*>(kc->array());
        double* values = static_cast<double*>(vc->array());
        for (unsigned i = 0; i < N_ROWS; i++) {
            keys[i] = rng() % 1000 == 0 ? INT32_MIN : int32_t(rng() % N_KEYS);
            values[i] = double(rng() % 1000000) / 7.0;
        }
        DvTable* t = DvTable::create(DvName(), 2);
        t->addColumn(new DvColumn(DvName("k"), kc));
        t->addColumn(new DvColumn(DvName("v"), vc));
        t->ref();
        return Data{t, keys, values};
    }();
    return d;
}

// The null key is INT32_MIN, so plain integer order already puts it lowest.
void sortRows(std::vector<unsigned>& rows, const int32_t* keys)
{
    std::iota(rows.begin(), rows.end(), 0u);
    std::sort(rows.begin(), rows.end(), [keys](unsigned a, unsigned b) { return keys[a] < keys[b]; });
}

void BM_StdSortRows(benchmark::State& state)
{
    const Data& d = data();
    std::vector<unsigned> rows(N_ROWS);
    for (auto _ : state) {
        sortRows(rows, d.keys);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_StdSortRows)->Unit(benchmark::kMillisecond);

void BM_SortOp(benchmark::State& state)
{
    const Data& d = data();
    DvSortOp* op = new DvSortOp(0, DV_COMPARE_ORDER, DV_ASCENDING);
    op->ref();
    for (auto _ : state) {
        DvTable* r = op->operate(d.table, nullptr);
        r->ref();
        benchmark::DoNotOptimize(r->column(0)->datap(0));
        r->unref();  // drops the cached list: the next round sorts again
    }
    op->unref();
}
BENCHMARK(BM_SortOp)->Unit(benchmark::kMillisecond);

void BM_StdSortThenOnePass(benchmark::State& state)
{
    const Data& d = data();
    std::vector<unsigned> rows(N_ROWS);
    std::vector<double> mins, maxs;
    for (auto _ : state) {
        sortRows(rows, d.keys);
        mins.clear();
        maxs.clear();
        for (unsigned p = 0; p < N_ROWS;) {
            int32_t key = d.keys[rows[p]];
            double lo = d.values[rows[p]], hi = lo;
            for (p++; p < N_ROWS && d.keys[rows[p]] == key; p++) {
                double v = d.values[rows[p]];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            mins.push_back(lo);
            maxs.push_back(hi);
        }
        benchmark::DoNotOptimize(mins.data());
    }
}
BENCHMARK(BM_StdSortThenOnePass)->Unit(benchmark::kMillisecond);

void BM_GroupByOp(benchmark::State& state)
{
    const Data& d = data();
    DvSortedUniqueOp* op = new DvSortedUniqueOp(0, DV_COMPARE_ORDER, DV_ASCENDING);
    op->ref();
    op->addAggColumn(new DvMinAgg, 1, DvName("min"));
    op->addAggColumn(new DvMaxAgg, 1, DvName("max"));
    for (auto _ : state) {
        DvTable* r = op->operate(d.table, nullptr);
        r->ref();
        benchmark::DoNotOptimize(r->column(1)->datap(0));
        r->unref();
    }
    op->unref();
}
BENCHMARK(BM_GroupByOp)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapGroupBy(benchmark::State& state)
{
    const Data& d = data();
    for (auto _ : state) {
        std::unordered_map<int32_t, std::pair<double, double>> groups;
        for (unsigned i = 0; i < N_ROWS; i++) {
            double v = d.values[i];
            auto it = groups.find(d.keys[i]);
            if (it == groups.end()) groups.emplace(d.keys[i], std::make_pair(v, v));
            else it->second = {std::min(it->second.first, v), std::max(it->second.second, v)};
        }
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_UnorderedMapGroupBy)->Unit(benchmark::kMillisecond);

}  // namespace
