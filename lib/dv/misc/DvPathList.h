// A growing list of referenced paths (the results of a search).
#ifndef LIB_DV_MISC_DVPATHLIST_H
#define LIB_DV_MISC_DVPATHLIST_H

#include <cstdint>

#include "lib/dv/misc/DvPath.h"

//! A list of paths.
class DvPathList : public DvBase {
    DV_BASE_HEADER(DvPathList)

public:
    //! An empty list with room for n paths (5 when n is 0).
    explicit DvPathList(unsigned n = 0);
    ~DvPathList() override;

    //! Appends and references path.
    void addPath(DvPath* path);
    //! Number of paths.
    unsigned getNPaths() const { return _nPaths; }
    //! Path i (below the count).
    DvPath* getPath(unsigned i) const
    {
        FATAL_ASSERT(i < _nPaths);
        return _paths[i];
    }
    //! Room of the path array.
    unsigned getMallocedPaths() const { return _mallocedPaths; }

private:
    uint32_t _nPaths;         //!< paths in use
    uint32_t _mallocedPaths;  //!< room
    DvPath** _paths;          //!< malloc'ed; every path referenced
};

#endif
