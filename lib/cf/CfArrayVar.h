// A declared array-valued column: fixed vectors indexed by the keys of its
// dimensions, in order.
#ifndef LIB_CF_CFARRAYVAR_H
#define LIB_CF_CFARRAYVAR_H

#include "lib/cf/CfVar.h"

class CfKeyVar;
class CfVarList;
class DvFixedVectorType;

//! Array variable.
class CfArrayVar : public CfVar {
    DV_BASE_HEADER(CfArrayVar)

public:
    //! With an empty key list.
    CfArrayVar(DvName name, DvFixedVectorType* type, int error);
    ~CfArrayVar() override;

    //! Appends a key that indexes the array.
    void addKey(CfKeyVar* key);
    //! The keys, in order.
    CfVarList* getKeys() const { return _keys; }

private:
    CfVarList* _keys;  //!< held
};

#endif
