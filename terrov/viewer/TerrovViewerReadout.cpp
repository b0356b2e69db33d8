// The coordinate readout: the map lies flat in wireframe, seen from above,
// and a click shows the unscaled X and Y of the point. Its saved view
// settings and cached extremes belong to the viewer, so two windows with
// the readout on never restore each other's settings.
#include <Inventor/SoPickedPoint.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText2.h>

#include <Vk/VkMenuToggle.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lib/dg/nodes/DgGeography.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/ovk/selection/OvkSelectionView.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"

namespace {

std::string format(const char* pattern, double a, double b)
{
    char text[128];
    // Longer text is cut to fit the buffer, terminator included.
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

void TerrovViewer::setDisplayXYcoordinates(char flag)
{
    // Set before the early return, so the toggle agrees with the flag even when the call changes
    // nothing.
    _displayXYcoordsButton->setVisualState(flag ? True : False);
    // A repeated call must stop here: switching on twice would save the readout's own wireframe
    // and flat height as the settings to return to.
    if (flag == _displayXYcoordinates) return;
    _displayXYcoordinates = flag;
    DgGeography* geography = dynamic_cast<DgGeography*>(_geography);
    if (!geography || !_shapeHints) return;
    SoXtExaminerViewer* viewer = examinerViewer();
    if (flag) {
        // With an unknown shape type the toolkit does not cull back faces, and the override
        // imposes this on shape hints further down the graph.
        _shapeHints->shapeType = SoShapeHints::UNKNOWN_SHAPE_TYPE;
        _shapeHints->shapeType.setIgnored(FALSE);
        _shapeHints->setOverride(TRUE);
        _previousDrawStyle = viewer->getDrawStyle(SoXtViewer::STILL);
        viewer->setDrawStyle(SoXtViewer::STILL, SoXtViewer::VIEW_LINE);
        _tilt->rotation.setValue(SbVec3f(1, 0, 0), 0);
        _previousHeightScale = geography->getHeightScale();
        geography->setHeightScale(VIEWED_HEIGHT_MIN);
        _previousViewing = viewer->isViewing() ? 1 : 0;
        // Outside viewing mode a click reaches the scene as a pick and no longer moves the camera.
        viewer->setViewing(FALSE);
        updateXYcoordinatesLabel(nullptr);
        return;
    }
    _shapeHints->shapeType.setIgnored(TRUE);
    _shapeHints->setOverride(FALSE);
    viewer->setDrawStyle(SoXtViewer::STILL, SoXtViewer::DrawStyle(_previousDrawStyle));
    viewer->setViewing(_previousViewing ? TRUE : FALSE);
    if (_outlinesPickStyle) _outlinesPickStyle->style = SoPickStyle::UNPICKABLE;
    geography->setHeightScale(_previousHeightScale);
    // Clears the selection view's labels, which the readout had written over, and drops the
    // selected region with them.
    updateSelection(nullptr);
    // The readout's lines go with it.
    _messageText->string.setValue("");
    // The tilt stays: the map is still seen from above.
}

// The extremes of the tables that define the map's scaling, cached for
// the list (held, so a later list cannot take its address).
void TerrovViewer::cacheUnscaledExtremes()
{
    DvTableList* list = _activeGfxTableList.get();
    // Without a list the former figures stay; with the same list they still hold.
    if (!list || list == _lastActiveGfxTableList.get()) return;
    _lastActiveGfxTableList.reset(list);
    DvGeoGfxTableReader::getUnscaledXYminMax(list, &_minUnscaledX, &_maxUnscaledX, &_minUnscaledY,
                                             &_maxUnscaledY);
    // With X from 0 to 2000 and Y from 0 to 1000 the middle is 1000, 500 and _scaleXY is 1 / 2000.
    // One factor serves both axes, which keeps the proportions. A map without extent gets 1,
    // avoiding a division by zero.
    _midX = (_minUnscaledX + _maxUnscaledX) / 2;
    _midY = (_minUnscaledY + _maxUnscaledY) / 2;
    const double larger = std::max(_maxUnscaledX - _minUnscaledX, _maxUnscaledY - _minUnscaledY);
    _scaleXY = larger > 0 ? 1 / larger : 1;
    _absMaxUnscaledXY = std::max({std::fabs(_minUnscaledX), std::fabs(_maxUnscaledX),
                                  std::fabs(_minUnscaledY), std::fabs(_maxUnscaledY)});
}

// Shows the extremes of the whole map when point is null, and the coordinates of the picked point
// otherwise. Both the selection view and the overlay get the same two lines.
void TerrovViewer::updateXYcoordinatesLabel(const SoPickedPoint* point)
{
    cacheUnscaledExtremes();
    std::string first, second;
    if (!point) {
        DvTable* gfx = _activeGfxTableList && _activeGfxTableList->getLength()
                           ? _activeGfxTableList->getTable(0)
                           : nullptr;
        const char* name = gfx ? gfx->name().getString() : nullptr;
        first = std::string("Min/Max X/Y for Gfx File ") + (name ? name : "???");
        second = "Min X,Y and Max X,Y:  ";
        char text[256];
        // Large coordinates appear as whole numbers, cut toward zero: 1234.9 shows as 1234.
        if (_absMaxUnscaledXY > 999.9)
            std::snprintf(text, sizeof text, "%d %d %d %d", int(_minUnscaledX), int(_minUnscaledY),
                          int(_maxUnscaledX), int(_maxUnscaledY));
        else
            std::snprintf(text, sizeof text, "%.6f %.6f %.6f %.6f", _minUnscaledX, _minUnscaledY,
                          _maxUnscaledX, _maxUnscaledY);
        second += text;
    } else {
        const SbVec3f p = point->getPoint();
        // Reverses the map's scaling. With a middle of 1000 and a scale of 1 / 2000, a point at a
        // quarter of MAPSIZE_FACTOR gives 1000 + 0.25 * 2000 = 1500.
        const float x = float(_midX + (p[0] / MAPSIZE_FACTOR) / _scaleXY);
        const float y = float(_midY + (p[1] / MAPSIZE_FACTOR) / _scaleXY);
        first = " ";
        if (_selectedGfxTable && _selectedRow != DV_SEARCH_NO_MATCH) {
            DvColumn* names = _selectedGfxTable->column(_gfxFullNameColumnIndex);
            const char* text = names->type()->stringValue(names->datap(_selectedRow),
                                                          DV_STRING_READABLE, nullptr);
            first = text ? text : "";
        }
        // A float carries about seven significant digits, so the decimals shrink as the map's
        // coordinates grow. The choice depends on the map's largest magnitude and not on the
        // point, so the format stays the same across one map: with a largest value of 2000, 1500
        // shows as 1500.0.
        const char* pattern = _absMaxUnscaledXY > 999.9   ? "X,Y:  %.1f %.1f"
                              : _absMaxUnscaledXY > 99.99 ? "X,Y:  %.4f %.4f"
                                                          : "X,Y:  %.6f %.6f";
        second = format(pattern, x, y);
    }
    _terrovViewerForm->selectionView()->setLabels(first.c_str(), second.c_str());
    SoMFString& lines = _messageText->string;
    // Empties the field first, as a highlight message may have left more than the two lines
    // written here.
    lines.setNum(0);
    lines.set1Value(0, first.c_str());
    lines.set1Value(1, second.c_str());
}
