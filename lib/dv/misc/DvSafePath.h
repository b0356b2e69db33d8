// The saved form of a path: per entry its class and a few strings, written
// as one line of text, read back, and resolved against the current objects
// as far as its entries can still be found.
#ifndef LIB_DV_MISC_DVSAFEPATH_H
#define LIB_DV_MISC_DVSAFEPATH_H

#include <cstdint>
#include <cstdio>

#include "lib/dv/misc/DvSafePathEntry.h"

class DvPathEntry;

//! A saved path.
class DvSafePath : public DvBase {
    DV_BASE_HEADER(DvSafePath)

public:
    //! One saved entry per entry of path.
    explicit DvSafePath(DvPath* path);
    //! n empty entries (filled by the reader).
    explicit DvSafePath(unsigned n);
    ~DvSafePath() override;

    //! Writes the text, without a line end.
    void saveToFile(FILE* file) const;
    //! Reads one saved path at s and advances s past it; a new safe path
    //! (count 0), or null when the text is not a saved path.
    static DvSafePath* restoreFromString(char*& s);
    //! A new path (count 0) of the entries that resolve, in order, with
    //! first standing for saved entry 0.
    DvPath* getDvPath(DvPathEntry* first);
    //! The last string of the last entry that has strings, or null.
    const char* getFriendlyDescription() const;

    //! Resolves saved entry 0 as first and appends it to path.
    Boolean convertDvSafePathEntry(DvPath* path, DvPathEntry* first);
    //! Resolves saved entry index against path and appends it.
    Boolean convertDvSafePathEntry(DvPath* path, unsigned index);

    //! Saved entry index.
    DvSafePathEntry* getEntry(unsigned index) const
    {
        FATAL_ASSERT(index < _length);
        return &_entries[index];
    }
    //! Number of entries.
    unsigned getLength() const { return _length; }

private:
    DvSafePathEntry* _entries;  //!< array new'ed
    uint32_t _length;           //!< number of entries
};

#endif
