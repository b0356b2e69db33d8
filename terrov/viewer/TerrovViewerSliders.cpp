// The tables of the slider position. Until the data dimensions are
// interpolated, the viewed and snapshot tables are the active table and
// there is no summary array.
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "terrov/viewer/TerrovViewer.h"

void TerrovViewer::buildVectorTableArrays(DvTable*) {}

void TerrovViewer::buildSnapshotDataTables(bool)
{
    _snapshotDataTable = _activeDataTable;
    _interpolatedDataTable = _activeDataTable;
}

void TerrovViewer::updateSliderLabel() {}

void TerrovViewer::computeSummArray(DvTable*, unsigned)
{
    _summArray.clear();
}

void TerrovViewer::sliderTwoCB(VkCallbackObject*, void*, void*) {}
