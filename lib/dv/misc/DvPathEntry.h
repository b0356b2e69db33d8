// An object that may stand in a path (tables, hierarchies, table rows,
// table arrays). Each kind checks its place when appended and describes
// itself for the saved path text.
#ifndef LIB_DV_MISC_DVPATHENTRY_H
#define LIB_DV_MISC_DVPATHENTRY_H

#include "lib/dv/misc/DvBase.h"

class DvPath;
class DvSafePath;

//! Base of every path entry kind.
class DvPathEntry : public DvBase {
    DV_BASE_HEADER(DvPathEntry)

public:
    ~DvPathEntry() override;

    //! True when this entry may stand at index of path (it is already there).
    virtual Boolean checkInPath(DvPath* path, unsigned index);
    //! Describes the entry by one malloc'ed string, or an array of them with
    //! its count, or nothing; the caller frees what it gets.
    virtual void getStringDescription(DvPath* path, unsigned index, char*& string,
                                      char**& strings, unsigned& nStrings);

    //! Saveable kinds hide these two with their own: resolve saved entry 0
    //! of safePath as first, or saved entry index against path, appending
    //! to path; the base forms are never reached.
    static Boolean convertDvSafePathEntry(DvSafePath* safePath, DvPath* path, DvPathEntry* first);
    static Boolean convertDvSafePathEntry(DvSafePath* safePath, DvPath* path, unsigned index);

    //! True when index > 0 and the entry before index is of class type.
    Boolean checkParentInPath(DvPath* path, unsigned index, DvTypeId type);

protected:
    DvPathEntry() {}
};

#endif
