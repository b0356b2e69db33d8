// An array-valued column computed by an expression, indexed by keys.
#ifndef LIB_CF_CFARRAYEXPVAR_H
#define LIB_CF_CFARRAYEXPVAR_H

#include "lib/cf/CfExpVar.h"

class CfKeyVar;
class DvFixedVectorType;

//! Array expression variable.
class CfArrayExpVar : public CfExpVar {
    DV_BASE_HEADER(CfArrayExpVar)

public:
    //! With an empty key list.
    CfArrayExpVar(DvName name, DvFixedVectorType* type, DvExp* exp, int error);
    ~CfArrayExpVar() override;

    //! Appends a key that indexes the array.
    void addKey(CfKeyVar* key);
    //! The keys, in order.
    CfVarList* getKeys() const { return _keys; }

private:
    CfVarList* _keys;  //!< held
};

#endif
