/*
 * Keeps an ordered, growing array of variables with one reference per entry: adding takes it,
 * removal or destruction gives it back. The list-merging methods go through the single-variable
 * ones, so growth and counting happen in addVar alone. makeIndexList maps such a list to column
 * positions in a table.
 */
#include "lib/cf/CfVarList.h"

#include <cstdlib>
#include <cstring>

#include "lib/cf/CfVar.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: CfVarList.cpp,v 1.1 $");

DV_BASE_SOURCE(CfVarList, DvBase, "CfVarList")

CfVarList::CfVarList(unsigned capacity) : _vars(nullptr), _nVars(0), _mallocedVars(capacity ? capacity : 5)
{
    _vars = static_cast<CfVar**>(std::malloc(sizeof(CfVar*) * _mallocedVars));
    FATAL_ASSERT(_vars);
}

CfVarList::~CfVarList()
{
    for (unsigned i = 0; i < _nVars; i++) _vars[i]->unref();
    std::free(_vars);
}

void CfVarList::addVar(CfVar* var)
{
    FATAL_ASSERT(var);
    if (_nVars == _mallocedVars) {
        // Doubling keeps appends cheap: a default list grows from 5 to 10, then 20. The capacity
        // is at least 1 from the constructor, so doubling makes room.
        CfVar** grown = static_cast<CfVar**>(std::realloc(_vars, sizeof(CfVar*) * _mallocedVars * 2));
        FATAL_ASSERT(grown);
        _vars = grown;
        _mallocedVars *= 2;
    }
    var->ref();
    _vars[_nVars++] = var;
    FATAL_ASSERT(_nVars <= _mallocedVars);
}

Boolean CfVarList::addVarNoDups(CfVar* var)
{
    FATAL_ASSERT(var);
    // Types are compared by pointer, so an equal type held in a different object does not count as
    // a duplicate.
    for (unsigned i = 0; i < _nVars; i++)
        if (_vars[i]->getName() == var->getName() && _vars[i]->getType() == var->getType()) return false;
    addVar(var);
    return true;
}

void CfVarList::addVarList(CfVarList* varList)
{
    FATAL_ASSERT(varList);
    // The ref and unref pair frees a list passed in with no holder, after its variables have
    // gained references here; a list held elsewhere survives.
    varList->ref();
    for (unsigned i = 0; i < varList->_nVars; i++) addVar(varList->_vars[i]);
    varList->unref();
}

void CfVarList::addVarListNoDups(CfVarList* varList)
{
    FATAL_ASSERT(varList);
    varList->ref();
    for (unsigned i = 0; i < varList->_nVars; i++) addVarNoDups(varList->_vars[i]);
    varList->unref();
}

unsigned CfVarList::indexOf(const CfVar* var) const
{
    for (unsigned i = 0; i < _nVars; i++)
        if (_vars[i] == var) return i;
    FATAL_ASSERT_TEXT("FALSE");
}

void CfVarList::deleteVar(CfVar* var)
{
    unsigned i = indexOf(var);
    // Closes the gap by moving the later pointers down. With 4 variables and i = 1, two pointers
    // move; for the last variable, none.
    std::memmove(_vars + i, _vars + i + 1, sizeof(CfVar*) * (_nVars - i - 1));
    _nVars--;
    var->unref();
}

void CfVarList::replaceVar(CfVar* oldVar, CfVar* newVar)
{
    unsigned i = indexOf(oldVar);
    // The new reference comes first, so replacing a variable with itself cannot destroy it midway.
    newVar->ref();
    _vars[i] = newVar;
    oldVar->unref();
}

CfVar* CfVarList::findVar(DvName name) const
{
    FATAL_ASSERT(name);
    for (unsigned i = 0; i < _nVars; i++)
        if (_vars[i]->getName() == name) return _vars[i];
    return nullptr;
}

CfVar* CfVarList::operator[](unsigned n) const
{
    FATAL_ASSERT(n < _nVars);
    return _vars[n];
}

void CfVarList::makeIndexList(DvTable* table, CfVarList* vars, unsigned*& columnIndices,
                              unsigned& nIndices, char unique)
{
    unsigned n = vars->size();
    columnIndices = static_cast<unsigned*>(std::malloc(sizeof(unsigned) * (n ? n : 1)));
    FATAL_ASSERT(columnIndices);
    char forward = table->getColumnLookupDirection();
    nIndices = 0;
    for (unsigned i = 0; i < n; i++) {
        DvName name = (*vars)[i]->getSourceName();
        // Without unique, entry i belongs to variable i, repeats included, and nIndices is set
        // after the loop.
        if (!unique) {
            columnIndices[i] = table->findColumnIndex(name, forward);
            FATAL_ASSERT(columnIndices[i] != DV_SEARCH_NO_MATCH);
            continue;
        }
        bool taken = false;
        // Looks for the same source name among earlier variables. Names A, B, A give two indices,
        // so nIndices can end up below n and positions no longer match the list.
        for (unsigned j = 0; j < i && !taken; j++) taken = (*vars)[j]->getSourceName() == name;
        if (taken) continue;
        columnIndices[nIndices] = table->findColumnIndex(name, forward);
        FATAL_ASSERT(columnIndices[nIndices] != DV_SEARCH_NO_MATCH);
        nIndices++;
    }
    if (!unique) nIndices = n;
}

void CfVarList::freeIndexList(unsigned* columnIndices)
{
    std::free(columnIndices);
}
