/*
 * Turns each record into one text line whose fields are lined up by padding, with no separators
 * between them. init_subclass checks the schema when the sink is bound, and accept and
 * writeElement rely on that check when they cast types. accept takes fixed vectors apart into
 * elements, writeElement picks the format by type id, and writePadded fills text fields with
 * blanks. Write failures travel up as false and become an error code through the stream's error
 * indicator.
 */
#include "lib/dv/streamops/DvFixedFileSink.h"

#include <cstring>

#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvKeyedFixedVectorType.h"

DV_BASE_SOURCE(DvFixedFileSink, DvFileSink, "Fixed width ASCII file data sink")

namespace {

// Compares the exact type id, so a class derived from an accepted type does not match; a null type
// matches nothing.
inline bool isExactly(const DvDataType* type, DvTypeId id)
{
    return type != nullptr && type->getTypeId() == id;
}

inline bool isFixedVector(const DvDataType* type)
{
    return isExactly(type, DvFixedVectorType::getClassTypeId()) ||
           isExactly(type, DvKeyedFixedVectorType::getClassTypeId());
}

}  // namespace

DvFixedFileSink::~DvFixedFileSink() {}

// Looks through one level of fixed vector only, so a vector of vectors is refused, as is an
// attribute without a type. A type accepted here needs a branch in writeElement, whose last branch
// takes whatever is left for a key index.
dvError DvFixedFileSink::init_subclass()
{
    for (unsigned i = 0; i < _input_spec->nAttribs(); i++) {
        const DvDataType* type = _input_spec->getType(i);
        if (isFixedVector(type)) type = static_cast<const DvVectorType*>(type)->getSubType();
        if (!isExactly(type, DvFixedStringType::getClassTypeId()) &&
            !isExactly(type, DvFloatType::getClassTypeId()) &&
            !isExactly(type, DvDoubleType::getClassTypeId()) &&
            !isExactly(type, DvKeyIndexType::getClassTypeId()) &&
            !isExactly(type, DvIntType::getClassTypeId()) &&
            !isExactly(type, DvDateTimeType::getClassTypeId()))
            return DVE_INCOMPATIBLE_TYPE;
    }
    return DVE_NO_ERROR;
}

// Stops at maxChars or at the terminator, whichever comes first, so text need not be terminated
// within maxChars. Text longer than width is not cut here; callers that want it cut pass width as
// maxChars too. "ab" with both at 4 gives "ab" and two blanks.
bool DvFixedFileSink::writePadded(const char* text, size_t maxChars, size_t width)
{
    size_t n = 0;
    while (n < maxChars && text[n] != '\0') n++;
    if (std::fwrite(text, 1, n, _fp) != n) return false;
    for (; n < width; n++)
        if (std::fputc(' ', _fp) == EOF) return false;
    return true;
}

bool DvFixedFileSink::writeElement(const DvDataType* type, const void* cell)
{
    char field[64];
    DvTypeId id = type->getTypeId();
    if (id == DvDoubleType::getClassTypeId()) {
        if (type->isNull(cell)) return writePadded("?", 1, 22);
        double v;
        // Copied bytewise, so the cell's address need not be aligned for a double.
        std::memcpy(&v, cell, sizeof v);
        DvCLocale::format(field, sizeof field, "%-22.16g", v);
        return std::fputs(field, _fp) != EOF;
    }
    if (id == DvFloatType::getClassTypeId()) {
        if (type->isNull(cell)) return writePadded("?", 1, 13);
        float v;
        std::memcpy(&v, cell, sizeof v);
        DvCLocale::format(field, sizeof field, "%-13.7g", double(v));
        return std::fputs(field, _fp) != EOF;
    }
    if (id == DvIntType::getClassTypeId()) {
        if (type->isNull(cell)) return writePadded("?", 1, 10);
        int v;
        std::memcpy(&v, cell, sizeof v);
        // Integers are set to the right of their field, unlike the others: 42 becomes eight blanks
        // and "42", while a null's "?" stands at the left.
        DvCLocale::format(field, sizeof field, "%10d", v);
        return std::fputs(field, _fp) != EOF;
    }
    if (id == DvFixedStringType::getClassTypeId()) {
        // The last byte of the cell is for the terminator, so a 5-byte type gives a 4-character
        // field.
        size_t width = type->size() - 1;
        return writePadded(static_cast<const char*>(cell), width, width);
    }
    if (id == DvDateTimeType::getClassTypeId()) {
        // A negative width setting counts as 0. Passing width as both limits cuts longer date
        // texts, so that later fields keep their place.
        size_t width = DvDateTimeMaxFixedWidth > 0 ? size_t(DvDateTimeMaxFixedWidth) : 0;
        const char* text = type->stringValue(cell, DV_STRING_PRECISE, DvDateTimeDefaultFormatString);
        return writePadded(text ? text : "?", width, width);
    }
    // Key index: the key text, padded to the longest key text.
    const DvKeyIndexType* keyType = static_cast<const DvKeyIndexType*>(type);
    int longest = keyType->getMaxStringLength();
    size_t width = longest > 0 ? size_t(longest) : 0;
    if (keyType->isNull(cell)) return writePadded("?", 1, width);
    const char* text = keyType->stringValue(cell, DV_STRING_PRECISE, nullptr);
    return writePadded(text, std::strlen(text), width);
}

dvError DvFixedFileSink::accept(void** values)
{
    FATAL_ASSERT(_input_spec);
    for (unsigned i = 0; i < _input_spec->nAttribs(); i++) {
        const DvDataType* type = _input_spec->getType(i);
        dvCount count = 1;
        if (isFixedVector(type)) {
            count = static_cast<const DvVectorType*>(type)->nElements(values[i]);
            type = static_cast<const DvVectorType*>(type)->getSubType();
        }
        const char* cell = static_cast<const char*>(values[i]);
        // Elements lie back to back in the cell. A vector of three floats is read at offsets 0, 4
        // and 8 and fills 3 * 13 = 39 characters.
        for (dvCount k = 0; k < count; k++, cell += type->size())
            if (!writeElement(type, cell)) return setErrorStatus();
    }
    // The result needs no test of its own: a failed fputc sets the error indicator that
    // setErrorStatus reads next.
    std::fputc('\n', _fp);
    return setErrorStatus();
}
