// The map at a slider position: the vector table arrays over the slider
// dimensions, the interpolated table the map shows, the snapshot table at
// the rounded position that messages and commands read, the scales'
// labels and the summary grid of the slider form.
#include <cmath>
#include <string>
#include <vector>

#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/ops/DvVectorTableArray.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "platform/base/FatalAssert.h"
#include "terrov/app/InterfaceTrap.h"
#include "terrov/app/AppHolder.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"

namespace {

// Positions within this of a whole one snap to it.
constexpr double kSnap = 0.01;

double snapped(double fraction, int nPositions)
{
    const double position = fraction * (nPositions - 1);
    const double whole = std::rint(position);
    return std::fabs(position - whole) <= kSnap ? whole : position;
}

bool listHolds(CfVarList* list, CfVar* var)
{
    for (unsigned i = 0; list && i < list->size(); i++)
        if ((*list)[i] == var) return true;
    return false;
}

}  // namespace

void TerrovViewer::buildVectorTableArrays(DvTable* table)
{
    GeoRef<DvTable> held(table);
    CfKeyVar* keyA = _settings.getSliderAKeyVar();
    CfKeyVar* keyB = _settings.getSliderBKeyVar();
    struct Dimension {
        CfVarList* vars;
        bool keysSet;
        unsigned nDimensions;
        unsigned sizes[2];
    };
    const Dimension dimensions[3] = {
        {_settings.getSliderAVars(), keyA != nullptr, 1, {unsigned(_nPositionsA), 0}},
        {_settings.getSliderBVars(), keyB != nullptr, 1, {unsigned(_nPositionsB), 0}},
        {_settings.getSliderABVars(), keyA && keyB, 2,
         {unsigned(_nPositionsA), unsigned(_nPositionsB)}},
    };
    for (int i = 0; i < 3; i++) {
        _arrays[i].reset();
        const Dimension& d = dimensions[i];
        if (!d.vars || !d.vars->size() || !table->nRows()) continue;
        FATAL_ASSERT(d.keysSet);
        std::vector<unsigned> columns;
        for (unsigned v = 0; v < d.vars->size(); v++) {
            const unsigned column = table->findColumnIndex((*d.vars)[v]->getSourceName(), 1);
            FATAL_ASSERT(column != DV_SEARCH_NO_MATCH);
            columns.push_back(column);
        }
        unsigned sizes[2] = {d.sizes[0], d.sizes[1]};
        _arrays[i].reset(new DvVectorTableArray(table, d.nDimensions, sizes,
                                                unsigned(columns.size()), columns.data()));
    }
}

GeoRef<DvTable> TerrovViewer::interpolateDataTable(DvTable* table, const double* positions)
{
    // Each derived table is held until the next one is made from it.
    GeoRef<DvTable> result(table);
    if (_arrays[0]) result.reset(_arrays[0]->table(result.get(), &positions[0]));
    if (_arrays[1]) result.reset(_arrays[1]->table(result.get(), &positions[1]));
    if (_arrays[2]) result.reset(_arrays[2]->table(result.get(), positions));
    return result;
}

void TerrovViewer::buildSnapshotDataTables(bool force)
{
    FATAL_ASSERT(_activeDataTable);
    _interpolatedDataTable = interpolateDataTable(_activeDataTable.get(), _position);
    const double rounded[2] = {std::rint(_position[0]), std::rint(_position[1])};
    const bool changed =
        !_snapshotDataTable || rounded[0] != _rounded[0] || rounded[1] != _rounded[1];
    _rounded[0] = rounded[0];
    _rounded[1] = rounded[1];
    if (changed || force)
        _snapshotDataTable = interpolateDataTable(_activeDataTable.get(), _rounded);
}

void TerrovViewer::sliderTwoCB(VkCallbackObject*, void* clientData, void* callData)
{
    FATAL_ASSERT(callData);
    const float* record = static_cast<const float*>(callData);
    static_cast<TerrovViewer*>(clientData)->sliderMoved(record[0], record[2]);
}

void TerrovViewer::sliderMoved(double f1, double f2)
{
    _fraction[0] = f1;
    _fraction[1] = f2;
    _position[0] = snapped(f1, _nPositionsA);
    if (_settings.getSliderBKeyVar()) _position[1] = snapped(f2, _nPositionsB);
    if (!_activeDataTable) return;
    // A step from the interface: an error shows and the window lives on.
    InterfaceTrap::run(_holder, [this] {
        updateSliderLabel();
        buildSnapshotDataTables(false);
        updateViewedGeography();
        updateSelectionLabel();
    });
}

void TerrovViewer::updateSliderLabel()
{
    CfKeyVar* keys[2] = {_settings.getSliderAKeyVar(), _settings.getSliderBKeyVar()};
    OvkComplexTwoSliderForm* sliders = _terrovViewerForm->sliderForm();
    for (int d = 0; d < 2 && keys[d]; d++) {
        DvTable* keyTable = keys[d]->getKeyTable();
        DvColumn* column = keyTable->column(0);
        FATAL_ASSERT(column->type()->supportsStringValue());
        const unsigned row = unsigned(std::rint(_position[d]));
        FATAL_ASSERT(row < keyTable->nRows());
        const char* text = column->type()->stringValue(column->datap(row), DV_STRING_READABLE,
                                                       keys[d]->getFormat());
        sliders->setDimensionValue(d + 1, std::string(text ? text : "").c_str());
    }
}

void TerrovViewer::computeSummArray(DvTable* table, unsigned heightColumn)
{
    const unsigned nA = unsigned(_nPositionsA), nB = unsigned(_nPositionsB);
    const unsigned nSnapshots = nA * nB;
    _summArray.assign(nSnapshots, 0.0);
    DvColumn* column = table->column(heightColumn);
    DvDataType* type = column->type();
    DvFixedVectorType* vector = type->isSubClass(DvFixedVectorType::getClassTypeId())
                                    ? static_cast<DvFixedVectorType*>(type)
                                    : nullptr;
    DvDataType* elementType = vector ? vector->getSubType() : type;
    // The grid's snapshot s is (i, j) with s = i x nB + j: a vector over A
    // alone holds i = s / nB, one over B alone j = s % nB. Which one it is
    // comes from the slider list that holds the variable, since nA may
    // equal nB.
    CfVar* heightVar = _settings.heightInfo()._heightVar;
    const bool overA = listHolds(_settings.getSliderAVars(), heightVar);
    const bool overB = listHolds(_settings.getSliderBVars(), heightVar);
    auto elementOf = [&](unsigned s) -> unsigned {
        if (overA) return s / nB;
        if (overB) return s % nB;
        return s;
    };
    const unsigned nElements = vector ? unsigned(vector->nElements(nullptr)) : 1;
    for (unsigned row = 0; row < table->nRows(); row++) {
        const void* cell = column->datap(row);
        for (unsigned s = 0; s < nSnapshots; s++) {
            const void* element = cell;
            if (vector) {
                const unsigned e = elementOf(s);
                if (e >= nElements) continue;
                element = vector->element(cell, e);
            }
            if (!elementType->isNull(element)) _summArray[s] += elementType->doubleValue(element);
        }
    }
}
