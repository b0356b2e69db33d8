#include "lib/dv/aggs/DvMinAgg.h"

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvFloatingImpl.h"
#include "lib/dv/types/DvFloatingType.h"
#include "lib/dv/types/DvIntType.h"

namespace {

// Null tests and order of the cells with typed loops, as the types' own
// compare functions (nulls give the null) see them.
struct IntCells {
    using T = int32_t;
    static bool isNull(T v) { return v == INT32_MIN; }
    static int order(T x, T y) { return (x > y) - (x < y); }
};

template <typename F>
struct FloatingCells {
    using T = F;
    static bool isNull(T v) { return dvfloating::isNullCell<T>(&v); }
    static int order(T x, T y) { return dvfloating::order(x, y); }
};

// The better of the values of rows into running; returns the values counted.
template <typename C>
unsigned feedRows(const char* cells, const unsigned* rows, unsigned n, int sign, void* running)
{
    using T = typename C::T;
    T best = dvfloating::get<T>(running);
    bool have = !C::isNull(best);
    unsigned counted = 0;
    for (unsigned k = 0; k < n; k++) {
        // Rows in key order visit the cells at random: fetch ahead.
        if (k + 16 < n) __builtin_prefetch(cells + size_t(rows[k + 16]) * sizeof(T));
        T v = dvfloating::get<T>(cells + size_t(rows[k]) * sizeof(T));
        if (C::isNull(v)) continue;
        counted++;
        if (!have || sign * C::order(v, best) > 0) {
            best = v;
            have = true;
        }
    }
    if (have) dvfloating::put<T>(running, best);
    return counted;
}

// Cell i into running cell indices[i], counting into counts.
template <typename C>
void feedByIndex(const char* cells, unsigned n, const unsigned* indices, int sign, char* running,
                 unsigned* counts, unsigned nAggs)
{
    using T = typename C::T;
    for (unsigned i = 0; i < n; i++) {
        T v = dvfloating::get<T>(cells + size_t(i) * sizeof(T));
        if (C::isNull(v)) continue;
        unsigned index = indices[i];
        FATAL_ASSERT(index < nAggs);
        counts[index]++;
        char* best = running + size_t(index) * sizeof(T);
        T b = dvfloating::get<T>(best);
        if (C::isNull(b) || sign * C::order(v, b) > 0) dvfloating::put<T>(best, v);
    }
}

}  // namespace

DV_BASE_SOURCE(DvMinAgg, DvSimpleResultsAgg, "MinAgg")
DV_BASE_SOURCE(DvMaxAgg, DvSimpleResultsAgg, "MaxAgg")

DvMinAgg::~DvMinAgg() {}
DvMaxAgg::~DvMaxAgg() {}

Boolean DvExtremeAgg::transitive() const { return true; }

void DvExtremeAgg::computeResultType()
{
    FATAL_ASSERT(_sourceType);
    DvSimpleResultsAgg::computeResultType();
    _compare = _sourceType->compareFunc(_compareType, DV_NULLS_NULL);
    _cellKind = OTHER_CELLS;
    if (_compare == &DvIntType::compareInts && _sourceType->size() == 4) _cellKind = INT_CELLS;
    if (_compare == &DvFloatingType<float>::compareValues) _cellKind = FLOAT_CELLS;
    if (_compare == &DvFloatingType<double>::compareValues) _cellKind = DOUBLE_CELLS;
    if (_compare == nullptr) {
        _resultType = nullptr;
        _error = DVE_INCOMPATIBLE_TYPE;
    }
}

void DvExtremeAgg::reset(unsigned index)
{
    DvAgg::reset(index);
    void* best = running(index);
    _sourceType->freeData(best);
    _sourceType->setNull(best);
}

void DvExtremeAgg::value(const void* v, unsigned index)
{
    if (_sourceType->isNull(v)) return;
    DvAgg::value(v, index);
    void* best = running(index);
    if (_sourceType->isNull(best) || _sign * _compare(v, best) > 0) _sourceType->replaceValue(v, best);
}

void DvExtremeAgg::values(const void* cells, const unsigned* rows, unsigned n, unsigned index)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(index < _nAggs);
    const char* c = static_cast<const char*>(cells);
    switch (_cellKind) {
    case INT_CELLS: _counts[index] += feedRows<IntCells>(c, rows, n, _sign, running(index)); return;
    case FLOAT_CELLS: _counts[index] += feedRows<FloatingCells<float>>(c, rows, n, _sign, running(index)); return;
    case DOUBLE_CELLS: _counts[index] += feedRows<FloatingCells<double>>(c, rows, n, _sign, running(index)); return;
    case OTHER_CELLS: break;
    }
    size_t size = _sourceType->size();
    for (unsigned k = 0; k < n; k++) DvExtremeAgg::value(c + size_t(rows[k]) * size, index);
}

void DvExtremeAgg::valuesByIndex(const void* cells, unsigned n, const unsigned* indices)
{
    FATAL_ASSERT(!getError());
    const char* c = static_cast<const char*>(cells);
    char* run = static_cast<char*>(running(0));
    switch (_cellKind) {
    case INT_CELLS: feedByIndex<IntCells>(c, n, indices, _sign, run, _counts, _nAggs); return;
    case FLOAT_CELLS: feedByIndex<FloatingCells<float>>(c, n, indices, _sign, run, _counts, _nAggs); return;
    case DOUBLE_CELLS: feedByIndex<FloatingCells<double>>(c, n, indices, _sign, run, _counts, _nAggs); return;
    case OTHER_CELLS: break;
    }
    size_t size = _sourceType->size();
    for (unsigned i = 0; i < n; i++) DvExtremeAgg::value(c + size_t(i) * size, indices[i]);
}

void DvExtremeAgg::result(void* destination, unsigned index)
{
    FATAL_ASSERT(!getError());
    _sourceType->copyValue(running(index), destination);
}
