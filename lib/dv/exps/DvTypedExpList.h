// A list whose members are brought to one common type, fixed on the first
// call of type(): members of other types are replaced by conversions.
#ifndef LIB_DV_EXPS_DVTYPEDEXPLIST_H
#define LIB_DV_EXPS_DVTYPEDEXPLIST_H

#include "lib/dv/exps/DvExpList.h"

//! Typed list of expressions.
class DvTypedExpList : public DvExpList {
    DV_BASE_HEADER(DvTypedExpList)

public:
    //! Empty, with room for initialCapacity (10 when 0).
    explicit DvTypedExpList(dvCount initialCapacity = 0)
        : DvExpList(initialCapacity), _calledType(false), _type(nullptr) {}
    ~DvTypedExpList() override;

    //! Appends exp (only before the type is fixed).
    void addExp(DvExp* exp)
    {
        FATAL_ASSERT(!_calledType);
        DvExpList::addExp(exp);
    }
    //! Member i (only once the type is fixed).
    DvExp* operator[](dvCount i) const
    {
        FATAL_ASSERT(_calledType);
        return DvExpList::operator[](i);
    }
    //! Fixes the common type on the first call (wanted first, when given)
    //! and returns it unchanged afterwards.
    DvDataType* type(DvDataType* wanted);

private:
    Boolean _calledType;  //!< the type is fixed
    DvDataType* _type;    //!< referenced common type once fixed
};

#endif
