// An ordered list of expressions, each referenced: message members, scale
// points. The first member error is kept as the list's.
#ifndef LIB_DV_EXPS_DVEXPLIST_H
#define LIB_DV_EXPS_DVEXPLIST_H

#include "lib/dv/exps/DvExp.h"

//! List of expressions.
class DvExpList : public DvBase {
    DV_BASE_HEADER(DvExpList)

public:
    //! Empty, with room for initialCapacity (10 when 0).
    explicit DvExpList(dvCount initialCapacity = 0);
    //! The nExps members of exps, in order.
    DvExpList(DvExp** exps, dvCount nExps);
    ~DvExpList() override;

    //! Appends and references exp; grows by 10 when full.
    void addExp(DvExp* exp);
    //! True when every member is constant (also when empty).
    Boolean isConstant() const;
    //! Members in use.
    dvCount nExps() const { return _nExps; }
    //! Member i.
    DvExp* operator[](dvCount i) const
    {
        FATAL_ASSERT(i < _nExps);
        return _exps[i];
    }
    //! 0 or the first error a member carried when added.
    dvError getError() const { return _error; }

protected:
    DvExp** _exps;            //!< malloc'ed; each referenced
    dvCount _nExps;           //!< in use
    dvCount _nExpsMalloced;   //!< room
    dvError _error;           //!< first member error
};

#endif
