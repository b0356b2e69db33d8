// The value every token and nonterminal of the configuration grammar
// carries. The lexer writes texts, numbers and characters into one cell of
// this type; the grammar's stack holds one per symbol.
//
// Ownership on the stack: a text is a heap copy that the stack owns; every
// object pointer holds one reference. An action takes what it uses off the
// stack first (ParserText, ParserHeld), so that an error thrown while it
// runs leaves each value owned exactly once.
#ifndef TERROV_PARSER_PARSERVALUE_H
#define TERROV_PARSER_PARSERVALUE_H

#include <cstdlib>
#include <memory>

#include "terrov/geo/GeoRef.h"

class CfArrayDimension;
class CfColorList;
class CfColorValueList;
class CfKeyVar;
class CfVar;
class CfVarList;
class DvDataType;
class DvExp;
class DvExpList;

//! An expression node and the depth of the tree below it.
struct ParserExp {
    DvExp* exp;      //!< referenced
    unsigned depth;  //!< 1 for a leaf
};

//! A colour's three components.
struct ParserColor {
    float r, g, b;
};

//! One grammar value.
union ParserValue {
    char* text;               //!< identifiers and quoted strings (heap copies)
    int intVal;               //!< integers
    double doubleVal;         //!< floating numbers
    char charVal;             //!< characters, separators (0: none)
    ParserColor color;        //!< a colour name's components
    ParserExp exp;            //!< expressions
    DvExpList* expList;       //!< expression lists
    CfVar* var;               //!< variables
    CfKeyVar* keyVar;         //!< key variables
    DvDataType* type;         //!< types
    CfArrayDimension* dim;    //!< dimensions
    CfVarList* varList;       //!< variable lists
    CfColorValueList* values;  //!< scale and bucket lists
    CfColorList* colors;      //!< colour lists
};

//! Frees a heap text.
struct ParserTextFree {
    void operator()(char* text) const { std::free(text); }
};
//! An owned heap text.
typedef std::unique_ptr<char, ParserTextFree> ParserText;

//! Takes the text off a stack slot.
inline ParserText takeText(char*& slot)
{
    ParserText text(slot);
    slot = nullptr;
    return text;
}

//! Takes the reference a stack slot holds.
template <typename T>
GeoRef<T> takeHeld(T*& slot)
{
    GeoRef<T> held(slot);
    DvRef::unrefIf(slot);
    slot = nullptr;
    return held;
}

//! Gives a stack slot a reference of its own on object.
template <typename T>
T* giveHeld(T* object)
{
    DvRef::refIf(object);
    return object;
}

#endif
