/*
 * Lays the elements of a vector side by side in the cell, so a cell takes the element size times
 * the count, and leaves the work on single values to the element type. Copying, freeing, null
 * tests, reading, conversion and interpolation walk the elements in order through that type. The
 * getters return null when the element type lacks the operation, so a caller must test the pointer
 * before calling through it. The zero and null cells are built on first request and then shared by
 * later callers, which must not write to them.
 */
#include "lib/dv/types/DvFixedVectorType.h"

#include <cstring>
#include <string>

#include "lib/dv/misc/DvError.h"

DV_BASE_SOURCE(DvFixedVectorType, DvVectorType, "fixed vector")

DvFixedVectorType::DvFixedVectorType(DvDataType* subType, unsigned n)
    : DvVectorType(subType), _nElements(n), _size(subType->size() * n), _zeroFilled(false),
      _nullFilled(false)
{
}

DvFixedVectorType::~DvFixedVectorType()
{
    // Not through holdCell, which would hold this type from inside itself.
    if (_nullFilled) freeData(_null.value());
}

Boolean DvFixedVectorType::isSameType(const DvBase* other) const
{
    // The base comparison must come first, since the cast relies on other being a fixed vector;
    // the count then tells apart types that differ only in length.
    return DvVectorType::isSameType(other) &&
           static_cast<const DvFixedVectorType*>(other)->_nElements == _nElements;
}

const void* DvFixedVectorType::zerop() const
{
    // Filled once; later calls return the same bytes. With no elements _size is 0, and one byte is
    // still reserved so that there is a buffer to point at.
    if (!_zeroFilled) {
        _zero.setSize(_size ? _size : 1);
        std::memset(_zero.value(), 0, _size ? _size : 1);
        _zeroFilled = true;
    }
    return _zero.value();
}

const void* DvFixedVectorType::nullp() const
{
    // An element type without a null gives the vector none either, so callers must ask hasNull
    // first.
    FATAL_ASSERT(hasNull());
    if (!_nullFilled) {
        _null.setSize(_size ? _size : 1);
        std::memset(_null.value(), 0, _size);  // a colour's null sets one element
        setNull(_null.value());
        // Set only after the elements are written, because the destructor frees the elements of
        // _null when it sees this flag.
        _nullFilled = true;
    }
    return _null.value();
}

Boolean DvFixedVectorType::isNull(const void* cell) const
{
    // One non-null element makes the whole cell non-null: (?, 1) is not null, (?, ?) is. A vector
    // of no elements counts as null.
    for (unsigned i = 0; i < _nElements; i++)
        if (!_subType->isNull(element(cell, i))) return false;
    return true;
}

void DvFixedVectorType::setNull(void* cell) const
{
    for (unsigned i = 0; i < _nElements; i++) _subType->setNull(element(cell, i));
}

Boolean DvFixedVectorType::supportsSetFromString() const { return _subType->supportsSetFromString(); }

dvError DvFixedVectorType::setFromString(void* cell, const char* text, char backslashFlag) const
{
    std::string copy = text;  // the reader cuts the text in place
    char* cursor = &copy[0];
    // Passing no field separator makes the whole text one field, so anything left after the last
    // element gives DVE_TOO_MUCH_DATA.
    return readFromString(cell, cursor, '\0', backslashFlag);
}

dvError DvFixedVectorType::readFromString(void* cell, char*& cursor, char fieldSeparator,
                                          char backslashFlag) const
{
    // The type's own separator wins, then the field separator, then a tab. If the field separator
    // is used, each element takes up one field of the line.
    char elementSeparator = _inputSeparator ? _inputSeparator : (fieldSeparator ? fieldSeparator : '\t');
    char* fieldEnd = nullptr;
    // With two different separators the field is cut off at its end first, so that a short vector
    // cannot take its missing elements from the next field. With ',' and ';', "1,2;3" is read as
    // "1,2" here.
    if (elementSeparator != fieldSeparator && fieldSeparator != '\0') {
        char* start = cursor;
        char* sep = std::strchr(start, fieldSeparator);
        if (backslashFlag) {
            // A separator that counts as escaped by a backslash belongs to the text, so the search
            // goes on to the next one.
            while (sep != nullptr && sep > start && sep[-1] == '\\' && validBackslashes(start, sep))
                sep = std::strchr(sep + 1, fieldSeparator);
        }
        if (sep != nullptr) {
            *sep = '\0';
            fieldEnd = sep;
        }
    }
    dvError result = DVE_NO_ERROR;
    for (unsigned i = 0; i < _nElements && result == DVE_NO_ERROR; i++) {
        // Text that ends before this element is too short, even right after a separator: "1," does
        // not fill two elements.
        if (*cursor == '\0') {
            result = DVE_INSUFFICIENT_DATA;
            break;
        }
        result = _subType->readFromString(element(cell, i), cursor, elementSeparator, backslashFlag);
        if (i + 1 < _nElements) {
            // The element reader has to stop on the separator, which is stepped over here. It is
            // not stepped over after the last element, so the end check below can see what
            // follows.
            if (*cursor == elementSeparator) cursor++;
            else result = DVE_INSUFFICIENT_DATA;
        }
    }
    // The caller's line gets its separator back on success and on failure alike. The cursor then
    // stands on it after a complete field, which the test below accepts.
    if (fieldEnd != nullptr) *fieldEnd = fieldSeparator;
    if (result != DVE_NO_ERROR) return result;
    // For two elements, "1,2;3" ends on ';' and succeeds, while "1,2,4;3" ends on ',' and is too
    // much data.
    if (*cursor == '\0' || (fieldSeparator != '\0' && *cursor == fieldSeparator)) return DVE_NO_ERROR;
    return DVE_TOO_MUCH_DATA;
}

DvDataType::convFunc DvFixedVectorType::convertFunc(const DvDataType* sourceType, char losslessOnly) const
{
    // Vector to vector needs equal counts and convertible elements; there is no padding or
    // cutting.
    if (sourceType->getTypeId() == getClassTypeId()) {
        const DvFixedVectorType* fv = static_cast<const DvFixedVectorType*>(sourceType);
        if (fv->_nElements != _nElements) return nullptr;
        if (_subType->convertFunc(fv->_subType, losslessOnly) == nullptr) return nullptr;
        return static_cast<convFunc>(&DvFixedVectorType::convertFixedVectors);
    }
    // Any other source is taken as a single value to repeat, if it has the element's type or
    // converts to it.
    if (sourceType->getTypeId() == _subType->getTypeId() ||
        _subType->convertFunc(sourceType, losslessOnly) != nullptr)
        return static_cast<convFunc>(&DvFixedVectorType::convertConstToFixedVector);
    return nullptr;
}

void DvFixedVectorType::convertFixedVectors(const void* source, void* result,
                                            const DvDataType* sourceType) const
{
    FATAL_ASSERT(sourceType->getTypeId() == getClassTypeId());
    const DvFixedVectorType* fvSourceType = static_cast<const DvFixedVectorType*>(sourceType);
    FATAL_ASSERT(fvSourceType->_nElements == _nElements);
    // Asked without the lossless limit, because convertFunc already applied it when it handed out
    // this function.
    convFunc convertFunc = _subType->convertFunc(fvSourceType->_subType, 0);
    FATAL_ASSERT(convertFunc);
    // Each side finds its elements through its own type, as the element sizes may differ, for
    // example 4 bytes in the source and 8 in the result.
    for (unsigned i = 0; i < _nElements; i++)
        (_subType->*convertFunc)(fvSourceType->element(source, i), element(result, i), fvSourceType->_subType);
}

void DvFixedVectorType::convertConstToFixedVector(const void* source, void* result,
                                                  const DvDataType* sourceType) const
{
    // The same type needs no converter, and copyValue lets the element type copy data it owns. The
    // value 2.5 into three elements gives (2.5, 2.5, 2.5).
    if (sourceType->getTypeId() == _subType->getTypeId()) {
        for (unsigned i = 0; i < _nElements; i++) sourceType->copyValue(source, element(result, i));
        return;
    }
    convFunc convertFunc = _subType->convertFunc(sourceType, 0);
    FATAL_ASSERT(convertFunc);
    for (unsigned i = 0; i < _nElements; i++) (_subType->*convertFunc)(source, element(result, i), sourceType);
}

void DvFixedVectorType::copyValue(const void* source, void* target) const
{
    // Plain elements are moved as one block, and memmove allows source and target to overlap.
    // Elements that own data go through their type, since a byte copy would leave two cells owning
    // the same data.
    if (!_subType->ownsCellData()) {
        std::memmove(target, source, _size);
        return;
    }
    _subType->copyValues(source, target, _nElements);
}

void DvFixedVectorType::copyValues(const void* source, void* target, dvCount n) const
{
    if (!_subType->ownsCellData()) {
        std::memmove(target, source, size_t(n) * _size);
        return;
    }
    // To the element type, n cells are just n * _nElements values in a row, because cells have no
    // padding between them.
    _subType->copyValues(source, target, n * _nElements);
}

void DvFixedVectorType::freeData(void* cell) const
{
    // Frees what the elements own, not the cell's memory, which belongs to the caller.
    for (unsigned i = 0; i < _nElements; i++) _subType->freeData(element(cell, i));
}

DvDataType::_linearInterpFunc DvFixedVectorType::linearInterpFunc() const
{
    if (_subType->linearInterpFunc() == nullptr) return nullptr;
    return static_cast<_linearInterpFunc>(&DvFixedVectorType::linearInterp);
}

void DvFixedVectorType::linearInterp(const void** values, dvCount listLen, dvCount index,
                                     double fraction, void* result, char holdLow,
                                     char holdHigh) const
{
    FATAL_ASSERT(listLen > 0);
    _linearInterpFunc func = _subType->linearInterpFunc();
    FATAL_ASSERT(func);
    dvSize elementSize = _subType->size();
    for (unsigned i = 0; i < _nElements; i++) {
        (_subType->*func)(values, listLen, index, fraction, element(result, i), holdLow, holdHigh);
        // Moves every list entry on to its next element, so the element function sees a plain list
        // of its own values.
        for (dvCount j = 0; j < listLen; j++) values[j] = static_cast<const char*>(values[j]) + elementSize;
    }
    // Goes back by the sum of the steps: three 4-byte elements advance each pointer by 12, which
    // is _size. A vector of vectors depends on this, as the outer loop reuses the same list after
    // each inner call.
    for (dvCount j = 0; j < listLen; j++) values[j] = static_cast<const char*>(values[j]) - _size;
}

// Element-wise, into a result cell that has room for every element.
#define DV_VECTOR_GETTER(kind, getter, op)                 \
    DvDataType::kind DvFixedVectorType::getter() const     \
    {                                                      \
        if (_subType->getter() == nullptr) return nullptr; \
        return static_cast<kind>(&DvVectorType::op);       \
    }

// Each use asks the element type's getter of the same name and, if that is not null, returns the
// matching DvVectorType operation. The cast to a base member pointer holds only while the caller
// invokes it on a vector type object.
DV_VECTOR_GETTER(uniFunc, negateFunc, negateVector)
DV_VECTOR_GETTER(binFunc, addFunc, addVectors)
DV_VECTOR_GETTER(binFunc, subtractFunc, subtractVectors)
DV_VECTOR_GETTER(binFunc, multiplyFunc, multiplyVectors)
DV_VECTOR_GETTER(binFunc, divideFunc, divideVectors)
DV_VECTOR_GETTER(div0Func, divide0Func, divideVectors0)
DV_VECTOR_GETTER(binFunc, divideByIntFunc, divideVectorByInt)
DV_VECTOR_GETTER(binFunc, modulusFunc, modulusVectors)
DV_VECTOR_GETTER(div0Func, modulus0Func, modulusVectors0)
DV_VECTOR_GETTER(uniFunc, bitNotFunc, bitNotVector)
DV_VECTOR_GETTER(binFunc, bitAndFunc, bitAndVectors)
DV_VECTOR_GETTER(binFunc, bitOrFunc, bitOrVectors)
DV_VECTOR_GETTER(binFunc, bitXorFunc, bitXorVectors)

#undef DV_VECTOR_GETTER
