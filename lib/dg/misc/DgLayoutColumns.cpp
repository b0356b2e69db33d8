/*
 * Looks up the number columns that layouts name and computes new coordinate columns from them. The
 * column found by dgLayoutColumn, or its null for an empty name, can go straight to
 * dgAxisPositions, which fills an array from dgNewDoubles row by row and hands it to
 * dgNumberColumn. A null result alone does not mean failure; bad tells the two cases apart.
 */
#include "lib/dg/misc/DgLayoutColumns.h"

#include <Inventor/fields/SoSFString.h>

#include <cmath>
#include <cstdlib>

#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dm/DmNumberType.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgLayoutColumns.cpp,v 1.1 $");

DvColumn* dgLayoutColumn(DvTable* table, const SoSFString& field, const SoFieldContainer* node,
                         DgWarnOnce& warnings, bool& bad)
{
    const SbString& name = field.getValue();
    if (name.getLength() == 0) return nullptr;
    DvColumn* column = table->findColumn(DvName(name.getString()), table->getColumnLookupDirection());
    const char* cause = nullptr;
    // The order matters: the later tests dereference column, and only the first cause that applies
    // is reported.
    if (!column) cause = "is not a column of the table";
    else if (!column->type()->isSubClass(DmDataType::getClassTypeId())) cause = "does not hold numbers";
    else if (column->nItems() != table->nRows()) cause = "does not have one cell per row";
    if (!cause) return column;
    warnings.post(node, field, name.getString(), cause);
    bad = true;
    return nullptr;
}

double* dgNewDoubles(unsigned n)
{
    // At least one element is requested, since malloc may answer null for a size of zero.
    return static_cast<double*>(std::malloc(sizeof(double) * (n > 0 ? n : 1)));
}

DvColumn* dgNumberColumn(double* values, unsigned n)
{
    // One type object serves every column made here; the reference taken is never given back, so
    // it outlives them all.
    static DmNumberType* type = [] {
        DmNumberType* t = new DmNumberType;
        t->ref();
        return t;
    }();
    return new DvColumn(DvName(), new DvArrayColumnStorage(type, n, values));
}

DvColumn* dgAxisPositions(DvColumn* c, unsigned n, float factor, float offset, float period)
{
    // The result may thus be the caller's own column rather than a new one.
    if (c && factor == 1.0f && offset == 0.0f && !(period > 0.0f)) return c;
    double* values = dgNewDoubles(n);
    if (!c) {
        // Without a column every row gets the offset, wrapped if need be: offset 370 with period
        // 360 gives 10, and -370 gives -10.
        const double v = period > 0.0f && offset != 0.0f ? double(std::fmod(offset, period)) : double(offset);
        for (unsigned i = 0; i < n; i++) values[i] = v;
        return dgNumberColumn(values, n);
    }
    const DgLayoutCells cells(c);
    for (unsigned i = 0; i < n; i++) {
        const double* cell = cells[i];
        if (!cell) {
            values[i] = DvDoubleType::nullValue();
            continue;
        }
        double v = *cell * double(factor) + double(offset);
        if (period > 0.0f) {
            // With factor 1, offset 20 and period 360, a cell of 350 becomes 370 and then 10. The
            // zero test also turns a negative zero into plain zero.
            const float rounded = float(v);
            v = rounded == 0.0f ? 0.0 : double(std::fmod(rounded, period));
        }
        values[i] = v;
    }
    return dgNumberColumn(values, n);
}
