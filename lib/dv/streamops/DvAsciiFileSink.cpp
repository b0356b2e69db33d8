/*
 * Prints each record as one line, taking the types from the input schema, which must be set before
 * the first accept. For each attribute it settles how many values to print and with which type,
 * then writes them to the inherited stream. A failed field or tab ends the record at once, leaving
 * a partial line.
 */
#include "lib/dv/streamops/DvAsciiFileSink.h"

#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvKeyedFixedVectorType.h"

DV_BASE_SOURCE(DvAsciiFileSink, DvFileSink, "Delimited ASCII file data sink")

DvAsciiFileSink::DvAsciiFileSink() : _intType(new DvIntType)
{
    _intType->ref();
}

DvAsciiFileSink::~DvAsciiFileSink()
{
    _intType->unref();
}

dvError DvAsciiFileSink::accept(void** values)
{
    FATAL_ASSERT(_input_spec);
    unsigned n = _input_spec->nAttribs();
    for (unsigned i = 0; i < n; i++) {
        const DvDataType* type = _input_spec->getType(i);
        dvCount count = 1;
        // Keyed vectors (of keyed vectors) print every element flat.
        while (type && type->getTypeId() == DvKeyedFixedVectorType::getClassTypeId()) {
            const DvKeyedFixedVectorType* vector = static_cast<const DvKeyedFixedVectorType*>(type);
            // Nesting multiplies: 3 elements that are vectors of 2 give 6 values with 5 tabs
            // between them. A count of 0 leaves the field empty.
            count *= vector->nElements(values[i]);
            type = vector->getSubType();
        }
        // Comes after the unwrapping so that key indices inside vectors print as numbers too.
        if (type && type->getTypeId() == DvKeyIndexType::getClassTypeId()) type = _intType;
        const char* format = nullptr;
        if (type && type->getTypeId() == DvDateTimeType::getClassTypeId())
            format = DvDateTimeDefaultFormatString;
        for (dvCount k = 0; k < count; k++) {
            const void* cell = count < 2 ? values[i] : type->index(values[i], k);
            // Stands in when there is no type or no text, keeping later fields in place.
            const char* text = "***";
            if (type && type->supportsStringValue()) {
                text = type->stringValue(cell, DV_STRING_PRECISE, format);
                if (text == nullptr) text = "***";
            }
            if (k > 0 && std::fputc('\t', _fp) == EOF) return setErrorStatus();
            if (std::fputs(text, _fp) == EOF) return setErrorStatus();
        }
        if (i + 1 < n && std::fputc('\t', _fp) == EOF) return setErrorStatus();
    }
    std::fputc('\n', _fp);
    return setErrorStatus();
}
