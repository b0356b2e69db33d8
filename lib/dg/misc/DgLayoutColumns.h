// What the layouts share: finding a named number column of the current
// table (warning once, naming the layout and its field, when it is not
// there, not a number column or of another length), reading its cells as
// doubles, and making the new position columns of DmNumberType they answer.
#ifndef DGLAYOUTCOLUMNS_H
#define DGLAYOUTCOLUMNS_H

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dv/types/DvDoubleType.h"

class DgWarnOnce;
class DvColumn;
class DvTable;
class SoFieldContainer;
class SoSFString;

//! A column's cells as doubles (a missing column reads as none).
class DgLayoutCells {
public:
    //! Over column (null: no column).
    explicit DgLayoutCells(DvColumn* column) : _cells(column) {}
    //! True when there is a column.
    explicit operator bool() const { return bool(_cells); }
    //! Row's cell, or null for a null cell.
    const double* operator[](unsigned row) const
    {
        const double* cell = static_cast<const double*>(_cells[row]);
        return DvDoubleType::isNullDouble(cell) ? nullptr : cell;
    }

private:
    DgCellReader _cells;
};

//! The column field names in table: null for an empty name; null with bad
//! set (and one warning from node) when it is not a number column of the
//! table with one cell per row.
DvColumn* dgLayoutColumn(DvTable* table, const SoSFString& field, const SoFieldContainer* node,
                         DgWarnOnce& warnings, bool& bad);

//! A new unnamed DmNumberType column over n doubles (malloc'ed, taken over).
DvColumn* dgNumberColumn(double* values, unsigned n);

//! One coordinate from column c (null: none) for n rows: value x factor +
//! offset, nulls kept; with period above 0 wrapped into it (in single
//! precision, keeping the sign). c itself when that changes nothing.
DvColumn* dgAxisPositions(DvColumn* c, unsigned n, float factor, float offset, float period);

//! n doubles from malloc.
double* dgNewDoubles(unsigned n);

#endif
