/*
 * Provides what vector cells share whatever their storage: comparison, printing and element-wise
 * arithmetic. A subclass supplies nElements and data, and element() turns these into element
 * addresses through the element type. The arithmetic methods fetch a member function from the
 * element type and pass it to unary, binary or binary0, which apply it position by position.
 * Operands and result must have equal counts, and the result cell must already have its elements,
 * because nothing here allocates them.
 */
#include "lib/dv/types/DvVectorType.h"

#include <string>

DV_BASE_SOURCE(DvVectorType, DvDataType, "vector")

namespace {
// Shared by all vector types: the text returned by stringValue lasts only until the next
// stringValue call of this class, so a caller that needs it longer must copy it.
std::string buf;  // the joined element texts
}  // namespace

DvVectorType::DvVectorType(DvDataType* subType)
    : _subType(subType), _inputSeparator(0), _outputSeparator('\t')
{
    // The reference taken here is given back by the destructor, so the element type lives at least
    // as long as this type.
    FATAL_ASSERT(subType);
    _subType->ref();
}

DvVectorType::~DvVectorType()
{
    _subType->unref();
}

Boolean DvVectorType::isSameType(const DvBase* other) const
{
    // The base comparison comes first, so the cast is reached only once it has accepted other. The
    // separators are not compared here.
    return DvBase::isSameType(other) &&
           _subType->isSameType(static_cast<const DvVectorType*>(other)->_subType);
}

// Suits cells that hold their elements in place; a subclass whose cell holds a pointer instead
// must override it.
dvSize DvVectorType::alignTo() const { return _subType->alignTo(); }

// One nonzero element is enough and ends the search; a vector without elements counts as zero.
Boolean DvVectorType::isntZero(const void* cell) const
{
    dvCount n = nElements(cell);
    for (dvCount i = 0; i < n; i++)
        if (_subType->isntZero(element(cell, i))) return true;
    return false;
}

Boolean DvVectorType::supportsStringValue() const { return _subType->supportsStringValue(); }

const char* DvVectorType::stringValue(const void* cell, StringValueFlag flag,
                                      const char* format) const
{
    // Built locally: an element type may itself use this class's buffer.
    std::string text;
    dvCount n = nElements(cell);
    for (dvCount i = 0; i < n; i++) {
        // The separator goes between elements only: 1, 2, 3 print with two separators, and an
        // empty vector gives an empty text.
        if (i > 0) text += _outputSeparator;
        text += _subType->stringValue(element(cell, i), flag, format);
    }
    // The swap comes after the last element call, so a nested vector's use of the buffer cannot
    // damage the joined text.
    buf.swap(text);
    return buf.c_str();
}

void DvVectorType::unary(uniFunc func, const void* p1, void* pres) const
{
    dvCount ne = nElements(p1);
    // The result's count is read before anything is computed, so pres must be a valid vector cell
    // already, not raw memory.
    FATAL_ASSERT(nElements(pres) == ne);
    FATAL_ASSERT(func);
    for (dvCount i = 0; i < ne; i++) (_subType->*func)(element(p1, i), element(pres, i));
}

void DvVectorType::binary(binFunc func, const void* p1, const void* p2, void* pres) const
{
    dvCount ne = nElements(p1);
    FATAL_ASSERT(nElements(p2) == ne);
    FATAL_ASSERT(nElements(pres) == ne);
    FATAL_ASSERT(func);
    // Operand order is kept, which matters for subtraction: {10, 20} minus {1, 2} gives {9, 18}.
    for (dvCount i = 0; i < ne; i++) (_subType->*func)(element(p1, i), element(p2, i), element(pres, i));
}

void DvVectorType::binary0(div0Func func, const void* p1, const void* p2, void* pres,
                           const void* d0) const
{
    dvCount ne = nElements(p1);
    FATAL_ASSERT(nElements(p2) == ne);
    FATAL_ASSERT(nElements(pres) == ne);
    // d0 is itself a vector, so each position has its own fallback value.
    FATAL_ASSERT(nElements(d0) == ne);
    FATAL_ASSERT(func);
    for (dvCount i = 0; i < ne; i++)
        (_subType->*func)(element(p1, i), element(p2, i), element(pres, i), element(d0, i));
}

void DvVectorType::negateVector(const void* p1, void* pres) const { unary(_subType->negateFunc(), p1, pres); }
void DvVectorType::bitNotVector(const void* p1, void* pres) const { unary(_subType->bitNotFunc(), p1, pres); }
void DvVectorType::addVectors(const void* p1, const void* p2, void* pres) const { binary(_subType->addFunc(), p1, p2, pres); }
void DvVectorType::subtractVectors(const void* p1, const void* p2, void* pres) const { binary(_subType->subtractFunc(), p1, p2, pres); }
void DvVectorType::multiplyVectors(const void* p1, const void* p2, void* pres) const { binary(_subType->multiplyFunc(), p1, p2, pres); }
void DvVectorType::divideVectors(const void* p1, const void* p2, void* pres) const { binary(_subType->divideFunc(), p1, p2, pres); }
void DvVectorType::modulusVectors(const void* p1, const void* p2, void* pres) const { binary(_subType->modulusFunc(), p1, p2, pres); }
void DvVectorType::bitAndVectors(const void* p1, const void* p2, void* pres) const { binary(_subType->bitAndFunc(), p1, p2, pres); }
void DvVectorType::bitOrVectors(const void* p1, const void* p2, void* pres) const { binary(_subType->bitOrFunc(), p1, p2, pres); }
void DvVectorType::bitXorVectors(const void* p1, const void* p2, void* pres) const { binary(_subType->bitXorFunc(), p1, p2, pres); }

void DvVectorType::divideVectors0(const void* p1, const void* p2, void* pres, const void* d0) const
{
    binary0(_subType->divide0Func(), p1, p2, pres, d0);
}

void DvVectorType::modulusVectors0(const void* p1, const void* p2, void* pres, const void* d0) const
{
    binary0(_subType->modulus0Func(), p1, p2, pres, d0);
}

void DvVectorType::divideVectorByInt(const void* p1, const void* p2, void* pres) const
{
    binFunc func = _subType->divideByIntFunc();
    dvCount ne = nElements(p1);
    FATAL_ASSERT(nElements(pres) == ne);
    FATAL_ASSERT(func);
    // p2 is one integer cell, not a vector, so it is passed unchanged for each element: {10, 20}
    // divided by 5 gives {2, 4}.
    for (dvCount i = 0; i < ne; i++) (_subType->*func)(element(p1, i), p2, element(pres, i));
}
