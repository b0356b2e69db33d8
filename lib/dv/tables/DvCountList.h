// A growable list of unsigned values with a fast membership mask for
// values below 32.
#ifndef LIB_DV_TABLES_DVCOUNTLIST_H
#define LIB_DV_TABLES_DVCOUNTLIST_H

#include <cstdint>

#include "lib/dv/misc/DvBase.h"

//! List of unsigned values.
class DvCountList : public DvBase {
    DV_BASE_HEADER(DvCountList)

public:
    //! Empty, room for n values (5 when n is 0).
    explicit DvCountList(unsigned n = 0);
    //! The given values, in order.
    DvCountList(const unsigned* values, unsigned n);
    ~DvCountList() override;

    //! Appends v.
    void addCount(unsigned v);
    //! Appends each of values.
    void addCounts(const unsigned* counts, unsigned n);
    //! True when v is in the list.
    Boolean inList(unsigned v) const;

    unsigned nCounts() const { return _nCounts; }               //!< number of values
    unsigned mallocedCounts() const { return _mallocedCounts; } //!< room
    //! Value i (below the count).
    unsigned count(unsigned i) const
    {
        FATAL_ASSERT(i < _nCounts);
        return _counts[i];
    }
    //! The values.
    const unsigned* counts() const { return _counts; }

protected:
    unsigned _nCounts;         //!< values in use
    unsigned _mallocedCounts;  //!< room
    unsigned* _counts;         //!< malloc'ed values
    uint32_t _mask;            //!< bit v set when v < 32 is in the list
};

#endif
