// The aggregate columns of a grouping operator: which aggregate runs over
// which source column, and the result column's name.
#ifndef LIB_DV_AGGS_DVAGGCOLUMNLIST_H
#define LIB_DV_AGGS_DVAGGCOLUMNLIST_H

#include "lib/dv/misc/DvName.h"
#include "platform/base/FatalAssert.h"

class DvAgg;

//! List of aggregate columns (a plain member, not counted).
class DvAggColumnList {
public:
    //! Room for initial entries (0: 5).
    explicit DvAggColumnList(int initial);
    ~DvAggColumnList();
    DvAggColumnList(const DvAggColumnList&) = delete;
    DvAggColumnList& operator=(const DvAggColumnList&) = delete;

    //! Appends (referencing agg); returns the entry's index.
    unsigned addAgg(DvAgg* agg, unsigned column, DvName name);

    unsigned nAggs() const { return _nAggs; }                   //!< entries
    unsigned aggsAllocated() const { return _aggsAllocated; }   //!< room
    //! Source column of entry i.
    unsigned columnIndex(unsigned i) const
    {
        FATAL_ASSERT(i < _nAggs);
        return _aggs[i].column;
    }
    //! Aggregate of entry i.
    DvAgg* agg(unsigned i) const
    {
        FATAL_ASSERT(i < _nAggs);
        return _aggs[i].agg;
    }
    //! Result column name of entry i (may be null).
    DvName name(unsigned i) const
    {
        FATAL_ASSERT(i < _nAggs);
        return _aggs[i].name;
    }

private:
    //! One entry.
    struct Entry {
        DvAgg* agg;       //!< referenced
        unsigned column;  //!< source column index
        DvName name;      //!< may be null
    };

    Entry* _aggs;             //!< malloc'ed entries
    unsigned _nAggs;          //!< entries in use
    unsigned _aggsAllocated;  //!< room
};

#endif
