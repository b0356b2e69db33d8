#include "lib/dv/aggs/DvMinAgg.h"

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvFloatingImpl.h"
#include "lib/dv/types/DvFloatingType.h"
#include "lib/dv/types/DvIntType.h"

#include <cmath>

namespace {

// Null tests and order of the cells with typed loops, as the types' own
// compare functions (nulls give the null) see them.
struct IntCells {
    using T = int32_t;
    static bool isNull(T v) { return v == INT32_MIN; }
    static int order(T x, T y) { return (x > y) - (x < y); }
    static bool unordered(T, T) { return false; }
    //! The running b needs keep's full test: it is still the null.
    static bool special(T, T b) { return isNull(b); }
};

template <typename F>
struct FloatingCells {
    using T = F;
    static bool isNull(T v) { return dvfloating::isNullCell<T>(&v); }
    static int order(T x, T y) { return dvfloating::order(x, y); }
    static bool unordered(T x, T y) { return std::isunordered(x, y); }
    //! keep's full test is needed: a NaN takes part (the null is one).
    static bool special(T v, T b) { return std::isunordered(v, b); }
};

// True when v replaces the running b of an aggregate keeping sign * order
// > 0: the plain comparison unless a NaN takes part (rare), which orders
// after every number.
template <typename C, int SIGN>
inline bool better(typename C::T v, typename C::T b)
{
    if (__builtin_expect(C::unordered(v, b), 0)) return SIGN * C::order(v, b) > 0;
    return SIGN < 0 ? v < b : v > b;
}

// v into the running cell at best (null when nothing was kept yet).
template <typename C, int SIGN>
inline void keep(typename C::T v, char* best)
{
    using T = typename C::T;
    T b = dvfloating::get<T>(best);
    if (C::isNull(b) || better<C, SIGN>(v, b)) dvfloating::put<T>(best, v);
}

// The better of v and b by plain comparison, b when they are equal (the
// first kept stays): for values that are not special.
template <int SIGN, typename T>
inline T pick(T v, T b)
{
    return SIGN < 0 ? (v < b ? v : b) : (v > b ? v : b);
}

// The better of the values of rows into running; returns the values counted.
template <typename C, int SIGN>
unsigned feedRows(const char* cells, const unsigned* rows, unsigned n, void* running)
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
        if (!have || better<C, SIGN>(v, best)) {
            best = v;
            have = true;
        }
    }
    if (have) dvfloating::put<T>(running, best);
    return counted;
}

// Sign as a template argument: -1 keeps smaller values, 1 larger.
template <typename C>
unsigned feedRowsSigned(const char* cells, const unsigned* rows, unsigned n, int sign, void* running)
{
    return sign < 0 ? feedRows<C, -1>(cells, rows, n, running) : feedRows<C, 1>(cells, rows, n, running);
}

// One aggregate's running cells and counts, for the by-index feeds.
struct Target {
    char* running;
    unsigned* counts;
};

// Cell i into running cell indices[i] of target a and, with SIGN_B, of b:
// aggregates of the same cells share one pass. Values and running cells
// that are neither null nor NaN take the plain comparison without a branch.
template <typename C, int SIGN_A, int SIGN_B = 0>
void feedByIndex(const char* cells, unsigned n, const unsigned* indices, unsigned nAggs, Target a, Target b = {})
{
    using T = typename C::T;
    unsigned highest = 0;
    for (unsigned i = 0; i < n; i++) highest = indices[i] > highest ? indices[i] : highest;
    FATAL_ASSERT(n == 0 || highest < nAggs);
    for (unsigned i = 0; i < n; i++) {
        T v = dvfloating::get<T>(cells + size_t(i) * sizeof(T));
        if (C::isNull(v)) continue;
        const unsigned index = indices[i];
        const size_t offset = size_t(index) * sizeof(T);
        char* bestA = a.running + offset;
        a.counts[index]++;
        T runningA = dvfloating::get<T>(bestA);
        if constexpr (SIGN_B == 0) {
            if (__builtin_expect(C::special(v, runningA), 0)) keep<C, SIGN_A>(v, bestA);
            else dvfloating::put<T>(bestA, pick<SIGN_A>(v, runningA));
        } else {
            char* bestB = b.running + offset;
            b.counts[index]++;
            T runningB = dvfloating::get<T>(bestB);
            if (__builtin_expect(C::special(v, runningA) || C::special(v, runningB), 0)) {
                keep<C, SIGN_A>(v, bestA);
                keep<C, SIGN_B>(v, bestB);
            } else {
                dvfloating::put<T>(bestA, pick<SIGN_A>(v, runningA));
                dvfloating::put<T>(bestB, pick<SIGN_B>(v, runningB));
            }
        }
    }
}

template <typename C>
void feedByIndexSigned(const char* cells, unsigned n, const unsigned* indices, unsigned nAggs, int sign, Target a)
{
    if (sign < 0) feedByIndex<C, -1>(cells, n, indices, nAggs, a);
    else feedByIndex<C, 1>(cells, n, indices, nAggs, a);
}

template <typename C>
void feedPairByIndex(const char* cells, unsigned n, const unsigned* indices, unsigned nAggs, int signA, Target a,
                     int signB, Target b)
{
    if (signA < 0 && signB < 0) feedByIndex<C, -1, -1>(cells, n, indices, nAggs, a, b);
    else if (signA < 0) feedByIndex<C, -1, 1>(cells, n, indices, nAggs, a, b);
    else if (signB < 0) feedByIndex<C, 1, -1>(cells, n, indices, nAggs, a, b);
    else feedByIndex<C, 1, 1>(cells, n, indices, nAggs, a, b);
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
    case INT_CELLS: _counts[index] += feedRowsSigned<IntCells>(c, rows, n, _sign, running(index)); return;
    case FLOAT_CELLS: _counts[index] += feedRowsSigned<FloatingCells<float>>(c, rows, n, _sign, running(index)); return;
    case DOUBLE_CELLS: _counts[index] += feedRowsSigned<FloatingCells<double>>(c, rows, n, _sign, running(index)); return;
    case OTHER_CELLS: break;
    }
    size_t size = _sourceType->size();
    for (unsigned k = 0; k < n; k++) DvExtremeAgg::value(c + size_t(rows[k]) * size, index);
}

void DvExtremeAgg::valuesByIndex(const void* cells, unsigned n, const unsigned* indices)
{
    FATAL_ASSERT(!getError());
    const char* c = static_cast<const char*>(cells);
    Target self{static_cast<char*>(running(0)), _counts};
    switch (_cellKind) {
    case INT_CELLS: feedByIndexSigned<IntCells>(c, n, indices, _nAggs, _sign, self); return;
    case FLOAT_CELLS: feedByIndexSigned<FloatingCells<float>>(c, n, indices, _nAggs, _sign, self); return;
    case DOUBLE_CELLS: feedByIndexSigned<FloatingCells<double>>(c, n, indices, _nAggs, _sign, self); return;
    case OTHER_CELLS: break;
    }
    size_t size = _sourceType->size();
    for (unsigned i = 0; i < n; i++) DvExtremeAgg::value(c + size_t(i) * size, indices[i]);
}

bool DvExtremeAgg::valuesByIndexWith(DvAgg* other, const void* cells, unsigned n, const unsigned* indices)
{
    FATAL_ASSERT(!getError());
    bool extreme = other->isSubClass(DvMinAgg::getClassTypeId()) || other->isSubClass(DvMaxAgg::getClassTypeId());
    if (!extreme) return false;
    DvExtremeAgg* b = static_cast<DvExtremeAgg*>(other);
    if (b->_cellKind != _cellKind || b->_nAggs != _nAggs || b->getError()) return false;
    const char* c = static_cast<const char*>(cells);
    Target self{static_cast<char*>(running(0)), _counts};
    Target partner{static_cast<char*>(b->running(0)), b->_counts};
    switch (_cellKind) {
    case INT_CELLS: feedPairByIndex<IntCells>(c, n, indices, _nAggs, _sign, self, b->_sign, partner); return true;
    case FLOAT_CELLS:
        feedPairByIndex<FloatingCells<float>>(c, n, indices, _nAggs, _sign, self, b->_sign, partner);
        return true;
    case DOUBLE_CELLS:
        feedPairByIndex<FloatingCells<double>>(c, n, indices, _nAggs, _sign, self, b->_sign, partner);
        return true;
    case OTHER_CELLS: break;
    }
    return false;
}

void DvExtremeAgg::result(void* destination, unsigned index)
{
    FATAL_ASSERT(!getError());
    _sourceType->copyValue(running(index), destination);
}
