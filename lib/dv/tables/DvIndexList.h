// A list of row numbers: a selection or an ordering of a table's rows,
// shown through index views instead of copying cells.
#ifndef LIB_DV_TABLES_DVINDEXLIST_H
#define LIB_DV_TABLES_DVINDEXLIST_H

#include "lib/dv/misc/DvBase.h"

class DvExp;
class DvTable;

//! Row number list.
class DvIndexList : public DvBase {
    DV_BASE_HEADER(DvIndexList)

public:
    //! Count n, room for the larger of n and capacity; entries unset.
    DvIndexList(unsigned n, unsigned capacity);
    ~DvIndexList() override;

    //! Sets the count; exact reallocates to n, otherwise grows by doubling.
    void setIndices(unsigned n, char exact);

    unsigned* indices() const { return _indices; }        //!< the row numbers
    unsigned count() const { return _count; }             //!< entries in use
    unsigned capacity() const { return _capacity; }       //!< room
    //! Entry i (below the count).
    unsigned operator[](unsigned i) const
    {
        FATAL_ASSERT(i < _count);
        return _indices[i];
    }

    //! The rows of table on which exp holds, ascending (count 0); with no
    //! match null when nullWhenNone is set, else an empty list.
    static DvIndexList* createSearchList(DvTable* table, DvExp* exp, char nullWhenNone);

protected:
    unsigned* _indices;   //!< malloc'ed row numbers
    unsigned _count;      //!< entries in use
    unsigned _capacity;   //!< room, never below the count
};

#endif
