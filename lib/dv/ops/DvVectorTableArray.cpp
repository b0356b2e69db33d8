/*
 * Turns a table of fixed-vector columns into a table of scalars at one position. The constructor
 * records the dimension sizes, the vector columns and their names from a sample table, after which
 * table() can be called for different positions. Each call turns the position into element numbers
 * and fractions shared by the vector columns, then builds one interpolation expression per vector
 * column and evaluates it row by row. Expressions are reference counted, so shared nodes are held
 * while a tree is built.
 */
#include "lib/dv/ops/DvVectorTableArray.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnIndexExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/exps/DvDivExp.h"
#include "lib/dv/exps/DvIsNullExp.h"
#include "lib/dv/exps/DvQuestionExp.h"
#include "lib/dv/exps/DvVectorIndexExp.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"

DV_BASE_SOURCE(DvVectorTableArray, DvTableArray, "VectorTableArray")

namespace {

// Largest weight a null neighbour may have and still be passed over in favour of the other one.
constexpr float THRESHOLD = 0.5f;

DvExp* weight(float w) { return new DvConstantExp(w); }
DvExp* mul(DvExp* x, DvExp* y) { return new DvMultiplyExp(x, y); }
DvExp* add(DvExp* x, DvExp* y) { return new DvAddExp(x, y); }
DvExp* isNull(DvExp* x) { return new DvIsNullExp(x); }
DvExp* choose(DvExp* c, DvExp* t, DvExp* f) { return new DvQuestionExp(c, t, f); }

// Evaluates exp on every row of table into a new column named name.
DvColumn* evaluateColumn(DvExp* exp, DvTable* table, DvName name)
{
    DvDataType* type = exp->type();
    unsigned n = table->nRows();
    DvDataColumnStorage* storage = new DvDataColumnStorage(type, n);
    auto drop = dvOnThrow([storage] { dvDropUnheld(storage); });
    DvEvalState state;
    state._table = table;
    for (unsigned row = 0; row < n; row++) {
        state._rowIndex = row;
        type->copyValue(exp->evaluate(&state), storage->datap(row));
    }
    return new DvColumn(name, storage);
}

}  // namespace

DvVectorTableArray::DvVectorTableArray(DvTable* sampleTable, unsigned nArrayDimensions,
                                       unsigned* dimensionSizes, unsigned nVectorColumns,
                                       unsigned* vectorColumns)
    : _nColumns(0), _nDimensions(nArrayDimensions), _isVectorColumn(nullptr), _nVectorColumns(0),
      _vectorNames(nullptr), _nElements(1), _dimensionSizes(nullptr)
{
    FATAL_ASSERT(nArrayDimensions <= 2);
    FATAL_ASSERT(sampleTable);
    _nColumns = sampleTable->nColumns();
    FATAL_ASSERT(_nColumns>0);
    if (_nDimensions > 0) {
        _dimensionSizes = new uint32_t[_nDimensions];
        for (unsigned i = 0; i < _nDimensions; i++) {
            _dimensionSizes[i] = dimensionSizes[i];
            _nElements *= dimensionSizes[i];
        }
    }
    // The flags must start at zero, because the duplicate check below reads them before they are
    // set.
    _isVectorColumn = new char[_nColumns]();
    for (unsigned i = 0; i < nVectorColumns; i++) {
        unsigned index = vectorColumns[i];
        FATAL_ASSERT(index<_nColumns);
        FATAL_ASSERT(!_isVectorColumn[index]);
        _isVectorColumn[index] = 1;
    }
    // Since duplicates were refused, this is also the number of set flags, so the name loop below
    // fills the array exactly.
    _nVectorColumns = nVectorColumns;
    _vectorNames = new DvName[_nVectorColumns];
    for (unsigned c = 0, k = 0; c < _nColumns; c++)
        if (_isVectorColumn[c]) _vectorNames[k++] = sampleTable->column(c)->name();
}

DvVectorTableArray::~DvVectorTableArray()
{
    delete[] _isVectorColumn;
    delete[] _vectorNames;
    delete[] _dimensionSizes;
}

void DvVectorTableArray::computeVectorIndicesAndFractionalOffsets(const double* arrayIndices,
                                                                  unsigned& a, unsigned& b,
                                                                  unsigned& c, unsigned& d,
                                                                  double& f0, double& f1) const
{
    // A dimension of size 0 makes the element count 0, and subtracting 1 would wrap to a huge
    // limit.
    const unsigned last = _nElements ? _nElements - 1 : 0;
    auto clamp = [last](unsigned e) { return e > last ? last : e; };
    if (_nDimensions == 0) {
        a = b = c = d = DV_COUNT_NONE;
        f0 = f1 = 0;
        return;
    }
    if (_nDimensions == 1) {
        double p = arrayIndices[0];
        // Position 2.25 gives elements 2 and 3 with f0 0.25; a whole position gives the same
        // element twice and f0 0.
        a = clamp(unsigned(std::floor(p)));
        b = clamp(unsigned(std::ceil(p)));
        c = d = DV_COUNT_NONE;
        f0 = p - std::floor(p);
        f1 = 0;
        return;
    }
    FATAL_ASSERT(_nDimensions == 2);
    double p = arrayIndices[0], q = arrayIndices[1];
    // Elements with the same first index lie together, so a step in the first dimension skips n
    // elements. With sizes 3 and 4, position (1.25, 2.5) gives a 6, b 10, c 11 and d 7, with f0
    // 0.25 and f1 0.5.
    unsigned n = _dimensionSizes[1];
    unsigned pl = unsigned(std::floor(p)), ph = unsigned(std::ceil(p));
    unsigned ql = unsigned(std::floor(q)), qh = unsigned(std::ceil(q));
    a = clamp(pl * n + ql);
    b = clamp(ph * n + ql);
    c = clamp(ph * n + qh);
    d = clamp(pl * n + qh);
    f0 = p - std::floor(p);
    f1 = q - std::floor(q);
}

DvExp* DvVectorTableArray::computeArrayColumnExp(DvTable* vectorTable, unsigned column, unsigned a,
                                                 unsigned b, unsigned c, unsigned d, double f0,
                                                 double f1) const
{
    DvExp* vectorColumnExp = new DvColumnIndexExp(column, vectorTable);
    // Every element node below shares this column node, so it is held until the tree is complete.
    vectorColumnExp->ref();
    FATAL_ASSERT(vectorColumnExp->type()->isSubClass (DvFixedVectorType::getClassTypeId()));
    DvDataType* elementType = static_cast<DvFixedVectorType*>(vectorColumnExp->type())->getSubType();
    auto V = [vectorColumnExp](unsigned k) { return new DvVectorIndexExp(vectorColumnExp, k); };
    const float g0 = float(f0), g1 = float(f1);

    DvExp* exp;
    if (_nDimensions == 0) {
        exp = V(0);
    } else if (_nDimensions == 1 || g1 == 0) {
        // Two dimensions with a whole second index also come here, as only a and b then carry
        // weight.
        if (g0 == 0) {
            exp = V(a);
        } else {
            // Elements 10 and 20 at fraction 0.25 give 7.5 + 5 = 12.5. If b is null the row takes
            // a unscaled, 10. At exactly 0.5 only b can be passed over.
            DvExp* s = add(mul(V(a), weight(1 - g0)), mul(V(b), weight(g0)));
            if (g0 <= THRESHOLD) exp = choose(isNull(V(b)), V(a), s);
            else if (1 - g0 <= THRESHOLD) exp = choose(isNull(V(a)), V(b), s);
            else exp = s;
        }
    } else if (g0 == 0) {
        float wa = (1 - g0) * (1 - g1), wd = (1 - g0) * g1;
        DvExp* s = add(mul(V(a), weight(wa)), mul(V(d), weight(wd)));
        if (wd <= THRESHOLD) exp = choose(isNull(V(d)), V(a), s);
        else if (wa <= THRESHOLD) exp = choose(isNull(V(a)), V(d), s);
        else exp = s;
    } else {
        float wa = (1 - g0) * (1 - g1), wb = g0 * (1 - g1), wc = g0 * g1, wd = (1 - g0) * g1;
        // s1 joins the pair at the lower second index and s2 the pair at the upper one; the four
        // weights sum to 1.
        DvExp* s1 = add(mul(V(a), weight(wa)), mul(V(b), weight(wb)));
        if (wb <= THRESHOLD) s1 = choose(isNull(V(b)), mul(V(a), weight(wa)), s1);
        else if (wa <= THRESHOLD) s1 = choose(isNull(V(a)), mul(V(b), weight(wb)), s1);
        DvExp* s2 = add(mul(V(c), weight(wc)), mul(V(d), weight(wd)));
        if (wd <= THRESHOLD) s2 = choose(isNull(V(d)), mul(V(c), weight(wc)), s2);
        else if (wc <= THRESHOLD) s2 = choose(isNull(V(c)), mul(V(d), weight(wd)), s2);
        // s1 and s2 each stand in two places of the total.
        s1->ref();
        s2->ref();
        exp = add(s1, s2);
        // The weights in s1 sum to 1 - g1 and those in s2 to g1, so a half that stands alone is
        // divided by its sum. With g1 0.25 and s2 null, s1 is divided by 0.75.
        if (g1 <= THRESHOLD)
            exp = choose(isNull(s2), new DvDivideExp(s1, weight(1 - g1), nullptr), exp);
        else if (1 - g1 <= THRESHOLD)
            exp = choose(isNull(s1), new DvDivideExp(s2, weight(g1), nullptr), exp);
        s1->unrefNoDelete();
        s2->unrefNoDelete();
    }

    if (!exp->type()->isSameType(elementType)) {
        if (elementType->isSubClass(DvIntType::getClassTypeId())) {
            // Round halves away from zero before the truncating conversion.
            exp->ref();
            DvExp* half = choose(new DvLtExp(exp, weight(0), DV_NULLS_NULL), new DvConstantExp(-0.5),
                                 new DvConstantExp(0.5));
            // Elements 2 and 5 at fraction 0.25 give 2.75, then 3.25, which truncates to 3; a sum
            // of -2.5 becomes -3.
            DvExp* rounded = add(exp, half);
            exp->unrefNoDelete();
            exp = rounded;
        }
        exp = new DvConvertExp(exp, elementType, elementType->convertFunc(exp->type(), 0));
    }
    FATAL_ASSERT(exp->getError() == DVE_NO_ERROR);
    vectorColumnExp->unrefNoDelete();
    return exp;
}

DvTable* DvVectorTableArray::table(DvTable* vectorTable, const double* arrayIndices)
{
    FATAL_ASSERT(_nDimensions == 0 || arrayIndices);
    FATAL_ASSERT(vectorTable);
    FATAL_ASSERT(_nColumns == vectorTable->nColumns());
    // Holding the table for the whole call also means that one passed in with count 0 is deleted
    // on return, unless something else has taken a reference.
    vectorTable->ref();
    auto release = dvFinally([vectorTable] { vectorTable->unref(); });
    unsigned a, b, c, d;
    double f0, f1;
    computeVectorIndicesAndFractionalOffsets(arrayIndices, a, b, c, d, f0, f1);
    DvTable* result = DvTable::create(DvName(), _nColumns);
    auto drop = dvOnThrow([result] { dvDropUnheld(result); });
    for (unsigned i = 0, k = 0; i < _nColumns; i++) {
        if (!_isVectorColumn[i]) {
            result->addColumn(vectorTable->column(i));  // shared, not copied
            continue;
        }
        DvExp* exp = computeArrayColumnExp(vectorTable, i, a, b, c, d, f0, f1);
        // The expression arrives with count 0; this reference and its release free it once its
        // column is done, or when evaluation throws.
        exp->ref();
        auto releaseExp = dvFinally([exp] { exp->unref(); });
        result->addColumn(evaluateColumn(exp, vectorTable, _vectorNames[k++]));
    }
    return result;
}
