/*
 * Hands the data of one traversal to a chart's glyphs and passes actions on to them. The data come
 * first, through setupForTraversal() or the single setters; drawing, picking, bounding and
 * doAction() then bring bars up to date, call claimGlyphs() so that the glyphs read from this
 * cell, and run them. Drawing serves the whole row list, while picking and the path conversions
 * work on a list of exactly one row. notify() refills the child list from bars, and path indices
 * count in that child list.
 */
#include "lib/dg/nodes/DgCell.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/misc/SoNotification.h>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgReplaceHeld.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgBarChart.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "lib/dv/types/DvFloatType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgCell.cpp,v 1.1 $");

SO_NODE_SOURCE(DgCell);

void DgCell::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgCell, SoNode, "Node");
    DgSoPathToDvPathAction::addMethod(getClassTypeId(), soPathToDvPathCB);
    DgDvPathToSoPathAction::addMethod(getClassTypeId(), dvPathToSoPathCB);
    DgWriteVrmlAction::addMethod(getClassTypeId(), DgWriteVrmlAction::callDoAction);
    // The toolkit sends ray picks of plain nodes to pick(); these pick rows.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
}

DgCell::DgCell()
    : _children(new SoChildList(this)), _xpos(nullptr), _ypos(nullptr), _zpos(nullptr), _dist(nullptr),
      _distSorted(0), _table(nullptr), _rows(nullptr), _parent(nullptr)
{
    SO_NODE_CONSTRUCTOR(DgCell);
    SO_NODE_ADD_FIELD(bars, ());
}

DgCell::~DgCell()
{
    // The order matters: emptying bars can lead into notify(), which writes to the child list, so
    // that list is deleted only after bars is disconnected and empty.
    enableNotify(FALSE);
    bars.disconnect();
    bars.deleteAllValues();
    delete _children;
    dgReplaceHeld<DvColumn>(_xpos, nullptr);
    dgReplaceHeld<DvColumn>(_ypos, nullptr);
    dgReplaceHeld<DvColumn>(_zpos, nullptr);
    dgReplaceHeld<DvColumn>(_dist, nullptr);
    dgReplaceHeld<DvIndexList>(_rows, nullptr);
}

void DgCell::destroy()
{
    if (_parent) {
        // The chart's child list holds a reference that does not count:
        // removing the cell from it releases one, which the two taken here
        // absorb so that the count ends where it started.
        ref();
        // From a count of 0 the two references make 2, the removal leaves 1 and the first
        // unrefNoDelete() gives 0. If nothing was removed, the second unrefNoDelete() takes the
        // count from 1 to 0. At no point does the removal bring it to 0, which would start
        // destroy() again.
        ref();
        const bool removed = _parent->removeCell(this);
        unrefNoDelete();
        if (!removed) unrefNoDelete();
    }
    SoNode::destroy();
}

void DgCell::setParent(DgBarChart* chart)
{
    _parent = chart;
    // From here on a change of the chart's glyphs reaches this cell's notify() through the
    // connection.
    bars.connectFrom(&chart->bars);
}

void DgCell::clearParent()
{
    _parent = nullptr;
    bars.disconnect();
}

void DgCell::setPositions(DvColumn* x, DvColumn* y, DvColumn* z)
{
    dgReplaceHeld(_xpos, x);
    dgReplaceHeld(_ypos, y);
    dgReplaceHeld(_zpos, z);
}

void DgCell::setDist(DvColumn* dist)
{
    dgReplaceHeld(_dist, dist);
}

void DgCell::setRows(DvIndexList* rows)
{
    dgReplaceHeld(_rows, rows);
}

void DgCell::setRow(int row)
{
    // setRows() takes hold of the new list and drops the previous one, so nothing has to be
    // released here.
    DvIndexList* one = new DvIndexList(1, 1);
    one->indices()[0] = unsigned(row);
    setRows(one);
}

int DgCell::row() const
{
    // A null list stands for every row, so it names no single row and gives -1 too.
    if (!_rows || _rows->count() != 1) return -1;
    return int((*_rows)[0]);
}

void DgCell::setupForTraversal(DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z, DvIndexList* rows,
                               DvColumn* dist, int distSorted)
{
    // Only a bare pointer is kept: the caller has to keep the table alive while glyphs may read it
    // through this cell.
    _table = table;
    setPositions(x, y, z);
    setRows(rows);
    setDist(dist);
    _distSorted = distSorted;
}

void DgCell::notify(SoNotList* list)
{
    if (list->getLastField() == &bars) {
        // The child list mirrors bars. Its own change notices would travel
        // up as a change of the cell: they stop here.
        const SbBool was = enableNotify(FALSE);
        // Rebuilt from scratch on each change. Null values are skipped, so a child's index can
        // differ from its index in bars: with bars a, null, b the glyph b is value 2 but child 1.
        _children->truncate(0);
        const int n = bars.getNum();
        for (int i = 0; i < n; i++)
            if (DgBar* glyph = bars[i]) _children->append(glyph);
        // Puts back the earlier setting instead of TRUE, since notification may have been off
        // already.
        enableNotify(was);
        return;
    }
    if (isNotifyEnabled()) SoNode::notify(list);
}

SoChildList* DgCell::getChildren() const
{
    return _children;
}

void DgCell::claimGlyphs()
{
    const int n = bars.getNum();
    // The cells of a chart take their bars from the same field, so a glyph can serve several cells
    // in turn. Each cell therefore claims the glyphs right before running them; otherwise they
    // would read the rows of the cell that claimed them last.
    for (int i = 0; i < n; i++)
        if (DgBar* glyph = bars[i]) glyph->setCell(this);
}

void DgCell::traverseChildren(SoAction* action)
{
    int num;
    const int* indices;
    // When the path continues below this cell, only the children it names are visited. Both loops
    // stop as soon as the action has terminated, for example once a search has found its match.
    if (action->getPathCode(num, indices) == SoAction::IN_PATH) {
        for (int i = 0; i < num && !action->hasTerminated(); i++) dgTraverseChild(action, _children, indices[i]);
        return;
    }
    for (int i = 0; i < _children->getLength() && !action->hasTerminated(); i++)
        dgTraverseChild(action, _children, i);
}

void DgCell::GLRender(SoGLRenderAction* action)
{
    bars.evaluate();
    // position() and distance() read the cells as raw floats, so a column of another type would
    // give garbage. The checks go through the pointers, so all four columns, the distances
    // included, have to be set before drawing.
    FATAL_ASSERT(_xpos->type()->isSubClass(DvFloatType::getClassTypeId()));
    FATAL_ASSERT(_ypos->type()->isSubClass(DvFloatType::getClassTypeId()));
    FATAL_ASSERT(_zpos->type()->isSubClass(DvFloatType::getClassTypeId()));
    FATAL_ASSERT(_dist->type()->isSubClass(DvFloatType::getClassTypeId()));
    claimGlyphs();
    int num;
    const int* indices;
    if (action->getPathCode(num, indices) == SoAction::IN_PATH) {
        for (int i = 0; i < num; i++) dgTraverseChild(action, _children, indices[i]);
        return;
    }
    // Not through the path: the glyphs draw all rows in one call each.
    const int n = bars.getNum();
    for (int i = 0; i < n; i++)
        if (DgBar* glyph = bars[i]) glyph->GLRender(action);
}

void DgCell::rayPick(SoRayPickAction* action)
{
    bars.evaluate();
    // A pick has to lead to one table row, since soPathToDvPath() later turns the path through
    // this cell into that row.
    if (!_rows || _rows->count() != 1) fatalAssertionFailed("_rows && _rows->nIndices() == 1", __FILE__, __LINE__);
    claimGlyphs();
    traverseChildren(action);
}

void DgCell::getBoundingBox(SoGetBoundingBoxAction* action)
{
    bars.evaluate();
    claimGlyphs();
    // Each glyph may set a centre; the cell's is their mean, already in
    // the current space.
    SbVec3f sum(0.0f, 0.0f, 0.0f);
    int counted = 0;
    int num;
    const int* indices;
    const bool inPath = action->getPathCode(num, indices) == SoAction::IN_PATH;
    const int n = inPath ? num : _children->getLength();
    for (int i = 0; i < n; i++) {
        dgTraverseChild(action, _children, inPath ? indices[i] : i);
        // A centre seen here belongs to the glyph just traversed, because it is reset after being
        // added. Glyphs that set none do not count in the mean: centres (0,0,0) and (2,4,0) give
        // (1,2,0) however many others there are.
        if (action->isCenterSet()) {
            sum += action->getCenter();
            counted++;
            action->resetCenter();
        }
    }
    // FALSE keeps the action from transforming the mean a second time. With no centre counted, the
    // division by zero is avoided and none is set.
    if (counted > 0) action->setCenter(sum / float(counted), FALSE);
}

SbVec3f DgCell::position(unsigned row) const
{
    return SbVec3f(*static_cast<const float*>(_xpos->datap(row)), *static_cast<const float*>(_ypos->datap(row)),
                   *static_cast<const float*>(_zpos->datap(row)));
}

float DgCell::distance(unsigned row) const
{
    // The 0 for a missing column passes a glyph's test for rows behind the camera.
    return _dist ? *static_cast<const float*>(_dist->datap(row)) : 0.0f;
}

void DgCell::doAction(SoAction* action)
{
    bars.evaluate();
    claimGlyphs();
    traverseChildren(action);
}

void DgCell::callback(SoCallbackAction* action)
{
    doAction(action);
}

void DgCell::soPathToDvPath(DgSoPathToDvPathAction* action)
{
    FATAL_ASSERT(action->getWhatAppliedTo() == SoAction::PATH);
    const SoPath* fp = action->getPathAppliedTo();
    FATAL_ASSERT(fp);
    int num;
    const int* indices;
    const SoAction::PathCode code = action->getPathCode(num, indices);
    // BELOW_PATH covers both the path's tail and the nodes under it, so the tail is compared to
    // let a path that ends at this very cell count, but not one that ends higher up. The cell must
    // serve one row, as row() would otherwise give -1.
    if (code == SoAction::IN_PATH || (code == SoAction::BELOW_PATH && dgFullTail(fp) == this))
        action->addToPath(new DvTableRowPathEntry(unsigned(row())));
}

void DgCell::dvPathToSoPath(DgDvPathToSoPathAction* action)
{
    int num;
    const int* indices;
    const SoAction::PathCode code = action->getPathCode(num, indices);
    // Goes on only when the search has no path or is at or under its tail; cells on the way to the
    // tail or beside the path are passed over.
    if (code != SoAction::NO_PATH && code != SoAction::BELOW_PATH) return;
    DvPath* path = action->getDvPath();
    DvPathEntry* entry = path->getEntry(action->getCurIndex());
    if (!entry->isSubClass(DvTableRowPathEntry::getClassTypeId())) return;
    DvTableRowPathEntry* pe = static_cast<DvTableRowPathEntry*>(entry);
    // Sibling cells for other rows leave the action untouched, so its current index still points
    // at the row entry when the matching cell is reached.
    if (int(pe->getRow()) != row()) return;
    FATAL_ASSERT(pe->checkInPath(action->getDvPath(), action->getCurIndex()));
    // The row's entry has to follow the entry of this cell's table, so it cannot be the first in
    // the data path.
    FATAL_ASSERT(action->getDvPath()->getEntry(action->getCurIndex() - 1) == _table);
    // Moves past the matched row entry; when incIndexCheck() returns true the traversal ends here,
    // and otherwise it goes on with the next entry.
    if (action->incIndexCheck()) action->setTerminated(TRUE);
}

void DgCell::soPathToDvPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgSoPathToDvPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgCell*>(node)->soPathToDvPath(static_cast<DgSoPathToDvPathAction*>(action));
}

void DgCell::dvPathToSoPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgDvPathToSoPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgCell*>(node)->dvPathToSoPath(static_cast<DgDvPathToSoPathAction*>(action));
}
