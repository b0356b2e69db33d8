// Button presses on the map: button 1 selects (twice within the
// multi-click time runs the command), button 2 moves one level up and
// button 3 one level down the hierarchy. The examiner viewer hands the
// presses to the scene only while viewing is off (pick mode).
#include <Inventor/SoPickedPoint.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoEventCallback.h>

#include <string>

#include <Vk/VkApp.h>
#include <Vk/VkQuestionDialog.h>

#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "platform/base/FatalAssert.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/InterfaceTrap.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/geo/GeoTables.h"
#include "terrov/ui/TerrovUtils.h"
#include "terrov/viewer/TerrovViewer.h"

namespace {

// Marks "return to the table left when drilling down" for a move up.
const void* const kReturnMarker = reinterpret_cast<const void*>(1);

}  // namespace

void TerrovViewer::eventCB(void* userData, SoEventCallback* node)
{
    static_cast<TerrovViewer*>(userData)->event(node);
}

void TerrovViewer::event(SoEventCallback* node)
{
    const SoEvent* ev = node->getEvent();
    if (!SoMouseButtonEvent::isButtonPressEvent(ev, SoMouseButtonEvent::ANY)) return;
    const SoMouseButtonEvent* press = static_cast<const SoMouseButtonEvent*>(ev);
    const SoPickedPoint* point = node->getPickedPoint();
    const void* object = nullptr;
    if (point && point->getPath()) {
        SoPath* path = point->getPath();
        path->ref();
        object = searchPathToGfxObject(path, nullptr);
        path->unrefNoDelete();
    }

    switch (press->getButton()) {
    case SoMouseButtonEvent::BUTTON1: {
        // The event's time is the X event's.
        time_t seconds;
        long microseconds;
        ev->getTime().getValue(seconds, microseconds);
        const double sinceLast = (double(seconds) - _lastPress[0]) * 1000.0 +
                                 (double(microseconds) - _lastPress[1]) / 1000.0;
        updateSelection(object);
        if (sinceLast >= 0 && sinceLast < double(_multiClickTime)) {
            if (!_displayXYcoordinates) executeSelection(object);
            _lastPress[0] = _lastPress[1] = 0;
        } else {
            if (_displayXYcoordinates) updateXYcoordinatesLabel(point);
            _lastPress[0] = unsigned(seconds);
            _lastPress[1] = unsigned(microseconds);
        }
        break;
    }
    case SoMouseButtonEvent::BUTTON2:
        if (!_displayXYcoordinates) scheduleDrill(object, 0);
        break;
    case SoMouseButtonEvent::BUTTON3:
        if (!_displayXYcoordinates) scheduleDrill(object, 1);
        break;
    default:
        break;
    }
    node->setHandled();
}

// The move waits until the scene's event handling has ended: it replaces
// the map, and its question runs a nested event loop that redraws.
void TerrovViewer::scheduleDrill(const void* object, char direction)
{
    if (_pendingDrill.id) return;
    _pendingDrill.table = _unfilteredDataTable;
    _pendingDrill.object = object;
    _pendingDrill.direction = direction;
    _pendingDrill.id = XtAppAddTimeOut(theApplication->appContext(), 0, pendingDrillCB, this);
}

void TerrovViewer::pendingDrillCB(XtPointer clientData, XtIntervalId*)
{
    TerrovViewer* viewer = static_cast<TerrovViewer*>(clientData);
    PendingDrill pending = viewer->_pendingDrill;
    viewer->_pendingDrill = PendingDrill();
    // A map rebuilt meanwhile no longer shows the object.
    if (pending.table.get() != viewer->_unfilteredDataTable.get()) return;
    viewer->drill(pending.object, pending.direction);
}

void TerrovViewer::drill(const void* object, char direction)
{
    InterfaceTrap::run(_holder, [&] {
        changeMap([&] {
            // The move works on this window's own copy, kept when all succeeded.
            GeoRef<CfGeoHierarchy> moved(_settings.getGeoHierarchy()->copyState(true));
            _settings.setGeoHierarchy(moved.get());
            CfGeoHierarchy* hierarchy = moved.get();
            auto move = [&](const void* to, char down) {
                DvTable *table, *shown;
                DvTableList* gfx;
                if (hierarchy->getDrillDownUpTables(to, down, &table, &shown, &gfx, &_currentLevel))
                    return false;
                _unfilteredDataTable.reset(table);
                _activeDataTable.reset(shown);
                _activeGfxTableList.reset(gfx);
                return true;
            };
            if (!move(object, direction)) return;
            if (direction && _activeDataTable->nRows() > OBJECT_LIMIT) {
                const std::string question =
                    "The scene contains " + std::to_string(_activeDataTable->nRows()) +
                    " graphical objects, making it slow to visualize and manipulate.\n"
                    "Do you wish to continue?";
                if (getTheQuestionDialog()->postAndWait(question.c_str(), _holder) ==
                    VkDialogManager::CANCEL)
                    move(kReturnMarker, 0);
            }
            updateSelection(nullptr);
            buildSceneGraph();
        });
    });
}

int TerrovViewer::executeSelection(const void* object)
{
    DvMessage* execute = _settings.getExecute();
    if (!execute || !object || !_snapshotDataTable) return 0;
    const unsigned row = geo::findRow(_snapshotDataTable.get(), _gfxObjectsColumnIndex, object, 0);
    FATAL_ASSERT(row != DV_SEARCH_NO_MATCH);
    // Made whole, whatever its length: a cut command would run something
    // else. The message quotes every value for the shell.
    const std::string command = execute->getMessage(_snapshotDataTable.get(), row);
    executeCommand(command.c_str());
    return 1;
}
