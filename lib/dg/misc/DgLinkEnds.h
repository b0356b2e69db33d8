// The ends of a link of a link table: its origin and destination cells
// read as row numbers of the chart's table. A link whose end is null, not
// a whole number, negative or not below the chart's row count names no
// row: it is skipped, since the rows' positions would be read past their
// arrays.
#ifndef DGLINKENDS_H
#define DGLINKENDS_H

#include <cmath>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dv/columns/DvColumn.h"

//! Reads link ends as rows of a table of nRows rows.
class DgLinkEnds {
public:
    //! Over the origin and destination columns (numbers) of the link table.
    DgLinkEnds(DvColumn* origins, DvColumn* destinations, unsigned nRows)
        : _origins(origins), _destinations(destinations), _oCells(origins), _dCells(destinations), _nRows(nRows)
    {
    }

    //! Link k's origin and destination rows; false when either names no row.
    bool rows(unsigned k, unsigned& o, unsigned& d) const
    {
        return row(_origins, _oCells[k], o) && row(_destinations, _dCells[k], d);
    }

private:
    bool row(const DvColumn* column, const void* cell, unsigned& r) const
    {
        if (column->type()->isNull(cell)) return false;
        const double v = column->type()->doubleValue(cell);
        if (!(v >= 0.0 && v < double(_nRows)) || v != std::floor(v)) return false;
        r = unsigned(v);
        return true;
    }

    DvColumn* _origins;
    DvColumn* _destinations;
    DgCellReader _oCells;
    DgCellReader _dCells;
    unsigned _nRows;
};

#endif
