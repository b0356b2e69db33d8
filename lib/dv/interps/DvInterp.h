// Maps a source value through ascending from-values to to-values. Constant
// lists (the usual case) are evaluated once at construction, so a row costs
// one source evaluation, one lookup and one interpolation or copy.
#ifndef LIB_DV_INTERPS_DVINTERP_H
#define LIB_DV_INTERPS_DVINTERP_H

#include "lib/dv/exps/DvExp.h"
#include "lib/dv/exps/DvTypedExpList.h"

//! Abstract interpolation map.
class DvInterp : public DvExp {
    DV_BASE_HEADER(DvInterp)

public:
    ~DvInterp() override;

    void* evaluateInternal(DvEvalState* state) override;
    //! Writes the value for a non-null sourceValue into the node's buffer.
    virtual void interpEvaluate(void* sourceValue, DvEvalState* state) = 0;

    //! The value returned for a null source (its bytes are copied; a text
    //! stays the caller's).
    void setNullReturn(const void* cell);

protected:
    //! source mapped through fromMap to toMap (equal lengths).
    DvInterp(DvExp* source, DvTypedExpList* fromMap, DvTypedExpList* toMap);

    //! The from-list's common type.
    DvDataType* fromType() const { return _fromType; }

private:
    //! Takes the constant lists' values and checks their order.
    void takeConstantValues();
    //! Lets go of what the node holds (its destructor's work).
    void release();

protected:
    DvValue _nullReturn;         //!< value for a null source
    DvExp* _source;              //!< referenced, converted to the from-type
    DvTypedExpList* _fromMap;    //!< referenced from-values
    DvTypedExpList* _toMap;      //!< referenced to-values
    const void** _fromValues;    //!< owned; current from-member values
    const void** _toValues;      //!< owned; current to-member values
    Boolean _fromConstant;       //!< from-values taken at construction
    Boolean _toConstant;         //!< to-values taken at construction
    DvDataType* _fromType;       //!< the from-list's type (held by the list)
    Boolean _nullReturnOwned;    //!< _nullReturn holds memory of its own (a null text)
};

#endif
