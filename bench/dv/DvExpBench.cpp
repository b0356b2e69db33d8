// Evaluating "(a + b) * 2 > c and name != "x"" row by row through an
// expression tree, against the same computation written as a plain loop
// with the same null rules. The tree walk per row is the design: the target
// is to stay within 20x of the plain loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// Counts the rows for which the expression is true in two ways and times both, once with int32_t
// numbers and once with double. Data<T> generates the values a single time per type and keeps them
// twice, as plain vectors and as table columns. buildTree() binds an expression to the table,
// treeTrues() evaluates it for each row, and plainTrues() does the same arithmetic on the vectors.
// The two must give the same count, which BM_ExpTree checks.
constexpr unsigned ROWS = 10000000;
const char* const NAMES[] = {"x", "Regina", "?", "Saskatoon", "Moose Jaw"};

// Every 97th number is null; names cycle through the texts above (one null).
template <typename T>
T cellValue(unsigned row, unsigned salt)
{
    // The salt moves the nulls of each column to different rows: salt 1 hits row 83 first (83 * 7
    // + 1 = 6 * 97), salt 2 row 69 and salt 3 row 55.
    if ((row * 7 + salt) % 97 == 0) {
        if constexpr (sizeof(T) == 4) return INT32_MIN;
        else return DvDoubleType::nullValue();
    }
    // Unsigned arithmetic wraps, which scatters the values over 0..999. They are whole numbers for
    // double too: row 0 with salt 1 gives 40503 % 1000 = 503.
    return T((row * 2654435761u + salt * 40503u) % 1000);
}

template <typename T>
struct Data {
    std::vector<T> a, b, c;
    std::vector<const char*> name;
    DvTable* table = nullptr;

    Data()
    {
        // In the "C" locale strcoll, used by the plain loop, compares like strcmp.
        std::setlocale(LC_ALL, "C");
        a.resize(ROWS);
        b.resize(ROWS);
        c.resize(ROWS);
        name.resize(ROWS);
        for (unsigned r = 0; r < ROWS; r++) {
            a[r] = cellValue<T>(r, 1);
            b[r] = cellValue<T>(r, 2);
            c[r] = cellValue<T>(r, 3);
            name[r] = NAMES[r % 5];
        }
        table = DvTable::create(DvName(), 4);
        table->ref();
        addColumn("a", a.data());
        addColumn("b", b.data());
        addColumn("c", c.data());
        // The texts are shared with the static names and never freed.
        DvArrayColumnStorage* s = new DvArrayColumnStorage(new DvStringType, ROWS, nullptr);
        std::memcpy(s->array(), name.data(), ROWS * sizeof(char*));
        table->addColumn(new DvColumn(DvName("name"), s));
    }

    void addColumn(const char* n, const T* values)
    {
        // The column type follows from the size of T alone, so T has to be int32_t or double.
        DvDataType* type = sizeof(T) == 4 ? static_cast<DvDataType*>(new DvIntType)
                                          : static_cast<DvDataType*>(new DvDoubleType);
        DvArrayColumnStorage* s = new DvArrayColumnStorage(type, ROWS, nullptr);
        std::memcpy(s->array(), values, ROWS * sizeof(T));
        table->addColumn(new DvColumn(DvName(n), s));
    }

    static Data& get()
    {
        static Data d;
        return d;
    }
};

// The returned root carries one reference, which the caller drops.
DvExp* buildTree(DvTable* t)
{
    DvExp* col[3];
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; i++) col[i] = new DvColumnNameExp(DvName(names[i]), t);
    DvExp* sum = new DvAddExp(col[0], col[1]);
    DvExp* twice = new DvMultiplyExp(sum, new DvConstantExp(2));
    DvExp* greater = new DvGtExp(twice, col[2], DV_NULLS_NULL);
    DvExp* notX = new DvNeExp(new DvColumnNameExp(DvName("name"), t), new DvConstantExp("x"), DV_NULLS_NULL);
    DvExp* root = new DvAndExp(greater, notX);
    root->ref();
    return root;
}

// Counts the true rows of the tree, walking rows as the operators do.
unsigned long treeTrues(DvExp* root, DvTable* t)
{
    DvEvalState state;
    state._table = t;
    unsigned long trues = 0;
    for (unsigned r = 0; r < ROWS; r++) {
        state._rowIndex = r;
        int32_t v;
        // The result is read as a 4-byte integer, and only 1 counts as true; 0 and null add
        // nothing.
        std::memcpy(&v, root->evaluate(&state), 4);
        trues += v == 1;
    }
    return trues;
}

// The tri-state of the plain loop: 1, 0 or -1 for null.
inline int isNullValue(int32_t v) { return v == INT32_MIN; }
inline int isNullValue(double v)
{
    // The null double is itself a NaN, so == cannot find it and isnan would also match other NaNs;
    // only the exact bit pattern tells.
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return bits == ~uint64_t(0);
}

// Goes through unsigned because signed overflow is undefined in C++.
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline double add(double a, double b) { return a + b; }
inline int32_t twice(int32_t a) { return int32_t(uint32_t(a) * 2u); }
inline double twice(double a) { return a * 2; }

template <typename T>
unsigned long plainTrues(const Data<T>& d)
{
    unsigned long trues = 0;
    for (unsigned r = 0; r < ROWS; r++) {
        T a = d.a[r], b = d.b[r], c = d.c[r];
        int gt;
        if (isNullValue(a) || isNullValue(b) || isNullValue(c)) {
            gt = -1;
        } else {
            T s = add(a, b);
            T p = twice(s);
            // Checked again because wrapping can land on the null: 2^30 doubled becomes INT32_MIN.
            // With cells below 1000 the product is at most 3996.
            gt = isNullValue(p) ? -1 : p > c;
        }
        const char* n = d.name[r];
        int ne = std::strcmp(n, "?") == 0 ? -1 : std::strcoll(n, "x") != 0;
        // False outweighs null: gt 0 with ne -1 gives 0, while gt 1 with ne -1 gives -1.
        int result = (gt == 0 || ne == 0) ? 0 : (gt == -1 || ne == -1) ? -1 : 1;
        trues += result == 1;
    }
    return trues;
}

template <typename T>
void BM_ExpTree(benchmark::State& state)
{
    Data<T>& d = Data<T>::get();
    DvExp* root = buildTree(d.table);
    unsigned long trues = 0;
    for (auto _ : state) benchmark::DoNotOptimize(trues = treeTrues(root, d.table));
    // Runs after the timed loop, so this extra pass is not measured. It compares the counts, not
    // single rows.
    if (trues != plainTrues(d)) state.SkipWithError("the tree and the plain loop disagree");
    // The inverted rate is seconds per row, printed with a unit prefix: one second per pass over
    // 10 million rows shows as 100n.
    state.counters["ns_per_row"] = benchmark::Counter(
        double(state.iterations()) * ROWS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    root->unref();
}

template <typename T>
void BM_PlainLoop(benchmark::State& state)
{
    Data<T>& d = Data<T>::get();
    for (auto _ : state) benchmark::DoNotOptimize(plainTrues(d));
    state.counters["ns_per_row"] = benchmark::Counter(
        double(state.iterations()) * ROWS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

// Both in one run: the ratio of tree time to plain time.
template <typename T>
void BM_TreeOverPlain(benchmark::State& state)
{
    Data<T>& d = Data<T>::get();
    DvExp* root = buildTree(d.table);
    double tree = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(treeTrues(root, d.table));
        // One reading ends the tree's time and starts the plain loop's. The ratio is then taken
        // from the summed times, not averaged over iterations.
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainTrues(d));
        auto t2 = std::chrono::steady_clock::now();
        tree += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = tree / plain;
    root->unref();
}

}  // namespace

BENCHMARK_TEMPLATE(BM_ExpTree, int32_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PlainLoop, int32_t)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TreeOverPlain, int32_t)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_ExpTree, double)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PlainLoop, double)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TreeOverPlain, double)->Unit(benchmark::kMillisecond)->Iterations(3);
