// One dimension of an array variable: a size, or the key whose table's
// rows index it.
#ifndef LIB_CF_CFARRAYDIMENSION_H
#define LIB_CF_CFARRAYDIMENSION_H

#include "lib/dv/misc/DvBase.h"

class CfKeyVar;

//! Array dimension.
class CfArrayDimension : public DvBase {
    DV_BASE_HEADER(CfArrayDimension)

public:
    //! A dimension of size entries without a key.
    explicit CfArrayDimension(unsigned size);
    //! A dimension over the rows of keyVar's key table (keyVar held).
    explicit CfArrayDimension(CfKeyVar* keyVar);
    ~CfArrayDimension() override;

    unsigned getSize() const { return _size; }         //!< number of entries
    CfKeyVar* getKeyVar() const { return _keyVar; }    //!< the key, or null

private:
    unsigned _size;     //!< entries
    CfKeyVar* _keyVar;  //!< held, or null
};

#endif
