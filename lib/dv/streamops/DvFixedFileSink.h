// Writes records as lines of fixed-width fields without separators. Only
// numbers, fixed strings, key indices, date-times and fixed vectors of
// them have a fixed width.
#ifndef LIB_DV_STREAMOPS_DVFIXEDFILESINK_H
#define LIB_DV_STREAMOPS_DVFIXEDFILESINK_H

#include "lib/dv/streamops/DvFileSink.h"

class DvDataType;

//! Fixed width ASCII file data sink.
class DvFixedFileSink : public DvFileSink {
    DV_BASE_HEADER(DvFixedFileSink)

public:
    DvFixedFileSink() {}
    ~DvFixedFileSink() override;

    //! -5 unless every attribute (or vector element) has a fixed width.
    dvError init_subclass() override;
    //! Writes one line; -6 when a write failed.
    dvError accept(void** values) override;

private:
    //! Writes one element of type; false when the write failed.
    bool writeElement(const DvDataType* type, const void* cell);
    //! Writes text and blanks up to width; false when the write failed.
    bool writePadded(const char* text, size_t maxChars, size_t width);
};

#endif
