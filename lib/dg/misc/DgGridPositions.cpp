/*
 * Turns the integer cells of a grid column into float positions and finds how many grid places the
 * column spans. gridColumn picks and checks the column first, since update and extent call
 * intValue without asking whether the type supports it. update then holds both the source column
 * and the result until the next change or the destructor.
 */
#include "lib/dg/misc/DgGridPositions.h"

#include <Inventor/fields/SoSFUInt32.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgReplaceHeld.h"
#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgBarChart.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgGridPositions.cpp,v 1.1 $");

DgGridPositions::~DgGridPositions()
{
    dgReplaceHeld<DvColumn>(_positions, nullptr);
    dgReplaceHeld<DvColumn>(_source, nullptr);
}

bool DgGridPositions::update(DvColumn* column, float factor)
{
    const unsigned rows = column->nItems();
    const bool columnChanged = column != _source || rows != _rows;
    // A new factor alone rebuilds the positions yet answers false, as the column is still the
    // same.
    if (!columnChanged && factor == _factor && _positions) return false;
    dgReplaceHeld(_source, column);
    _rows = rows;
    _factor = factor;

    // At least one float is allocated, so an empty column does not ask malloc for 0 bytes.
    float* values = static_cast<float*>(std::malloc(sizeof(float) * (rows > 0 ? rows : 1)));
    const DgCellReader cells(column);
    const DvDataType* type = column->type();
    // Cell 3 with factor 2.5 gives position 7.5.
    for (unsigned i = 0; i < rows; i++) values[i] = float(type->intValue(cells[i])) * factor;
    dgReplaceHeld(_positions, DgBarChart::floatColumn(values, int(rows)));
    return columnChanged;
}

DvColumn* DgGridPositions::gridColumn(DvTable* table, const SoSFUInt32& field, const SoFieldContainer* node,
                                      DgWarnOnce& warnings, bool& bad)
{
    const unsigned index = field.getValue();
    // Tested before the range check, which would otherwise warn about this value. bad is only ever
    // set to true here, so the caller clears it beforehand.
    if (index == kNoColumn) return nullptr;
    if (index >= table->nColumns()) {
        warnings.post(node, field, std::to_string(index), "is past the table's columns");
        bad = true;
        return nullptr;
    }
    DvColumn* column = table->column(index);
    if (!column->type()->supportsIntValue()) {
        warnings.post(node, field, std::to_string(index), "has no integer values");
        bad = true;
        return nullptr;
    }
    return column;
}

int DgGridPositions::extent(DvColumn* column)
{
    const void* cell = column->getColumnStorage()->max(DV_COMPARE_ORDER);
    if (column->type()->isNull(cell)) return 0;
    const int largest = column->type()->intValue(cell);
    if (largest < 0) return 0;
    // A largest cell of 4 gives 5 places, 0 to 4; INT_MAX stays as it is, since adding 1 would
    // overflow.
    return largest == INT_MAX ? INT_MAX : largest + 1;
}
