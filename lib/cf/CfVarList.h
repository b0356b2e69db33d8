// An ordered list of variables, each held, found by name or position.
#ifndef LIB_CF_CFVARLIST_H
#define LIB_CF_CFVARLIST_H

#include "lib/dv/misc/DvBase.h"
#include "lib/dv/misc/DvName.h"

class CfVar;
class DvTable;

//! Variable list.
class CfVarList : public DvBase {
    DV_BASE_HEADER(CfVarList)

public:
    //! Empty, with room for capacity variables (5 when 0).
    explicit CfVarList(unsigned capacity);
    ~CfVarList() override;

    //! Appends var (held).
    void addVar(CfVar* var);
    //! Appends var unless one of the same name and the very same type
    //! object is in the list; whether it was added.
    Boolean addVarNoDups(CfVar* var);
    //! Appends every variable of varList (a list nobody holds is consumed).
    void addVarList(CfVarList* varList);
    //! The same with addVarNoDups.
    void addVarListNoDups(CfVarList* varList);
    //! Removes var (which must be in the list), keeping the order.
    void deleteVar(CfVar* var);
    //! Puts newVar in the place of oldVar (which must be in the list).
    void replaceVar(CfVar* oldVar, CfVar* newVar);
    //! The first variable named name, or null.
    CfVar* findVar(DvName name) const;

    //! Variable n (below size).
    CfVar* operator[](unsigned n) const;
    //! Number of variables.
    unsigned size() const { return _nVars; }
    //! Room before the array grows.
    unsigned capacity() const { return _mallocedVars; }

    //! The table's column index of each variable's source name (with
    //! unique, each name once); free with freeIndexList.
    static void makeIndexList(DvTable* table, CfVarList* vars, unsigned*& columnIndices,
                              unsigned& nIndices, char unique);
    //! Frees an array made by makeIndexList.
    static void freeIndexList(unsigned* columnIndices);

private:
    unsigned indexOf(const CfVar* var) const;

    CfVar** _vars;            //!< held variables
    unsigned _nVars;          //!< in use
    unsigned _mallocedVars;   //!< room
};

#endif
