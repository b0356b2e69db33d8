/*
 * Holds a data table, a list of graphics tables and column choices, and shows them through hidden
 * children. The setters for tables and columns mark the node dirty instead of rebuilding, so
 * several changes cost one update, made at the next render, bounding box or touch. Children are
 * generated once, while the list is empty, and from then on only modified.
 */
#include "lib/dg/nodes/DgGeography.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>

#include <cmath>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgGeography.cpp,v 1.1 2026/12/17 21:10:00 orelane Exp $");

SO_NODE_SOURCE(DgGeography);

void DgGeography::initClass()
{
    DG_NODE_INIT_CLASS(DgGeography, SoNode, "Node");
}

DgGeography::DgGeography()
    : _dataTable(nullptr),
      _gfxTableList(nullptr),
      _dirty(false),
      _heightScale(1.0f),
      _builtKeywords(nullptr),
      _dataKeywordsColIndex(DV_SEARCH_NO_MATCH),
      _dataHeightsColIndex(DV_SEARCH_NO_MATCH),
      _dataColorsColIndex(DV_SEARCH_NO_MATCH),
      _children(nullptr),
      _scaleIndex(nullptr),
      _colorIndex(nullptr),
      _drawStyleIndex(nullptr),
      _nullRed(3),
      _nullGreen(3),
      _nullBlue(3)
{
    SO_NODE_CONSTRUCTOR(DgGeography);
    // The list is given this node as its parent, so changes in the children are passed on to it.
    _children = new SoChildList(this);
    // Red sits in the top byte and the lowest byte stays 0: 3, 3, 3 packs to 0x03030300.
    _nullColor = uint32_t(_nullRed) << 24 | uint32_t(_nullGreen) << 16 | uint32_t(_nullBlue) << 8;
}

DgGeography::~DgGeography()
{
    DvRef::unrefIf(_builtKeywords);
    DvRef::unrefIf(_dataTable);
    DvRef::unrefIf(_gfxTableList);
    delete _children;
    delete[] _scaleIndex;
    delete[] _colorIndex;
    delete[] _drawStyleIndex;
}

void DgGeography::setDataTable(DvTable* table)
{
    if (table == _dataTable) return;
    _dirty = true;
    // The new reference first: the old table may hold the new one.
    DvRef::refIf(table);
    DvRef::unrefIf(_dataTable);
    _dataTable = table;
    // The first table creates the children at once, since getBoundingBox does not generate them
    // and would report nothing.
    if (_children->getLength() == 0) generateChildren();
}

void DgGeography::setGfxTableList(DvTableList* list)
{
    if (list == _gfxTableList) return;
    _dirty = true;
    // As with the data table, the new list is held before the old one is released.
    DvRef::refIf(list);
    DvRef::unrefIf(_gfxTableList);
    _gfxTableList = list;
}

void DgGeography::setDataKeywordsColumn(unsigned index)
{
    if (index == _dataKeywordsColIndex) return;
    _dataKeywordsColIndex = index;
    _dirty = true;
}

void DgGeography::setDataHeightsColumn(unsigned index)
{
    if (index == _dataHeightsColIndex) return;
    _dataHeightsColIndex = index;
    _dirty = true;
}

void DgGeography::setDataColorsColumn(unsigned index)
{
    if (index == _dataColorsColIndex) return;
    _dataColorsColIndex = index;
    _dirty = true;
}

void DgGeography::setNullColor(const float* rgb)
{
    auto channel = [](float c) {
        // Rounds to the nearest step, so 0.2 becomes 51; the negated test below also turns NaN
        // into 0.
        float v = std::rint(c * 255.0f);
        // Outside 0..255 a channel would spill into its neighbours' bytes.
        if (!(v >= 0.0f)) v = 0.0f;
        if (v > 255.0f) v = 255.0f;
        return int(v);
    };
    _nullRed = channel(rgb[0]);
    _nullGreen = channel(rgb[1]);
    _nullBlue = channel(rgb[2]);
    _nullColor = uint32_t(_nullRed) << 24 | uint32_t(_nullGreen) << 16 | uint32_t(_nullBlue) << 8;
}

void DgGeography::setHeightScale(float scale)
{
    _heightScale = scale;
    // Before there are children the scale is only stored; afterwards it is applied at once and the
    // scene is notified.
    if (_children->getLength() > 0) touch();
}

void DgGeography::touch()
{
    if (_children->getLength() == 0) generateChildren();
    // The children are brought up to date and the flag cleared before notifying, so a redraw
    // started by the notification finds no pending work.
    modifyChildren();
    _dirty = false;
    startNotify();
}

void DgGeography::GLRender(SoGLRenderAction* action)
{
    if (_children->getLength() == 0) generateChildren();
    // Covers setters called since the last update; touch is not needed for them to show.
    if (_dirty) {
        modifyChildren();
        _dirty = false;
    }
    _children->traverse(action);
}

void DgGeography::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const int n = _children->getLength();
    if (n == 0) return;
    if (_dirty) {
        modifyChildren();
        _dirty = false;
    }
    SbVec3f sum(0.0f, 0.0f, 0.0f);
    int centres = 0;
    for (int i = 0; i < n; i++) {
        _children->traverse(action, i);
        if (action->isCenterSet()) {
            sum += action->getCenter();
            centres++;
            // Each child's centre is taken and cleared before the next child sets its own. Centres
            // at x 0 and 4 average to 2; children that set none don't count.
            action->resetCenter();
        }
    }
    // FALSE because the children's centres have already been transformed.
    if (centres > 0) action->setCenter(sum / float(centres), FALSE);
}

void DgGeography::rayPick(SoRayPickAction* action)
{
    _children->traverse(action);
}

void DgGeography::pick(SoPickAction* action)
{
    _children->traverse(action);
}

SoChildList* DgGeography::getChildren() const
{
    return _children;
}

void DgGeography::generateChildren()
{
    // Generating twice would append a second set of children, so callers check for an empty list
    // first.
    FATAL_ASSERT(_children->getLength() == 0);
    // Nothing above this node needs to hear about each new branch: callers
    // notify once (touch) or are rendering it right now.
    const SbBool notify = enableNotify(FALSE);
    generateGeoObjects();
    // Restores the earlier setting rather than TRUE, in case the caller had notification off
    // already.
    enableNotify(notify);
}
