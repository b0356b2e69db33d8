// A sequence of path entries naming one picked or found item, outermost
// container first. Entries are appended and removed at the end only.
#ifndef LIB_DV_MISC_DVPATH_H
#define LIB_DV_MISC_DVPATH_H

#include <cstdint>

#include "lib/dv/misc/DvPathEntry.h"

//! A path of referenced entries.
class DvPath : public DvBase {
    DV_BASE_HEADER(DvPath)

public:
    //! An empty path with room for n entries.
    explicit DvPath(unsigned n = 0);
    ~DvPath() override;

    //! Appends and references entry; a refused place stops the program.
    void addEntry(DvPathEntry* entry);
    //! Releases the entries from newLength on.
    void truncate(unsigned newLength);
    //! Removes and releases the last entry.
    void removeLastEntry()
    {
        FATAL_ASSERT(_length > 0);
        truncate(_length - 1);
    }
    //! A new path (count 0) holding the same entries.
    DvPath* copy() const { return copy(_length); }
    //! A new path (count 0) holding the first min(n, length) entries.
    DvPath* copy(unsigned n) const;

    //! Entry index (below the length).
    DvPathEntry* getEntry(unsigned index) const
    {
        FATAL_ASSERT(index < _length);
        return _entries[index];
    }
    //! Number of entries.
    unsigned getLength() const { return _length; }
    //! Room of the entry array.
    unsigned getMallocedLength() const { return _mallocedLength; }

private:
    DvPathEntry** _entries;    //!< malloc'ed; every entry referenced
    uint32_t _length;          //!< entries in use
    uint32_t _mallocedLength;  //!< room
};

#endif
