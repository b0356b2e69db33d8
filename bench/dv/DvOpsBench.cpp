// Sorting and grouping 10 million rows of (key index of 500 values, double)
// with the table operators, timed in the same iterations as std::sort of a
// row array with an inline comparator under the same null rules, std::sort
// plus one grouping pass, and an unordered_map group-by.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

#include "bench/dv/DvBenchPair.h"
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
            // One value in a thousand is null.
            values[i] = rng() % 1000 == 0 ? DvDoubleType::nullValue() : double(rng() % 1000000) / 7.0;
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

// Double order with the table's rules: the null (all bits set) lowest,
// NaN after every number.
inline bool isNullBits(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return bits == ~uint64_t(0);
}

void sortRowsByValue(std::vector<unsigned>& rows, const double* values)
{
    std::iota(rows.begin(), rows.end(), 0u);
    std::sort(rows.begin(), rows.end(), [values](unsigned a, unsigned b) {
        double x = values[a], y = values[b];
        bool nx = isNullBits(x), ny = isNullBits(y);
        if (nx || ny) return nx && !ny;
        bool qx = std::isnan(x), qy = std::isnan(y);
        if (qx || qy) return !qx;
        return x < y;
    });
}

// One sort through the operator: the result's first cell is fetched so that
// the view is used, and dropping the result drops the cached row list.
void sortOp(DvTable* table, unsigned column)
{
    DvSortOp* op = new DvSortOp(column, DV_COMPARE_ORDER, DV_ASCENDING);
    op->ref();
    DvTable* r = op->operate(table, nullptr);
    r->ref();
    benchmark::DoNotOptimize(r->column(0)->datap(0));
    r->unref();
    op->unref();
}

// Target: at most 0.7x std::sort.
void BM_SortIntKeys(benchmark::State& state)
{
    const Data& d = data();
    std::vector<unsigned> rows(N_ROWS);
    DvBenchPair pair(state);
    for (auto _ : state) {
        pair.library([&] { sortOp(d.table, 0); });
        pair.baseline("std_sort", [&] {
            sortRows(rows, d.keys);
            benchmark::DoNotOptimize(rows.data());
        });
    }
    pair.report();
}
DV_BENCH_PAIR(BM_SortIntKeys, 1);

// Target: at most 1.2x std::sort.
void BM_SortDoubleKeys(benchmark::State& state)
{
    const Data& d = data();
    std::vector<unsigned> rows(N_ROWS);
    DvBenchPair pair(state);
    for (auto _ : state) {
        pair.library([&] { sortOp(d.table, 1); });
        pair.baseline("std_sort", [&] {
            sortRowsByValue(rows, d.values);
            benchmark::DoNotOptimize(rows.data());
        });
    }
    pair.report();
}
DV_BENCH_PAIR(BM_SortDoubleKeys, 1);

// Minimum and maximum per key after sorting the rows by key.
void sortThenOnePass(const Data& d, std::vector<unsigned>& rows, std::vector<double>& mins,
                     std::vector<double>& maxs)
{
    sortRows(rows, d.keys);
    mins.clear();
    maxs.clear();
    // Null values are skipped, as the aggregates skip them.
    const double none = DvDoubleType::nullValue();
    for (unsigned p = 0; p < N_ROWS;) {
        int32_t key = d.keys[rows[p]];
        double lo = none, hi = none;
        bool any = false;
        for (; p < N_ROWS && d.keys[rows[p]] == key; p++) {
            double v = d.values[rows[p]];
            if (isNullBits(v)) continue;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
        mins.push_back(lo);
        maxs.push_back(hi);
    }
    benchmark::DoNotOptimize(mins.data());
}

void unorderedMapGroupBy(const Data& d)
{
    std::unordered_map<int32_t, std::pair<double, double>> groups;
    for (unsigned i = 0; i < N_ROWS; i++) {
        double v = d.values[i];
        if (isNullBits(v)) continue;
        auto it = groups.find(d.keys[i]);
        if (it == groups.end()) groups.emplace(d.keys[i], std::make_pair(v, v));
        else it->second = {std::min(it->second.first, v), std::max(it->second.second, v)};
    }
    benchmark::DoNotOptimize(groups.size());
}

// Targets: "sort_pass_ratio" at most 1.3, "unordered_map_ratio" at most 1.0.
void BM_GroupByMinMax(benchmark::State& state)
{
    const Data& d = data();
    DvSortedUniqueOp* op = new DvSortedUniqueOp(0, DV_COMPARE_ORDER, DV_ASCENDING);
    op->ref();
    op->addAggColumn(new DvMinAgg, 1, DvName("min"));
    op->addAggColumn(new DvMaxAgg, 1, DvName("max"));
    std::vector<unsigned> rows(N_ROWS);
    std::vector<double> mins, maxs;
    DvBenchPair pair(state);
    for (auto _ : state) {
        pair.library([&] {
            DvTable* r = op->operate(d.table, nullptr);
            r->ref();
            benchmark::DoNotOptimize(r->column(1)->datap(0));
            r->unref();
        });
        pair.baseline("unordered_map", [&] { unorderedMapGroupBy(d); });
        pair.baseline("sort_pass", [&] { sortThenOnePass(d, rows, mins, maxs); });
    }
    pair.report();
    op->unref();
}
// Nine rounds: the ratio to the one-pass map moves with the machine's load.
DV_BENCH_ROUNDS(BM_GroupByMinMax, 1, 9);

}  // namespace
