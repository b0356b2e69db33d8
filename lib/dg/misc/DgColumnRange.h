// The smallest and largest values of a column under its type's ordering,
// as the glyphs size their boxes and the grids their extent from them. A
// column without a non-null cell has no range.
#ifndef DGCOLUMNRANGE_H
#define DGCOLUMNRANGE_H

#include "lib/dv/columns/DvColumn.h"

//! The smallest non-null cell of column as a double; false when none.
inline bool dgColumnMin(DvColumn* column, double& value)
{
    const void* cell = column->getColumnStorage()->min(DV_COMPARE_ORDER);
    if (column->type()->isNull(cell)) return false;
    value = column->type()->doubleValue(cell);
    return true;
}

//! The largest non-null cell of column as a double; false when none.
inline bool dgColumnMax(DvColumn* column, double& value)
{
    const void* cell = column->getColumnStorage()->max(DV_COMPARE_ORDER);
    if (column->type()->isNull(cell)) return false;
    value = column->type()->doubleValue(cell);
    return true;
}

#endif
