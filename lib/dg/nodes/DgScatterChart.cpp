/*
 * Places glyphs at positions computed from float columns of a table found in the traversal state.
 * data() checks the chosen columns, drops rows with null positions if asked to, and keeps the
 * result in _data; posColumn() then derives one cached column per axis from _data. So data() has
 * to run before any positions are asked for, as boundingBox() does. The validity flags tie the two
 * caches together: new data or a field change makes the position columns stale.
 */
#include "lib/dg/nodes/DgScatterChart.h"

#include <Inventor/actions/SoAction.h>

#include <cstdlib>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgReplaceHeld.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgBar.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/exps/DvColumnIndexExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvIsNullExp.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/dv/ops/DvSearchOp.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFloatType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgScatterChart.cpp,v 1.1 $");

SO_NODE_SOURCE(DgScatterChart);

namespace {

// Marks an axis without a column; it must be tested before any range check, since it would
// otherwise count as an index past the last column.
const unsigned kNoColumn = 0xffffffffu;

}  // namespace

void DgScatterChart::initClass()
{
    DG_NODE_INIT_CLASS(DgScatterChart, DgBarChart, "DgBarChart");
}

// The dirty flag starts set, so the first data() call builds _data whatever _lastShowNull holds.
DgScatterChart::DgScatterChart()
    : _pos{nullptr, nullptr, nullptr}, _data(nullptr), _posValid{0, 0, 0}, _sourceTable(nullptr),
      _lastShowNull(1), _dataDirty(1)
{
    SO_NODE_CONSTRUCTOR(DgScatterChart);
    SO_NODE_ADD_FIELD(tableIndex, (0));
    SO_NODE_ADD_FIELD(xPosition, (kNoColumn));
    SO_NODE_ADD_FIELD(yPosition, (kNoColumn));
    SO_NODE_ADD_FIELD(zPosition, (kNoColumn));
    SO_NODE_ADD_FIELD(positionFactor, (1.0f, 1.0f, 1.0f));
    SO_NODE_ADD_FIELD(positionOffset, (0.0f, 0.0f, 0.0f));
}

DgScatterChart::~DgScatterChart()
{
    for (DvColumn*& column : _pos) dgReplaceHeld<DvColumn>(column, nullptr);
    dgReplaceHeld<DvTable>(_data, nullptr);
    dgReplaceHeld<DvTable>(_sourceTable, nullptr);
}

void DgScatterChart::notify(SoNotList* list)
{
    _posValid[0] = _posValid[1] = _posValid[2] = 0;
    DgBarChart::notify(list);
}

const SoSFUInt32& DgScatterChart::positionField(int axis) const
{
    return axis == 0 ? xPosition : axis == 1 ? yPosition : zPosition;
}

// Goes through all three axes even after a failure, so each bad column is reported. The index is
// checked before the column is fetched.
bool DgScatterChart::positionsUsable(DvTable* table)
{
    bool usable = true;
    for (int axis = 0; axis < 3; axis++) {
        const SoSFUInt32& field = positionField(axis);
        const unsigned index = field.getValue();
        if (index == kNoColumn) continue;
        if (index >= table->nColumns()) {
            _warnings.post(this, field, std::to_string(index), "is past the table's columns");
            usable = false;
        } else if (!table->column(index)->type()->isSubClass(DvFloatType::getClassTypeId())) {
            _warnings.post(this, field, std::to_string(index), "does not hold floats");
            usable = false;
        }
    }
    return usable;
}

void DgScatterChart::filterRows(DvTable* source)
{
    // With null positions shown no row is dropped, so the source table itself is charted and
    // posColumn substitutes nullPosition.
    if (showNullPosition.getValue()) {
        dgReplaceHeld(_data, source);
        return;
    }
    // Rows whose used position columns are all non-null; an axis without
    // a column contributes an always-true term.
    DvExp* terms[3];
    for (int axis = 0; axis < 3; axis++) {
        const unsigned index = positionField(axis).getValue();
        if (index == kNoColumn)
            terms[axis] = new DvEqExp(new DvConstantExp(0.0), new DvConstantExp(0.0), DV_NULLS_NULL);
        else
            terms[axis] = new DvNotExp(new DvIsNullExp(new DvColumnIndexExp(index, source)));
    }
    // The three terms are joined whatever axes are in use. With only xPosition set, a row passes
    // when its x is not null, as the other two terms compare 0 with 0.
    DvSearchOp* op = new DvSearchOp(new DvAndExp(new DvAndExp(terms[0], terms[1]), terms[2]));
    op->ref();
    dgReplaceHeld(_data, op->operate(source, nullptr));
    op->unref();
}

// Returns the cached table while the source table and the null setting are unchanged; otherwise
// filters again.
DvTable* DgScatterChart::data(SoAction* action)
{
    DvTable* t = const_cast<DvTable*>(DgTableElement::get(action->getState(), int(tableIndex.getValue())));
    if (!t || !positionsUsable(t)) return nullptr;
    const int showNull = showNullPosition.getValue() ? 1 : 0;
    if (t == _sourceTable && showNull == _lastShowNull && !_dataDirty) return _data;
    if (t != _sourceTable) {
        _dataDirty = 1;
        // Holding the source keeps its address from being reused by another table, so the pointer
        // comparison above can be relied on.
        dgReplaceHeld(_sourceTable, t);
    }
    _dataDirty = 0;
    filterRows(t);
    _lastShowNull = showNull;
    // The cached positions were computed from the rows of the previous _data.
    _posValid[0] = _posValid[1] = _posValid[2] = 0;
    return _data;
}

// The table argument is only checked; row count and values come from _data, which data() must have
// filled with usable columns.
DvColumn* DgScatterChart::posColumn(DvTable* table, int axis)
{
    FATAL_ASSERT(table);
    FATAL_ASSERT(table->nRows() > 0);
    if (_posValid[axis]) {
        FATAL_ASSERT(_pos[axis]);
        return _pos[axis];
    }
    const unsigned index = positionField(axis).getValue();
    const unsigned n = _data->nRows();
    // The zero column is neither kept in _pos nor marked valid, so it is requested again on each
    // call.
    if (index == kNoColumn) return zeroColumn(int(n));

    const float nullValue = nullPosition.getValue()[axis];
    const float factor = positionFactor.getValue()[axis];
    const float offset = positionOffset.getValue()[axis];
    DvColumnStorage* source = _data->column(index)->getColumnStorage();
    float* values = static_cast<float*>(std::malloc(sizeof(float) * (n > 0 ? n : 1)));
    // Storage with a plain array is read directly; otherwise each cell is fetched through datap.
    const float* cells = source->isEfficient() ? static_cast<const float*>(source->array()) : nullptr;
    for (unsigned i = 0; i < n; i++) {
        const float* cell = cells ? cells + i : static_cast<const float*>(source->datap(i));
        // Factor and offset apply to real values only: with factor 2 and offset 1 a cell of 2.5
        // becomes 6, while a null cell gets nullPosition unscaled.
        values[i] = DvFloatType::isNullFloat(cell) ? nullValue : *cell * factor + offset;
    }
    dgReplaceHeld(_pos[axis], floatColumn(values, int(n)));
    _posValid[axis] = 1;
    return _pos[axis];
}

DvColumn* DgScatterChart::xPositions(SoAction*, DvTable* table)
{
    return posColumn(table, 0);
}

DvColumn* DgScatterChart::yPositions(SoAction*, DvTable* table)
{
    return posColumn(table, 1);
}

DvColumn* DgScatterChart::zPositions(SoAction*, DvTable* table)
{
    return posColumn(table, 2);
}

// Null stands for all rows here, whereas pickRows returns an explicit list.
DvIndexList* DgScatterChart::renderRows(SoGLRenderAction*, DvTable*)
{
    return nullptr;
}

DvIndexList* DgScatterChart::pickRows(SoRayPickAction*, DvTable* table)
{
    return allRows(table);
}

// The row list is ignored: the full position columns are passed on.
DvColumn* DgScatterChart::distances(SoAction* action, DvTable*, DvColumn* x, DvColumn* y, DvColumn* z,
                                    DvIndexList*)
{
    return lodDistances(action, x, y, z);
}

int DgScatterChart::renderRowsAreSortedByDist()
{
    return 0;
}

int DgScatterChart::pickRowsAreSortedByDist()
{
    return 0;
}

SbBox3f DgScatterChart::boundingBox(SoAction* action)
{
    DvTable* table = data(action);
    SbBox3f glyphs;
    if (!hasRows(table)) return glyphs;
    for (int i = bars.getNum() - 1; i >= 0; i--)
        if (DgBar* glyph = bars[i]) glyphs.extendBy(glyph->maxBox(table));
    // An empty box has no usable corners to add to the position range.
    if (glyphs.isEmpty()) return glyphs;

    SbVec3f low, high;
    for (int axis = 0; axis < 3; axis++) {
        DvColumn* column = posColumn(table, axis);
        // A zero column is not held by _pos, so this reference keeps the column alive while its
        // storage is read.
        column->ref();
        DvColumnStorage* storage = column->getColumnStorage();
        low[axis] = float(column->type()->doubleValue(storage->min(DV_COMPARE_ORDER)));
        high[axis] = float(column->type()->doubleValue(storage->max(DV_COMPARE_ORDER)));
        column->unref();
    }
    // Adds the extremes: positions 0 to 10 and glyphs from -0.5 to 0.5 give -0.5 to 10.5. The box
    // may exceed what is drawn, as the largest glyph need not stand at the edge.
    return SbBox3f(low + glyphs.getMin(), high + glyphs.getMax());
}
