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
    //! Describes the entry for the saved path text.
    void getStringDescription(DvPath* path, unsigned index, char*& string,
                              char**& strings, unsigned& nStrings) override;
    //! Resolves a saved entry (saved path text).
    static Boolean convertDvSafePathEntry(DvSafePath* safePath, DvPath* path, DvPathEntry* first);
    //! Resolves a saved entry at index (saved path text).
    static Boolean convertDvSafePathEntry(DvSafePath* safePath, DvPath* path, unsigned index);

private:
    uint32_t _row;  //!< row number
};

#endif
