/*
 * Maps records between memory cells and the fixed-size big-endian records of the file. build gives
 * each attribute an aligned file offset and breaks its type into copy steps, merging adjacent
 * elements into runs; encode and decode then replay those steps, and checkRun tests fixed-string
 * cells before decode copies them. Texts of string attributes go to a separate list of steps,
 * which encode and decode leave to the caller. build must have succeeded before the other methods
 * are used.
 */
#include "lib/dv/streamops/DvBinaryRecordLayout.h"

#include <cstring>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "platform/base/ByteOrder.h"

namespace {

inline dvSize roundUp(dvSize position, dvSize alignment)
{
    // Works only when alignment is a power of two: position 13 with alignment 8 gives 20 & ~7 =
    // 16.
    return (position + alignment - 1) & ~(alignment - 1);
}

inline bool isExactly(const DvDataType* type, DvTypeId id) { return type->getTypeId() == id; }

// True when one of the width bytes at text is zero; the common widths of
// up to 8 bytes in one or two loads instead of a call.
inline bool holdsZero(const unsigned char* text, dvSize width)
{
    if (width == 8) {
        uint64_t v;
        std::memcpy(&v, text, 8);
        return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
    }
    if (width == 4) {
        uint32_t v;
        std::memcpy(&v, text, 4);
        // Subtracting 1 from each byte sets the top bit of a zero byte, and ~v drops bytes whose
        // top bit was set already. For 0x41420043 the result is 0x00008000, so a zero byte is
        // there. Only whether the result is zero matters, so the machine's byte order does not.
        return ((v - 0x01010101u) & ~v & 0x80808080u) != 0;
    }
    return std::memchr(text, 0, width) != nullptr;
}

// A file cell of a fixed string as memory holds it: the null gets its
// zero byte, any other text is copied as it is.
inline void decodeFixed(const unsigned char* text, unsigned char* to, dvSize width)
{
    if (text[0] == '?' && DvFixedStringType::isNullFixedString(text, width))
        DvFixedStringType::setNullFixedString(to, width);
    else if (width == 8)
        std::memcpy(to, text, 8);
    else
        std::memcpy(to, text, width);
}

}  // namespace

// Returns false for a type the file cannot hold, and size and align must not be used then. A
// vector takes its element's alignment and nElements times its size, so three doubles take 24
// bytes aligned to 8; the call recurses for vectors of vectors.
bool DvBinaryRecordLayout::fileForm(const DvDataType* type, dvSize& size, dvSize& align)
{
    // An attribute without a type takes no bytes and gets no step, yet build still records an
    // offset for it, so that list stays indexed by attribute number.
    if (type == nullptr) {
        size = 0;
        align = 4;
        return true;
    }
    if (isExactly(type, DvStringType::getClassTypeId()) ||
        isExactly(type, DvUniqueStringType::getClassTypeId())) {
        size = align = 4;
        return true;
    }
    if (type->isSubClass(DvStringType::getClassTypeId())) return false;
    // The size test keeps out derived types whose cell is wider or narrower than the word that
    // would be copied.
    if ((type->isSubClass(DvIntType::getClassTypeId()) ||
         type->isSubClass(DvFloatType::getClassTypeId())) && type->size() == 4) {
        size = align = 4;
        return true;
    }
    if ((type->isSubClass(DvDoubleType::getClassTypeId()) ||
         type->isSubClass(DvDateTimeType::getClassTypeId())) && type->size() == 8) {
        size = align = 8;
        return true;
    }
    if (type->isSubClass(DvFixedStringType::getClassTypeId())) {
        size = type->size();
        align = 4;
        return true;
    }
    if (type->isSubClass(DvFixedVectorType::getClassTypeId())) {
        const DvFixedVectorType* vector = static_cast<const DvFixedVectorType*>(type);
        const DvDataType* element = vector->getSubType();
        if (element->isSubClass(DvStringType::getClassTypeId())) return false;
        dvSize elementSize;
        if (!fileForm(element, elementSize, align)) return false;
        size = elementSize * vector->nElements(nullptr);
        return true;
    }
    return false;
}

// Starts afresh on each call; after an error the lists are incomplete and must not be used.
dvError DvBinaryRecordLayout::build(const DvRowInfo& schema)
{
    _fillsCells = false;
    _steps.clear();
    _fixedSteps.clear();
    _textSteps.clear();
    _fileOffsets.clear();
    dvSize end = 0;
    for (unsigned i = 0; i < schema.nAttribs(); i++) {
        const DvDataType* type = schema.getType(i);
        dvSize size, align;
        if (!fileForm(type, size, align)) return DVE_INCOMPATIBLE_TYPE;
        // An int, a double and a string get offsets 0, 8 and 16 and end at 20, which makes a
        // record of 24 bytes.
        dvSize offset = roundUp(end, align);
        _fileOffsets.push_back(offset);
        if (type) {
            dvError e = addType(type, i, 0, offset, false);
            if (e) return e;
        }
        end = offset + size;
    }
    // Rounding to 8 keeps eight-byte fields aligned, relative to the first record, in every record
    // of a run.
    _recordSize = roundUp(end, 8);
    // Copied only now, because addStep may still lengthen a step after adding it.
    for (const Step& step : _steps)
        if (step.kind == FIXED) _fixedSteps.push_back(step);
    // Bytes written per cell, against the cell's size: a type with padding
    // or bytes of its own that the file does not hold must be zeroed.
    std::vector<dvSize> written(schema.nAttribs(), 0);
    for (const Step& step : _steps) written[step.attrib] += step.count * step.width;
    for (const Step& step : _textSteps) written[step.attrib] += sizeof(char*);
    _fillsCells = true;
    for (unsigned i = 0; i < schema.nAttribs(); i++)
        if (schema.getType(i) != nullptr && written[i] != schema.getType(i)->size()) _fillsCells = false;
    return DVE_NO_ERROR;
}

dvError DvBinaryRecordLayout::addType(const DvDataType* type, unsigned attrib, dvSize cellOffset,
                                      dvSize fileOffset, bool inVector)
{
    if (isExactly(type, DvUniqueStringType::getClassTypeId()) ||
        isExactly(type, DvStringType::getClassTypeId())) {
        // A second guard: fileForm has already refused vectors of strings.
        if (inVector) return DVE_INCOMPATIBLE_TYPE;
        Kind kind = isExactly(type, DvStringType::getClassTypeId()) ? HEAP : QUARK;
        _textSteps.push_back(Step{kind, attrib, cellOffset, fileOffset, 1, 4});
        return DVE_NO_ERROR;
    }
    if (type->isSubClass(DvFixedVectorType::getClassTypeId())) {
        const DvFixedVectorType* vector = static_cast<const DvFixedVectorType*>(type);
        const DvDataType* element = vector->getSubType();
        dvSize size, align;
        if (!fileForm(element, size, align)) return DVE_INCOMPATIBLE_TYPE;
        // Memory and file advance by their own element sizes. The steps of successive elements
        // join up in addStep: three ints become one WORDS step with count 3.
        for (dvCount j = 0; j < vector->nElements(nullptr); j++) {
            dvError e = addType(element, attrib, cellOffset + j * element->size(),
                                fileOffset + j * size, true);
            if (e) return e;
        }
        return DVE_NO_ERROR;
    }
    if (type->isSubClass(DvFixedStringType::getClassTypeId()))
        addStep(FIXED, attrib, cellOffset, fileOffset, 1, type->size());
    else if (type->size() == 8)
        addStep(LONGS, attrib, cellOffset, fileOffset, 1, 8);
    else
        addStep(WORDS, attrib, cellOffset, fileOffset, 1, 4);
    return DVE_NO_ERROR;
}

void DvBinaryRecordLayout::addStep(Kind kind, unsigned attrib, dvSize cellOffset,
                                   dvSize fileOffset, dvCount count, dvSize width)
{
    // Elements of a vector lie back to back on both sides: one run.
    if (!_steps.empty()) {
        Step& last = _steps.back();
        dvSize bytes = last.count * last.width;
        // The attribute must match too, because each attribute's cells have their own base address
        // and stride.
        if (last.kind == kind && last.width == width && last.attrib == attrib &&
            last.cellOffset + bytes == cellOffset && last.fileOffset + bytes == fileOffset) {
            last.count += count;
            return;
        }
    }
    _steps.push_back(Step{kind, attrib, cellOffset, fileOffset, count, width});
}

// Writes only the bytes that the steps cover: padding and text words keep what record held, so the
// caller clears the buffer beforehand and fills in the words itself.
void DvBinaryRecordLayout::encode(const void* const* values, unsigned char* record) const
{
    for (const Step& s : _steps) {
        const unsigned char* cell = static_cast<const unsigned char*>(values[s.attrib]) + s.cellOffset;
        unsigned char* out = record + s.fileOffset;
        switch (s.kind) {
        case WORDS:
            for (dvCount k = 0; k < s.count; k++) {
                uint32_t v;
                std::memcpy(&v, cell + 4 * k, 4);
                byteorder::writeBE32(out + 4 * k, v);
            }
            break;
        case LONGS:
            for (dvCount k = 0; k < s.count; k++) {
                uint64_t v;
                std::memcpy(&v, cell + 8 * k, 8);
                byteorder::writeBE64(out + 8 * k, v);
            }
            break;
        default:
            for (dvCount k = 0; k < s.count; k++) {
                const unsigned char* text = cell + s.width * k;
                if (DvFixedStringType::isNullFixedString(text, s.width))
                    DvFixedStringType::setFileNull(out + s.width * k, s.width);
                else
                    std::memcpy(out + s.width * k, text, s.width);
            }
            break;
        }
    }
}

// Returns how many leading records have only good fixed strings, each cell holding either a zero
// within its width or the null. With 10 records, a bad cell at record 7 in one column and at
// record 3 in the next cut the run to 7, then 3.
size_t DvBinaryRecordLayout::checkRun(const unsigned char* records, size_t n) const
{
    // Column by column, each shortening the run to its first bad cell.
    const size_t recordSize = _recordSize;
    for (const Step& s : _fixedSteps) {
        const unsigned char* cell = records + s.fileOffset;
        const dvSize width = s.width;
        const size_t bytes = size_t(s.count) * width;
        for (size_t r = 0; r < n; r++, cell += recordSize) {
            for (size_t k = 0; k < bytes; k += width) {
                const unsigned char* text = cell + k;
                if (!holdsZero(text, width) && !DvFixedStringType::isNullFixedString(text, width)) {
                    n = r;
                    break;
                }
            }
        }
    }
    return n;
}

// cells[a] points to the first cell of attribute a and strides[a] is the distance to the next, so
// record r lands at cells[a] + r * strides[a]. Fixed strings must have passed checkRun, as they
// are copied without looking for the terminating zero. Text words are not converted, and cell
// bytes outside the steps are left untouched.
void DvBinaryRecordLayout::decode(const unsigned char* records, size_t n, void* const* cells,
                                  const dvSize* strides) const
{
    // One column at a time: each loop converts one kind of cell.
    for (const Step& s : _steps) {
        unsigned char* column = static_cast<unsigned char*>(cells[s.attrib]) + s.cellOffset;
        const dvSize stride = strides[s.attrib];
        const unsigned char* in = records + s.fileOffset;
        const size_t recordSize = _recordSize;
        switch (s.kind) {
        case WORDS:
            if (s.count == 1) {  // a plain number column: one load and one store a cell
                for (size_t r = 0; r < n; r++, in += recordSize, column += stride) {
                    uint32_t v = byteorder::readBE32(in);
                    std::memcpy(column, &v, 4);
                }
                break;
            }
            for (size_t r = 0; r < n; r++, in += recordSize, column += stride) {
                for (dvCount k = 0; k < s.count; k++) {
                    uint32_t v = byteorder::readBE32(in + 4 * k);
                    std::memcpy(column + 4 * k, &v, 4);
                }
            }
            break;
        case LONGS:
            if (s.count == 1) {
                for (size_t r = 0; r < n; r++, in += recordSize, column += stride) {
                    uint64_t v = byteorder::readBE64(in);
                    std::memcpy(column, &v, 8);
                }
                break;
            }
            for (size_t r = 0; r < n; r++, in += recordSize, column += stride) {
                for (dvCount k = 0; k < s.count; k++) {
                    uint64_t v = byteorder::readBE64(in + 8 * k);
                    std::memcpy(column + 8 * k, &v, 8);
                }
            }
            break;
        default:
            // Only FIXED is left here, as addType puts the text kinds in the other list.
            for (size_t r = 0; r < n; r++, in += _recordSize, column += stride)
                for (dvCount k = 0; k < s.count; k++) decodeFixed(in + s.width * k, column + s.width * k, s.width);
            break;
        }
    }
}
