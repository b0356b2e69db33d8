// A variable of the configuration language: a named column with its cell
// type. A step of building it that failed leaves a library error code for
// the grammar to report.
#ifndef LIB_CF_CFVAR_H
#define LIB_CF_CFVAR_H

#include "lib/dv/misc/DvBase.h"
#include "lib/dv/misc/DvName.h"

class DvDataType;

//! Declared variable.
class CfVar : public DvBase {
    DV_BASE_HEADER(CfVar)

public:
    //! Needs a name, and a type (held) or an error code.
    CfVar(DvName name, DvDataType* type, int error);
    ~CfVar() override;

    //! The name the variable's column has in a table.
    virtual DvName getSourceName() const;
    //! True when the type (a vector's element type) gives doubles and is
    //! not a key index.
    Boolean isNumeric() const;

    DvName getName() const { return _name; }        //!< the declared name
    DvDataType* getType() const { return _type; }   //!< the type, null after an error
    int getError() const { return _error; }         //!< 0, or a library error code

protected:
    DvName _name;       //!< declared name
    DvDataType* _type;  //!< held; may be null when _error is set
    int _error;         //!< library error code, 0 when sound
};

#endif
