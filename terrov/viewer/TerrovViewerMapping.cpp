// Heights and colours of the blocks: the range of a column, the linear
// height scale, the colour map of a scale or buckets list (optionally
// normalized to percentages of the data range) and the two legends.
#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/cf/CfVar.h"
#include "lib/dv/aggs/DvMinAgg.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvColumnStorage.h"
#include "lib/dv/exps/DvColumnIndexExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvTypedExpList.h"
#include "lib/dv/exps/DvVectorAggExp.h"
#include "lib/dv/interps/DvLinearInterp.h"
#include "lib/dv/interps/DvTruncInterp.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvValue.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvVectorType.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/legends/OvkLabelLegend.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"

// Builds the expression that turns a cell of the colour column into a colour. The value list is
// split into two parallel lists, data values in from and colours in to, where entry i of one
// belongs to entry i of the other. The result comes back with no reference counted, so the caller
// must take one.
DvExp* TerrovViewer::getColorExp(DvTable* t, colorInfoStruct* info)
{
    FATAL_ASSERT(info->_colorVar);
    FATAL_ASSERT(info->_colorColumnIndex != DV_SEARCH_NO_MATCH);
    FATAL_ASSERT(info->_colorList);
    // The negations are equal when both lists are set or both are missing.
    if (!info->_scaleList == !info->_bucketsList)
        dvReportErrorPrintf(
            "Must define either a scale or buckets list, but not both, for the color variable '%s'",
            info->_colorVar->getName().getString());
    GeoRef<CfColorValueList> values(
        normalizeViewedColor(info, info->_scaleList ? info->_scaleList : info->_bucketsList));
    const unsigned n = values->getNumValues();
    FATAL_ASSERT(n > 0);

    DvDataType* datumType = t->column(info->_colorColumnIndex)->type();
    FATAL_ASSERT(datumType->supportsSetFromDouble());
    DvColumn* colors = info->_colorList->getColumn();
    GeoRef<DvTypedExpList> from(new DvTypedExpList(n));
    GeoRef<DvTypedExpList> to(new DvTypedExpList(n));
    DvValue scratch;
    for (unsigned i = 0; i < n; i++) {
        double value;
        unsigned colorIndex;
        values->getValue(i, value, colorIndex);
        // The list holds doubles, so each value is converted to the column's own type, the one the
        // source expression reads.
        scratch.holdCell(datumType);
        datumType->setFromDouble(scratch.value(), value);
        from->addExp(new DvConstantExp(datumType, scratch.value()));
        to->addExp(new DvConstantExp(colors->type(), colors->datap(colorIndex)));
    }
    GeoRef<DvExp> source(new DvColumnIndexExp(info->_colorColumnIndex, t));
    GeoRef<DvInterp> interp;
    if (info->_scaleList) interp.reset(new DvLinearInterp(source.get(), from.get(), to.get(), 1, 1));
    else interp.reset(new DvTruncInterp(source.get(), from.get(), to.get()));
    if (interp->getError())
        dvReportErrorPrintf("'color' values list: %s", dvErrorString(interp->getError()));

    // A list of one entry turns _nullColor into a cell of a colour list's column, the same form in
    // which the other colours are given.
    GeoRef<CfColorList> nullColor(new CfColorList(1));
    interp->setNullReturn(nullColor->getColumn()->datap(nullColor->addColor(_nullColor)));
    // The caller takes the first reference.
    DvInterp* result = interp.get();
    // Hands the object over alive: interp holds one reference, ref makes it two, reset brings it
    // back to one, and unrefNoDelete to zero without deleting.
    result->ref();
    interp.reset();
    result->unrefNoDelete();
    return result;
}

// Turns percentages into data values: with _min 200 and _max 600 the step is 4, so an entry at 25
// moves to 200 + 25 * 4 = 300. With equal extremes the step is 0 and the entries all fall on _min.
// Without _normalize the caller's own list is returned, otherwise a new one with no reference
// counted; wrapping the result in a GeoRef suits both.
CfColorValueList* TerrovViewer::normalizeViewedColor(colorInfoStruct* info, CfColorValueList* list)
{
    if (!info->_normalize) return list;
    const double step = (info->_max - info->_min) / 100.0;
    GeoRef<CfColorValueList> normalized(new CfColorValueList(list->getNumValues()));
    for (unsigned i = 0; i < list->getNumValues(); i++) {
        double value;
        unsigned colorIndex;
        list->getValue(i, value, colorIndex);
        if (value < 0.0 || value > 100.0)
            dvReportError("A normalized color value list must contain values between 0.0 and "
                          "100.0, inclusive.",
                          nullptr);
        normalized->addValue(info->_min + value * step, i);
    }
    CfColorValueList* result = normalized.get();
    result->ref();
    normalized.reset();
    result->unrefNoDelete();
    return result;
}

// Derives a table from t with an added column in which min maps to low, max to mapHeight and the
// values between them linearly: with 10 and 30, a cell of 20 gets the height halfway.
DvTable* TerrovViewer::normalizeViewedHeight(DvTable* t, unsigned column, double min, double max,
                                             double mapHeight, unsigned* normalizedColumn)
{
    GeoRef<DvTypedExpList> from(new DvTypedExpList(2));
    from->addExp(new DvConstantExp(min));
    from->addExp(new DvConstantExp(max));
    // With a range of 0.0001 or less both ends get mapHeight, so blocks of practically equal value
    // stand at full height.
    const double low = max - min > 0.0001 ? double(VIEWED_HEIGHT_MIN) : mapHeight;
    GeoRef<DvTypedExpList> to(new DvTypedExpList(2));
    to->addExp(new DvConstantExp(low));
    to->addExp(new DvConstantExp(mapHeight));
    GeoRef<DvExp> source(new DvColumnIndexExp(column, t));
    GeoRef<DvExp> interp(new DvLinearInterp(source.get(), from.get(), to.get(), 1, 1));
    GeoRef<DvExpOp> op(new DvExpOp(interp.get(), "%normalizedHeights%"));
    DvTable* result = op->operate(t, static_cast<const char*>(nullptr));
    *normalizedColumn = result->findColumnIndex(DvName("%normalizedHeights%"), 1);
    return result;
}

// Takes over one reference to t and returns a table carrying one that the caller must release.
// With an agg, the cells of a vector column are reduced to one value per row; otherwise the
// column's values are taken as they are.
DvTable* TerrovViewer::aggConsecutiveValues(DvTable* t, DvAgg* agg, unsigned column,
                                            const char* name, unsigned* newColumn)
{
    FATAL_ASSERT(column < t->nColumns());
    GeoRef<DvExp> exp(new DvColumnIndexExp(column, t));
    if (agg && t->column(column)->type()->isSubClass(DvVectorType::getClassTypeId()))
        exp.reset(new DvVectorAggExp(exp.get(), agg));
    GeoRef<DvExpOp> op(new DvExpOp(exp.get(), name));
    DvTable* result = op->operate(t, static_cast<const char*>(nullptr));
    op.reset();
    // The result gets its reference before t loses one, in case it depends on t.
    result->ref();
    t->unref();  // the caller handed one over
    if (name && newColumn) *newColumn = result->findColumnIndex(DvName(name), 1);
    return result;
}

// Finds the extremes in two steps, within each row and then down the column. Vector cells {3, 9}
// and {1, 4} give row minima 3 and 1, so min is 1, and row maxima 9 and 4, so max is 9.
void TerrovViewer::precalculateMinMax(DvTable* t, unsigned column, double* min, double* max)
{
    FATAL_ASSERT(t);
    FATAL_ASSERT(column < t->nColumns());
    // Pays for the reference that aggConsecutiveValues drops, so the caller's count ends as it
    // began.
    t->ref();
    unsigned index;
    GeoRef<DvAgg> minAgg(new DvMinAgg);
    DvTable* mins = aggConsecutiveValues(t, minAgg.get(), column, "%min%", &index);
    GeoRef<DvTable> minTable(mins);
    // minTable has added its own reference, so the one that came with the table is given back.
    mins->unref();
    DvColumn* minColumn = mins->column(index);
    // A null cell means the column had no value to offer; the extreme is then 0.
    const void* cell = minColumn->getColumnStorage()->min(DV_COMPARE_ORDER);
    *min = cell ? minColumn->type()->doubleValue(cell) : 0.0;

    mins->ref();
    GeoRef<DvAgg> maxAgg(new DvMaxAgg);
    // Works on mins but still uses column, so it relies on the added column leaving the indexes of
    // the source columns unchanged.
    DvTable* maxs = aggConsecutiveValues(mins, maxAgg.get(), column, "%max%", &index);
    GeoRef<DvTable> maxTable(maxs);
    maxs->unref();
    DvColumn* maxColumn = maxs->column(index);
    cell = maxColumn->getColumnStorage()->max(DV_COMPARE_ORDER);
    *max = cell ? maxColumn->type()->doubleValue(cell) : 0.0;
}

void TerrovViewer::createHeightLegend(heightInfoStruct* info)
{
    // A legend needs something to be called by: its own title, which wins, or else the variable's
    // name.
    if (!info->_legendOn || (!info->_legendTitle && !info->_heightVar)) return;
    _heightLegend = new OvkLabelLegend("heightLegend", _terrovViewerForm->legendRow());
    if (info->_legendTitle) _heightLegend->setLegend(info->_legendTitle);
    else _heightLegend->setLegend(info->_defaultLabel, info->_heightVar->getName().getString());
    _heightLegend->show();
}

void TerrovViewer::createColorLegend(colorInfoStruct* info)
{
    if (!info->_legendOn || !info->_scaleOrBucketsSet || !info->_colorList) return;
    if (info->_colorVar) {
        const char* title =
            info->_legendTitle ? info->_legendTitle : info->_colorVar->getName().getString();
        delete _colorLegend;
        _colorLegend = new OvkColorLegend("colorLegend", _terrovViewerForm->legendRow());
        if (info->_nLegendLabels > 0) {
            _colorLegend->setLegend(title, info->_colorList, info->_legendLabels,
                                    unsigned(info->_nLegendLabels));
        } else {
            // Normalized entries are computed from info's _min and _max, so these must be set
            // beforehand and the legend made again when they change. Explicit labels do not depend
            // on them.
            GeoRef<CfColorValueList> values(
                normalizeViewedColor(info, info->_scaleList ? info->_scaleList : info->_bucketsList));
            _colorLegend->setLegend(title, info->_colorList, values.get());
        }
    }
    // Without a colour variable no legend is made, but one from before is shown.
    if (_colorLegend) _colorLegend->show();
}
