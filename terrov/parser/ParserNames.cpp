// Actions of the input and expressions sections that name things: the
// input section's start and file, keys and variables looked up and
// declared, array types, and the computed-column operation.
#include <cstdint>
#include <string>

#include "lib/cf/CfArrayDimension.h"
#include "lib/cf/CfArrayExpVar.h"
#include "lib/cf/CfArrayVar.h"
#include "lib/cf/CfExpVar.h"
#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/parser/CfLex.h"
#include "terrov/parser/Parser.h"

namespace {

// Largest cell of an array variable, in bytes (cell sizes are 32-bit).
constexpr uint64_t MAX_ARRAY_BYTES = 0x7FFFFFFF;

}  // namespace

void Parser::beginInputSection()
{
    if (_theInputSpec) error("Only one Input Section is allowed.");
    _theInputSpec.reset(new CfInputSpec);
    loadConfig("input.terrov.options");
}

void Parser::fileStatement(const char* name)
{
    if (!*name) error("'file' must name a non-null filename.");
    _theInputSpec->setFile(name);
    const char* dir = _theLexer->getSearchDir();
    _theInputSpec->setFilePath(dir ? &dir : nullptr, dir ? 1 : 0);
}

GeoRef<CfKeyVar> Parser::findKey(const char* name)
{
    CfVar* key = _keyVars->findVar(DvName(name));
    if (!key) errorPrintf("Could not find enum \"%s\".", name);
    return GeoRef<CfKeyVar>(static_cast<CfKeyVar*>(key));
}

void Parser::checkNewName(const char* name)
{
    DvName key(name);
    if (_declaredVars->findVar(key) || (_expVars && _expVars->findVar(key)) ||
        _keyVars->findVar(key))
        errorPrintf("Variable name \"%s\" already in use.", name);
}

GeoRef<CfVar> Parser::findVar(const char* name)
{
    DvName key(name);
    CfVar* var = _expVars ? _expVars->findVar(key) : nullptr;
    if (!var) var = _declaredVars->findVar(key);
    if (!var) errorPrintf("could not find variable \"%s\"", name);
    return GeoRef<CfVar>(var);
}

GeoRef<DvDataType> Parser::makeKeyIndexType(CfKeyVar* key)
{
    return GeoRef<DvDataType>(new DvKeyIndexType(key->getKeyTable(), key->getName()));
}

// The key's values with a null row in front, made once per key and shared
// by every "null" dimension over it.
GeoRef<CfArrayDimension> Parser::makeNullDimension(CfKeyVar* key)
{
    std::string name = "#NULL#";
    name += static_cast<const char*>(key->getName());
    CfVar* nullKey = _keyVars->findVar(DvName(name.c_str()));
    if (!nullKey) {
        GeoRef<CfKeyVar> made(new CfKeyVar(DvName(name.c_str()), key->getNullTable(), 0, nullptr));
        made->addNarrowName(key->getName());
        _keyVars->addVar(made.get());
        nullKey = made.get();
    }
    return GeoRef<CfArrayDimension>(new CfArrayDimension(static_cast<CfKeyVar*>(nullKey)));
}

GeoRef<DvFixedVectorType> Parser::makeArrayType(DvDataType* type, CfArrayDimension* dim1,
                                                CfArrayDimension* dim2, char separator)
{
    uint64_t count = dim1->getSize();
    if (dim2) count *= dim2->getSize();
    // The element count and the cell size are 32-bit: refuse what would wrap.
    if (count * type->size() > MAX_ARRAY_BYTES) error("Array variable is too large.");
    GeoRef<DvFixedVectorType> vector(new DvFixedVectorType(type, unsigned(count)));
    if (separator) {
        vector->setInputSeparator(separator);
        vector->setOutputSeparator(separator);
    }
    return vector;
}

GeoRef<CfVar> Parser::declareVar(DvDataType* type, const char* name, CfArrayDimension* dim1,
                                 CfArrayDimension* dim2, char separator)
{
    if (!dim1) {
        GeoRef<CfVar> var(new CfVar(DvName(name), type, 0));
        checkVar(var.get());
        return var;
    }
    GeoRef<DvFixedVectorType> vector = makeArrayType(type, dim1, dim2, separator);
    GeoRef<CfArrayVar> var(new CfArrayVar(DvName(name), vector.get(), 0));
    checkVar(var.get());
    for (CfArrayDimension* dim : {dim1, dim2})
        if (dim && dim->getKeyVar()) var->addKey(dim->getKeyVar());
    return GeoRef<CfVar>(var.get());
}

void Parser::addDeclaredVar(CfVar* var)
{
    _theInputSpec->addVar(var);
    _declaredVars->addVar(var);
}

GeoRef<CfVar> Parser::defineExpVar(DvDataType* type, const char* name, CfArrayDimension* dim1,
                                   CfArrayDimension* dim2, DvExp* exp)
{
    if (!dim1) {
        GeoRef<CfVar> var(new CfExpVar(DvName(name), type, exp, 0));
        checkVar(var.get());
        return var;
    }
    GeoRef<DvFixedVectorType> vector = makeArrayType(type, dim1, dim2, 0);
    GeoRef<CfArrayExpVar> var(new CfArrayExpVar(DvName(name), vector.get(), exp, 0));
    checkVar(var.get());
    for (CfArrayDimension* dim : {dim1, dim2})
        if (dim && dim->getKeyVar()) var->addKey(dim->getKeyVar());
    return GeoRef<CfVar>(var.get());
}

// The computed variables join the declared ones (so sliders and the view
// map section see them) and become one computed-column operation.
void Parser::finishExpressions(CfVarList* list)
{
    _declaredVars->addVarList(list);
    DvExp** exps = nullptr;
    char** names = nullptr;
    unsigned n = 0;
    CfExpVar::makeExpList(list, exps, names, n);
    _expOp.reset(new DvExpOp(exps, names, n));
    CfExpVar::freeExpList(exps, names);
}
