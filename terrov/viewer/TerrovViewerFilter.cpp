// The filter window of a viewer: made on first use (or by a build whose
// configuration sets a filter), it hands every filter the user applies
// to the hierarchy and shows the map through it.
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/ovk/filter/OvkFilterPanel.h"
#include "platform/base/FatalAssert.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/InterfaceTrap.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/viewer/FilterWindow.h"
#include "terrov/viewer/TerrovViewer.h"

void TerrovViewer::doFilterPanel(Widget, XtPointer)
{
    if (!_filterWindow) createFilterWindow();
    _filterWindow->open();
    _filterWindow->show();
    _filterWindow->raise();
}

void TerrovViewer::createFilterWindow()
{
    FATAL_ASSERT(!_filterWindow);
    _filterWindow = new FilterWindow("Filter");
    _filterPanel = _filterWindow->filterPanel();
    _filterPanel->addCallback(OvkFilterPanel::filterCallback, doFilterCallback, this);
    // Quitting deletes windows one by one: one deleted before its viewer
    // must not be deleted again, nor reach the viewer.
    _filterWindow->addCallback(VkComponent::deleteCallback, filterWindowDeleted, this);
    DvTableList* levels = _settings.getGeoHierarchy()->getDataTableList();
    for (unsigned i = 0; levels && i < levels->getLength(); i++) {
        if (DvTable* table = levels->getTable(i)) {
            _filterPanel->setTable(table);
            break;
        }
    }
}

void TerrovViewer::filterWindowDeleted(VkCallbackObject*, void* clientData, void*)
{
    TerrovViewer* viewer = static_cast<TerrovViewer*>(clientData);
    viewer->_filterWindow = nullptr;
    viewer->_filterPanel = nullptr;
}

void TerrovViewer::doFilterCallback(VkCallbackObject*, void* clientData, void* callData)
{
    FATAL_ASSERT(callData);
    DvExp* exp = static_cast<OvkFilterPanelPayload*>(callData)->exp;
    // The expression is ours: held here, or freed when it is not used.
    GeoRef<DvExp> held(exp);
    static_cast<TerrovViewer*>(clientData)->applyFilter(exp);
}

void TerrovViewer::applyFilter(DvExp* exp)
{
    if (exp == _filterExp.get()) return;
    InterfaceTrap::run(_holder, [&] {
        changeMap([&] {
            _filterExp.reset(exp);
            GeoRef<CfGeoHierarchy> hierarchy(_settings.getGeoHierarchy()->copyState(true));
            _settings.setGeoHierarchy(hierarchy.get());
            hierarchy->setFilterExp(exp);
            DvTable *table, *shown;
            DvTableList* gfx;
            unsigned level;
            hierarchy->getCurrentTables(&table, &shown, &gfx, &level);
            _activeDataTable.reset(shown);
            // A filter that keeps nothing leaves no arrays: the map shows the
            // (empty) active table itself.
            buildVectorTableArrays(_activeDataTable.get());
            buildSnapshotDataTables(true);
            updateViewedGeography();
            updateSelectionLabel();
        });
    });
}
