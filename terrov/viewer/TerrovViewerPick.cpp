// Pointer events on the map, the highlight under the pointer and the
// selection. Until picking comes, nothing is picked and the selection
// stays empty.
#include "lib/ovk/selection/OvkSelectionView.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"

void TerrovViewer::event(void*, SoEventCallback*) {}

int TerrovViewer::highlightCB(void*, const SoPickedPoint*, SoPathList&)
{
    return 0;
}

int TerrovViewer::unhighlightCB(void*, const SoPath*, const SoPathList&)
{
    return 0;
}

void TerrovViewer::updateSelection(const void* object)
{
    _selectedObject = object;
    if (!object) _terrovViewerForm->selectionView()->clearLabels();
}
