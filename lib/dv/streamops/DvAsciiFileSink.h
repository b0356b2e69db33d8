// Writes records as TAB-delimited text lines, the delimited data file
// without backslash escapes. Key-index cells are written as row numbers.
#ifndef LIB_DV_STREAMOPS_DVASCIIFILESINK_H
#define LIB_DV_STREAMOPS_DVASCIIFILESINK_H

#include "lib/dv/streamops/DvFileSink.h"

class DvIntType;

//! Delimited ASCII file data sink.
class DvAsciiFileSink : public DvFileSink {
    DV_BASE_HEADER(DvAsciiFileSink)

public:
    DvAsciiFileSink();
    ~DvAsciiFileSink() override;

    //! Writes one line; -6 when a write failed.
    dvError accept(void** values) override;

private:
    DvIntType* _intType;  //!< prints key-index cells as numbers; referenced
};

#endif
