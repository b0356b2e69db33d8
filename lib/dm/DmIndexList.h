// Names one element of a multi-dimensional field: one index per dimension,
// at most five.
#ifndef LIB_DM_DMINDEXLIST_H
#define LIB_DM_DMINDEXLIST_H

#include "platform/base/FatalAssert.h"

//! Up to five indices.
class DmIndexList {
public:
    //! Most dimensions a field has.
    static constexpr unsigned MAX_INDICES = 5;

    //! One index, 0.
    DmIndexList() : _indices{0, 0, 0, 0, 0}, _num(1) {}

    //! Number of indices.
    unsigned getNum() const { return _num; }
    //! Sets the number of indices (at most five).
    void setNum(unsigned num)
    {
        FATAL_ASSERT(num<=5);
        _num = num;
    }
    //! Index i (below the number).
    unsigned& operator[](unsigned i)
    {
        FATAL_ASSERT(i < _num);
        return _indices[i];
    }
    //! Index i (below the number).
    unsigned operator[](unsigned i) const
    {
        FATAL_ASSERT(i < _num);
        return _indices[i];
    }

private:
    unsigned _indices[MAX_INDICES];  //!< the indices
    unsigned _num;                   //!< how many are used
};

#endif
