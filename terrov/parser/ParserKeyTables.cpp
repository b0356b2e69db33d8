// Key tables of range keys: a one-column table named after the key whose
// rows are the values from the first bound to the last, divided across a
// count or stepped by a step. Counts are kept in 64 bits and bounded, and a
// step too small to change a value is refused, so no range runs forever or
// exhausts memory.
#include <cmath>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvIntType.h"
#include "terrov/parser/Parser.h"

namespace {

constexpr const char* TO_NOT_ABOVE_FROM = "'To' value must be greater than 'from' value.";
constexpr const char* STEP_NOT_POSITIVE = "key 'by' value must be positive value.";
constexpr const char* STEP_TOO_SMALL = "key 'by' value is too small to change the key's value.";

// Room a key column starts with; it grows as values are appended.
constexpr unsigned KEY_COLUMN_ROOM = 100;

// The key and its single column share one name. The table comes back with no rows; callers fill it
// through appendCell and then call finishKeyTable.
GeoRef<DvTable> makeKeyTable(DvName name, DvDataType* type)
{
    GeoRef<DvTable> table(DvTable::create(name, 1));
    table->addColumn(new DvColumn(name, new DvDataColumnStorage(type, KEY_COLUMN_ROOM)));
    return table;
}

// The cell of a new last row.
void* appendCell(DvTable* table)
{
    // Rows count from 0, so nItems() is the index just past the last row. Asking datap for that
    // index adds the row, which is what the row-count assertions in the across builders rely on.
    DvColumn* column = table->column(0);
    return column->datap(column->nItems());
}

// The column becomes a plain array once every value is in.
void finishKeyTable(DvTable* table)
{
    table->column(0)->array();
}

}  // namespace

// The count comes as a double so that a quotient far beyond the integer range can still be
// compared. The by builders for numbers call this before they make the table, so an oversized
// range costs no memory.
void Parser::checkKeyCount(double count)
{
    // The negated test also refuses NaN, for which every ordered comparison is false.
    if (!(count <= double(MAX_KEY_VALUES))) error("Key range has more than 1000000 values.");
}

// Picks one of six builders by the key's type and by whether a count or a step was given. It reads
// the bounds that the setBound methods stored, so it must run before clearActiveKey.
GeoRef<DvTable> Parser::createFromToKeyTable(DvName name)
{
    FATAL_ASSERT(_theActiveEnumType);
    DvDataType* type = _theActiveEnumType.get();
    const char* format = _theActiveEnumFormat ? _theActiveEnumFormat->c_str() : nullptr;
    const char* fromText = _theActiveStringFromToEnums[0].c_str();
    const char* toText = _theActiveStringFromToEnums[1].c_str();
    bool isInt = type->isSubClass(DvIntType::getClassTypeId());
    // Dates branch off first because their bounds and step are kept as texts, while number keys
    // keep theirs in the int or double arrays.
    if (type->isSubClass(DvDateTimeType::getClassTypeId())) {
        DvDateTimeType* date = static_cast<DvDateTimeType*>(type);
        if (_across) return createDateAcrossKeyTable(name, date, format, fromText, toText, _acrossCount);
        return createDateByKeyTable(name, date, format, fromText, toText,
                                    _theActiveStringByValue.c_str());
    }
    FATAL_ASSERT(type->isSubClass(DvNumberType::getClassTypeId()));
    if (_across) {
        // The split on isInt must match setBoundInt and setStepInt, which store into the int
        // fields for DvIntType and into the double fields for other numbers.
        if (isInt) return createIntAcrossKeyTable(name, type, _intFromTo[0], _intFromTo[1], _acrossCount);
        return createDoubleAcrossKeyTable(name, type, _doubleFromTo[0], _doubleFromTo[1], _acrossCount);
    }
    if (isInt) return createIntByKeyTable(name, type, _intFromTo[0], _intFromTo[1], _intBy);
    return createDoubleByKeyTable(name, type, _doubleFromTo[0], _doubleFromTo[1], _doubleBy);
}

GeoRef<DvTable> Parser::createIntAcrossKeyTable(DvName name, DvDataType* type, int from, int to,
                                                int across)
{
    FATAL_ASSERT(across > 1);
    checkKeyCount(across);
    // There is one step fewer than there are values, hence the divisor, which the assertion keeps
    // above 0. Both bounds are widened first because their difference can overflow an int.
    double step = (double(to) - double(from)) / (across - 1);
    GeoRef<DvTable> table = makeKeyTable(name, type);
    double v = from;
    // The running value stays a double and only the stored copy is rounded, so rounding errors do
    // not add up from row to row.
    for (int i = 0; i < across; i++, v += step) type->setFromInt(appendCell(table.get()), int(std::rint(v)));
    FATAL_ASSERT(table->nRows() == unsigned(across));
    finishKeyTable(table.get());
    return table;
}

// Like the int form but without rounding: 0 to 1 across 5 gives 0, 0.25, 0.5, 0.75 and 1. The loop
// counts rows rather than comparing with the upper bound, so a small error in the sum cannot drop
// the last value.
GeoRef<DvTable> Parser::createDoubleAcrossKeyTable(DvName name, DvDataType* type, double from,
                                                   double to, int across)
{
    FATAL_ASSERT(across > 1);
    FATAL_ASSERT(type->supportsSetFromDouble());
    checkKeyCount(across);
    double step = (to - from) / (across - 1);
    GeoRef<DvTable> table = makeKeyTable(name, type);
    double v = from;
    for (int i = 0; i < across; i++, v += step) type->setFromDouble(appendCell(table.get()), v);
    FATAL_ASSERT(table->nRows() == unsigned(across));
    finishKeyTable(table.get());
    return table;
}

GeoRef<DvTable> Parser::createDateAcrossKeyTable(DvName name, DvDateTimeType* type,
                                                 const char* format, const char* from,
                                                 const char* to, int across)
{
    FATAL_ASSERT(type);
    FATAL_ASSERT(format);
    FATAL_ASSERT(from);
    FATAL_ASSERT(to);
    FATAL_ASSERT(across > 1);
    // Both texts are checked before they are read, because the results of the two setFromString
    // calls below are not looked at.
    checkDate(from, format);
    checkDate(to, format);
    long long fromCell = 0, toCell = 0;
    type->setFromString(&fromCell, from, format, 0);
    type->setFromString(&toCell, to, format, 0);
    return createDateIntAcrossKeyTable(name, type, type->longLongIntValue(&fromCell),
                                       type->longLongIntValue(&toCell), across);
}

// Divides the span of the type's integer time values, not calendar units. A span from 0 to 100
// across 4 has a step of 33.33 and gives 0, 33, 67 and 100.
GeoRef<DvTable> Parser::createDateIntAcrossKeyTable(DvName name, DvDateTimeType* type,
                                                    long long from, long long to, int across)
{
    FATAL_ASSERT(across > 1);
    checkKeyCount(across);
    double step = (double(to) - double(from)) / (across - 1);
    GeoRef<DvTable> table = makeKeyTable(name, type);
    double v = double(from);
    for (int i = 0; i < across; i++, v += step)
        type->setFromLongLongInt(appendCell(table.get()), std::llrint(v));
    FATAL_ASSERT(table->nRows() == unsigned(across));
    finishKeyTable(table.get());
    return table;
}

GeoRef<DvTable> Parser::createIntByKeyTable(DvName name, DvDataType* type, int from, int to,
                                            int by)
{
    // A range with a step must go upwards; equal bounds are refused too.
    if (to <= from) error(TO_NOT_ABOVE_FROM);
    FATAL_ASSERT(type->supportsSetFromInt());
    FATAL_ASSERT(by > 0);
    // The bounds are subtracted in 64 bits, as the difference of two ints may not fit in one. From
    // 1 to 10 by 4 counts 9 / 4 + 1 = 3 values: 1, 5 and 9. The upper bound appears only when a
    // step lands on it.
    checkKeyCount(double((static_cast<long long>(to) - from) / by + 1));
    GeoRef<DvTable> table = makeKeyTable(name, type);
    // The 64-bit counter can pass the largest int and end the loop; an int counter would overflow
    // when the upper bound is close to that limit.
    for (long long v = from; v <= to; v += by) type->setFromInt(appendCell(table.get()), int(v));
    finishKeyTable(table.get());
    return table;
}

GeoRef<DvTable> Parser::createDoubleByKeyTable(DvName name, DvDataType* type, double from,
                                               double to, double by)
{
    // Written as a negation so that a NaN bound is refused as well.
    if (!(to > from)) error(TO_NOT_ABOVE_FROM);
    FATAL_ASSERT(type->supportsSetFromDouble());
    // From 0 to 1 by 0.25 counts floor(4) + 1 = 5 values.
    checkKeyCount(std::floor((to - from) / by) + 1);
    GeoRef<DvTable> table = makeKeyTable(name, type);
    for (double v = from; v <= to;) {
        type->setFromDouble(appendCell(table.get()), v);
        double next = v + by;
        // Near 1e17 neighbouring doubles are 16 apart, so adding 1 gives the same number back and
        // the loop would never end.
        if (next == v) error(STEP_TOO_SMALL);
        v = next;
    }
    finishKeyTable(table.get());
    return table;
}

// Steps are calendar quantities (a month moves to the same day of the next
// month), so the values are counted as they are made.
GeoRef<DvTable> Parser::createDateByKeyTable(DvName name, DvDateTimeType* type,
                                             const char* format, const char* from,
                                             const char* to, const char* by)
{
    GeoRef<DvTable> table = makeKeyTable(name, type);
    // These are date cells in the type's own form, so they are compared only after
    // longLongIntValue has converted them.
    long long current = 0, last = 0;
    dvError code = type->setFromString(&current, from, format, 0);
    if (code) error(dvErrorString(code));
    code = type->setFromString(&last, to, format, 0);
    // A trial run that shows whether the type accepts the step text. It overwrites the upper
    // bound, which is therefore read again below.
    if (!code) code = type->addQuantityToTime(&last, by, &last);
    if (code) error(dvErrorString(code));
    type->setFromString(&last, to, format, 0);
    long long fromTime = type->longLongIntValue(&current);
    long long toTime = type->longLongIntValue(&last);
    if (!(toTime > fromTime)) error(TO_NOT_ABOVE_FROM);
    long long stepped = 0;
    // One step from the first date shows the direction of the step: a result that is not later
    // than the start means a zero or negative quantity.
    type->addQuantityToTime(&current, by, &stepped);
    if (!(type->longLongIntValue(&stepped) > fromTime)) error(STEP_NOT_POSITIVE);
    long long count = 0;
    for (long long time = fromTime; time <= toTime;) {
        // Called only once the limit is passed, so checkKeyCount raises its error here before the
        // extra row is added.
        if (++count > MAX_KEY_VALUES) checkKeyCount(double(count));
        type->setFromLongLongInt(appendCell(table.get()), time);
        code = type->addQuantityToTime(&current, by, &current);
        if (code) error(dvErrorString(code));
        long long next = type->longLongIntValue(&current);
        // The first step moved forward, but calendar steps differ in length, so each one is tested
        // again to keep the values rising and the loop finite.
        if (next <= time) error(STEP_TOO_SMALL);
        time = next;
    }
    finishKeyTable(table.get());
    return table;
}
