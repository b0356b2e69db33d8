// The header of a quark table's pooled block (private to the table).
#ifndef LIB_DV_MISC_DVQUARKPOOL_H
#define LIB_DV_MISC_DVQUARKPOOL_H

#include "lib/dv/misc/DvQuarkTable.h"

// A pooled block: this header, then the data bytes. Link words inside the
// data are kept as big-endian quarks, so a pool's bytes are saved verbatim.
struct DvQuarkTable::Pool {
    int32_t used;   //!< data bytes in use
    int32_t size;   //!< data bytes available
    uint32_t base;  //!< quark of data[0]
    uint32_t pad;   //!< keeps the header at 16 bytes
    //! The data bytes after the header.
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

static_assert(sizeof(DvQuarkTable::Pool) == 16, "pool header is 16 bytes");

#endif
