// The path entry naming one row of the table standing directly before it.
#ifndef LIB_DV_TABLES_DVTABLEROWPATHENTRY_H
#define LIB_DV_TABLES_DVTABLEROWPATHENTRY_H

#include <cstdint>

#include "lib/dv/misc/DvPathEntry.h"

//! A row entry of a path.
class DvTableRowPathEntry : public DvPathEntry {
    DV_BASE_HEADER(DvTableRowPathEntry)

public:
    explicit DvTableRowPathEntry(unsigned row) : _row(row) {}
    ~DvTableRowPathEntry() override;

    //! The row of the table before this entry.
    unsigned getRow() const { return _row; }
    //! Only directly after a table of any kind.
    Boolean checkInPath(DvPath* path, unsigned index) override;

private:
    uint32_t _row;  //!< row number
};

#endif
