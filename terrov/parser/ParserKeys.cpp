// Key definitions of the input section: the key's type, its values listed
// in braces, or the bounds and the step of a range, checked against the
// type as they are read.
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "terrov/parser/Parser.h"

namespace {

constexpr const char* VALUE_MISMATCH = "Value does not match the declared type.";
constexpr const char* STEP_NOT_POSITIVE = "key 'by' value must be positive value.";

// Room a braced key's column starts with.
constexpr unsigned KEY_COLUMN_ROOM = 100;

bool isA(const DvDataType* type, DvTypeId id)
{
    return type->isSubClass(id);
}

// The types that accept a bound or step written with a fraction; an int key is refused by the
// callers.
bool isFloating(const DvDataType* type)
{
    return isA(type, DvFloatType::getClassTypeId()) || isA(type, DvDoubleType::getClassTypeId());
}

}  // namespace

// Starts a key definition. The assertion holds only if clearActiveKey has ended the previous key.
void Parser::setActiveEnumType(DvDataType* type)
{
    FATAL_ASSERT(!_theActiveEnumType);
    _theActiveEnumType.reset(type);
}

// The date form of setActiveEnumType; it also records the format in which the key's values, bounds
// and step are read.
void Parser::setActiveDateType(const char* format)
{
    FATAL_ASSERT(!_theActiveEnumType);
    _theActiveEnumFormat = format;
    _theActiveEnumType.reset(new DvDateTimeType);
}

// Needs the active type to be set. The addKey methods then append to this column, one row for each
// value in the braces.
void Parser::beginEnumKey(const char* name)
{
    GeoRef<DvTable> table(DvTable::create(DvName(name), 1));
    DvColumn* column =
        new DvColumn(DvName(name), new DvDataColumnStorage(_theActiveEnumType.get(), KEY_COLUMN_ROOM));
    table->addColumn(column);
    _theActiveEnumTable = table;
    // A plain pointer beside the reference that keeps the table, so endEnumKey drops the two
    // together.
    _theActiveEnumColumn = column;
    _inKeyValues = true;
}

void Parser::endEnumKey(const char* name)
{
    GeoRef<CfKeyVar> key(new CfKeyVar(DvName(name), _theActiveEnumTable.get(), 0, nullptr));
    // Runs before the key joins the list, so a key that is refused is not found there by later
    // lookups.
    checkVar(key.get());
    _keyVars->addVar(key.get());
    _inKeyValues = false;
    // No more values follow, so the column can take its final array form.
    _theActiveEnumColumn->array();
    _theActiveEnumTable.reset();
    _theActiveEnumColumn = nullptr;
    clearActiveKey();
}

// Rejects types without an order to step through, such as strings, before a bound is read.
void Parser::beginRangeKey()
{
    DvDataType* type = _theActiveEnumType.get();
    if (!isA(type, DvNumberType::getClassTypeId()) && !isA(type, DvDateTimeType::getClassTypeId()))
        error("Only number and date keys can use the FROM-TO form.");
    // The next two setBound calls fill slot 0 with the lower bound and slot 1 with the upper one.
    _nActiveFromToEnums = 0;
}

// By now both bounds and either the count or the step must be stored, since the whole table is
// built here in one go.
void Parser::endRangeKey(const char* name)
{
    DvName keyName(name);
    GeoRef<DvTable> table = createFromToKeyTable(keyName);
    GeoRef<CfKeyVar> key(new CfKeyVar(keyName, table.get(), 0,
                                      _theActiveEnumFormat ? _theActiveEnumFormat->c_str() : nullptr));
    checkVar(key.get());
    _keyVars->addVar(key.get());
    clearActiveKey();
}

// Emptying the type is what lets the next key pass the assertion in setActiveEnumType or
// setActiveDateType.
void Parser::clearActiveKey()
{
    _theActiveEnumType.reset();
    _theActiveEnumFormat.reset();
    _theActiveStringFromToEnums[0].clear();
    _theActiveStringFromToEnums[1].clear();
    _theActiveStringByValue.clear();
    _nActiveFromToEnums = 0;
}

void Parser::addKeyInt(int value)
{
    DvDataType* type = _theActiveEnumColumn->type();
    // Tested before datap is called, because that call already adds the row.
    if (!type->supportsSetFromInt()) error(VALUE_MISMATCH);
    dvError code = type->setFromInt(_theActiveEnumColumn->datap(_theActiveEnumColumn->nItems()), value);
    if (code) error(dvErrorString(code));
}

void Parser::addKeyDouble(double value)
{
    DvDataType* type = _theActiveEnumColumn->type();
    if (!type->supportsSetFromDouble()) error(VALUE_MISMATCH);
    dvError code =
        type->setFromDouble(_theActiveEnumColumn->datap(_theActiveEnumColumn->nItems()), value);
    if (code) error(dvErrorString(code));
}

// A date is read in the key's format; a text the type cannot read is
// reported rather than kept as whatever the failed read left.
void Parser::addKeyText(const char* text)
{
    DvDataType* type = _theActiveEnumColumn->type();
    dvError code;
    if (isA(type, DvDateTimeType::getClassTypeId())) {
        const char* format = _theActiveEnumFormat ? _theActiveEnumFormat->c_str() : nullptr;
        code = static_cast<DvDateTimeType*>(type)->setFromString(
            _theActiveEnumColumn->datap(_theActiveEnumColumn->nItems()), text, format, 0);
    } else {
        if (!type->supportsSetFromString()) error(VALUE_MISMATCH);
        code = type->setFromString(_theActiveEnumColumn->datap(_theActiveEnumColumn->nItems()),
                                   text, 0);
    }
    if (code) error(dvErrorString(code));
}

// A whole number suits any number key. For a float key with the bounds 1 and 2.5, the 1 is stored
// here as 1.0 and setBoundDouble puts 2.5 in the next slot, as both methods share one index.
void Parser::setBoundInt(int value)
{
    FATAL_ASSERT(_nActiveFromToEnums < 2);
    DvDataType* type = _theActiveEnumType.get();
    if (isA(type, DvIntType::getClassTypeId()))
        _intFromTo[_nActiveFromToEnums++] = value;
    else if (isA(type, DvNumberType::getClassTypeId()))
        _doubleFromTo[_nActiveFromToEnums++] = value;
    else
        error(VALUE_MISMATCH);
}

void Parser::setBoundDouble(double value)
{
    FATAL_ASSERT(_nActiveFromToEnums < 2);
    if (!isFloating(_theActiveEnumType.get())) error(VALUE_MISMATCH);
    _doubleFromTo[_nActiveFromToEnums++] = value;
}

// The text is kept as written and converted only when the table is built; checking it now reports
// a bad date while its own statement is being read.
void Parser::setBoundText(const char* text)
{
    FATAL_ASSERT(_nActiveFromToEnums < 2);
    if (!isA(_theActiveEnumType.get(), DvDateTimeType::getClassTypeId())) error(VALUE_MISMATCH);
    checkDate(text, _theActiveEnumFormat ? _theActiveEnumFormat->c_str() : nullptr);
    _theActiveStringFromToEnums[_nActiveFromToEnums++] = text;
}

void Parser::setAcross(int count)
{
    // The across builders divide by count - 1, so a count of 1 would divide by zero.
    if (count < 2) error("The across value must be at least 2.");
    checkKeyCount(count);
    _across = true;
    _acrossCount = count;
}

void Parser::setStepInt(int value)
{
    DvDataType* type = _theActiveEnumType.get();
    if (!isA(type, DvNumberType::getClassTypeId())) error(VALUE_MISMATCH);
    if (value == 0) error(STEP_NOT_POSITIVE);
    // Stored where createFromToKeyTable will look for this type: a step of 2 on a double key
    // becomes 2.0 in _doubleBy.
    if (isA(type, DvIntType::getClassTypeId())) _intBy = value;
    else _doubleBy = value;
}

void Parser::setStepDouble(double value)
{
    // The negated comparison refuses zero, negative numbers and NaN together.
    if (!(value > 0)) error(STEP_NOT_POSITIVE);
    if (!isFloating(_theActiveEnumType.get())) error(VALUE_MISMATCH);
    _doubleBy = value;
}

void Parser::setStepText(const char* text)
{
    if (!isA(_theActiveEnumType.get(), DvDateTimeType::getClassTypeId())) error(VALUE_MISMATCH);
    // The step is checked together with the lower bound, so the bounds must have been read before
    // it.
    checkDateQuantity(_theActiveStringFromToEnums[0].c_str(), text,
                      _theActiveEnumFormat ? _theActiveEnumFormat->c_str() : nullptr);
    _theActiveStringByValue = text;
}
