/*
 * Gathers, for one action on one shape set, what is needed to place and size its shapes. The
 * constructor takes the table and layout from the action's state, gets the position and size
 * columns, then has measure fill the distances and chooseRows the list of rows to handle. Only
 * when all of that succeeded is _ready set, and row can then be asked for each row's position and
 * size.
 */
#include "lib/dg/misc/DgShapeRows.h"

#include <Inventor/actions/SoAction.h>
#include <Inventor/errors/SoDebugError.h>

#include <cmath>

#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgLayoutElement.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgLayout.h"
#include "lib/dg/nodes/DgSimpleShapeSet.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgShapeRows.cpp,v 1.1 $");

DgShapeRows::DgShapeRows(SoAction* action, DgSimpleShapeSet* set, DgWarnOnce& warnings, bool& warnedPlace)
{
    SoState* state = action->getState();
    _table = const_cast<DvTable*>(DgTableElement::get(state, 0));
    const DgLayout* layout = DgLayoutElement::get(state);
    if (!_table || !layout) {
        // The flag belongs to the caller, so the warning comes once however many of these objects
        // are made with it. With both missing, the table is named.
        if (!warnedPlace)
            SoDebugError::postWarning(set->getTypeId().getName().getString(), "no %s above the set; nothing is drawn",
                                      _table ? "layout" : "table");
        warnedPlace = true;
        return;
    }
    if (!layout->getPositions(_table, &_pos[0], &_pos[1], &_pos[2])) return;
    // Held until the destructor, whose null test covers the early return above.
    for (DvColumn* c : _pos) c->ref();
    bool bad = false;
    _sizes = dgLayoutColumn(_table, set->sizes, set, warnings, bad);
    if (bad) return;
    _factor = set->sizeFactor.getValue();
    _offset = set->sizeOffset.getValue();
    _nullPosition = set->nullPosition.getValue();
    _showNull = set->showNullPosition.getValue();
    for (int axis = 0; axis < 3; axis++) _cells[axis] = DgCellReader(_pos[axis]);
    _cells[3] = DgCellReader(_sizes);
    measure(action);
    chooseRows(action, set);
    _ready = true;
}

DgShapeRows::~DgShapeRows()
{
    for (DvColumn* c : _pos)
        if (c) c->unref();
}

void DgShapeRows::measure(SoAction* action)
{
    const unsigned n = _table->nRows();
    _dist.assign(n, 0.0);
    const DgLOD* lod = DgLODElement::get(action->getState());
    if (!lod) return;
    // Positions as plain arrays; a view or field storage is copied.
    std::vector<double> copies[3];
    // These may point into copies, which therefore has to outlive the cameraZDist call.
    const double* arrays[3];
    for (int axis = 0; axis < 3; axis++) {
        DvColumnStorage* storage = _pos[axis]->getColumnStorage();
        if (storage->isEfficient()) {
            arrays[axis] = static_cast<const double*>(storage->array());
            continue;
        }
        copies[axis].resize(n);
        for (unsigned i = 0; i < n; i++) copies[axis][i] = *static_cast<const double*>(storage->datap(i));
        arrays[axis] = copies[axis].data();
    }
    lod->cameraZDist(arrays[0], arrays[1], arrays[2], _dist.data(), int(n));
}

void DgShapeRows::chooseRows(SoAction* action, DgSimpleShapeSet* set)
{
    const unsigned n = _table->nRows();
    int num;
    const int* indices;
    if (action->getPathCode(num, indices) == SoAction::IN_PATH) {
        // Each index names a member; a path made by a pick names one.
        for (int i = 0; i < num; i++) {
            const int r = set->getMemberIndex(indices[i]);
            // Members without a row in the table are dropped; a row named twice is listed twice.
            if (r >= 0 && unsigned(r) < n) _handled.push_back(unsigned(r));
        }
        return;
    }
    _handled.resize(n);
    for (unsigned i = 0; i < n; i++) _handled[i] = i;
}

// Needs _ready and r below the table's row count. On false, p may already be changed, while s and
// nullSize are not.
bool DgShapeRows::row(unsigned r, SbVec3f& p, float& s, bool& nullSize) const
{
    bool anyNull = false;
    for (int axis = 0; axis < 3; axis++) {
        const double* v = static_cast<const double*>(_cells[axis][r]);
        if (DvDoubleType::isNullDouble(v)) {
            anyNull = true;
            // Only the null axis is replaced: (null, 2, 5) with a null position of (0, 0, 0) gives
            // (0, 2, 5).
            p[axis] = _nullPosition[axis];
        } else {
            p[axis] = float(*v);
        }
    }
    // A row with a null coordinate depends on _showNull alone, not on distance. Other rows need a
    // distance above 0, so NaN hides them, as does the 0 that measure leaves when there is no
    // DgLOD.
    if (anyNull ? !_showNull : !(_dist[r] > 0.0)) return false;
    nullSize = false;
    if (!_sizes) {
        s = float(std::sqrt(_offset));
        return true;
    }
    const double* v = static_cast<const double*>(_cells[3][r]);
    nullSize = DvDoubleType::isNullDouble(v);
    // A null size is drawn as large as a value of 1.
    s = float(std::sqrt((nullSize ? 1.0 : *v) * _factor + _offset));
    return true;
}
