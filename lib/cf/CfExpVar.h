// A column computed by an expression. When the expression's type is not
// the declared one, the variable holds a conversion of it.
#ifndef LIB_CF_CFEXPVAR_H
#define LIB_CF_CFEXPVAR_H

#include "lib/cf/CfVar.h"

class CfVarList;
class DvExp;

//! Expression variable.
class CfExpVar : public CfVar {
    DV_BASE_HEADER(CfExpVar)

public:
    //! exp (held, wrapped in a conversion to type when needed); the error
    //! is error, else the expression's, else the conversion's.
    CfExpVar(DvName name, DvDataType* type, DvExp* exp, int error);
    ~CfExpVar() override;

    //! The (converted) expression.
    DvExp* getExp() const { return _exp; }

    //! Arrays of the expressions and the column names of a list of
    //! expression variables, borrowed from them (for the computed-column
    //! operation); free with freeExpList.
    static void makeExpList(CfVarList* varList, DvExp**& exps, char**& names, unsigned& n);
    //! Frees the two arrays (not what they point to).
    static void freeExpList(DvExp** exps, char** names);

protected:
    DvExp* _exp;  //!< held
};

#endif
