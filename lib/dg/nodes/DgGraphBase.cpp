/*
 * Keeps a set of generated children, a base block and a graph, in step with the node's fields and
 * runs actions over them. Field changes only set flags in notify; the next render or bounding box
 * action goes through prepare, which rebuilds the children or just lays them out again before they
 * are traversed. Children are written out after the fields, but on reading they are dropped, since
 * they can be generated again from the fields.
 */
#include "lib/dg/nodes/DgGraphBase.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoDrawStyleElement.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgTableSummaryElement.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCube.h"

RCSID("$Id: DgGraphBase.cpp,v 1.2 $");

SO_NODE_SOURCE(DgGraphBase);

namespace {

constexpr unsigned kNoColumn = 0xffffffffu;

}  // namespace

void DgGraphBase::initClass()
{
    // A second call returns here, so the class and its action methods are registered only once.
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgGraphBase, DgGraphic, "DgGraphic");
    // The toolkit sends ray picks of plain nodes to pick(); this one names
    // the part hit.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
    // These two callbacks translate picked paths between scene nodes and data, one for each
    // direction.
    DgSoPathToDvPathAction::addMethod(getClassTypeId(), soPathToDvPathCB);
    DgDvPathToSoPathAction::addMethod(getClassTypeId(), dvPathToSoPathCB);
}

// Both flags start true, so the first action generates the children. The child list gets this node
// as its parent, so changes in a child arrive in notify.
DgGraphBase::DgGraphBase()
    : _children(new SoChildList(this)),
      _outOfDate(true),
      _layoutOutOfDate(true),
      _shape(nullptr),
      _measuringGraph(false),
      _baseStyle(SOLID),
      _warned(0)
{
    SO_NODE_CONSTRUCTOR(DgGraphBase);
    SO_NODE_ADD_FIELD(parts, (ALL));
    SO_NODE_ADD_FIELD(graph, (nullptr));
    SO_NODE_ADD_FIELD(margin, (0.1f));
    SO_NODE_ADD_FIELD(shapes, (nullptr));
    SO_NODE_ADD_FIELD(heights, (kNoColumn));
    SO_NODE_ADD_FIELD(colors, (kNoColumn));
    SO_NODE_ADD_FIELD(defaultHeight, (1.0f));
    SO_NODE_ADD_FIELD(defaultColor, (0.4f, 0.4f, 0.4f));
    SO_NODE_ADD_FIELD(zeroHeight, (FALSE));
    SO_NODE_ADD_FIELD(vScale, (1.0f));
    SO_NODE_ADD_FIELD(zeroStyle, (SOLID));
    SO_NODE_ADD_FIELD(nullStyle, (OUTLINE));

    // The enum values must be defined before the fields are tied to their type below; zeroStyle
    // and nullStyle share one set.
    SO_NODE_DEFINE_ENUM_VALUE(Part, BASE);
    SO_NODE_DEFINE_ENUM_VALUE(Part, GRAPH);
    SO_NODE_DEFINE_ENUM_VALUE(Part, ALL);
    SO_NODE_SET_SF_ENUM_TYPE(parts, Part);
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, SOLID);
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, OUTLINE);
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, HIDDEN);
    SO_NODE_SET_SF_ENUM_TYPE(zeroStyle, ZeroStyle);
    SO_NODE_SET_SF_ENUM_TYPE(nullStyle, ZeroStyle);
}

DgGraphBase::~DgGraphBase()
{
    // Deleting the list also releases its references to the children.
    delete _children;
}

void DgGraphBase::addPart(Part part)
{
    // Parts are bits of one mask. Writing the field goes through notify and so marks the children
    // for rebuilding.
    parts = parts.getValue() | part;
}

void DgGraphBase::removePart(Part part)
{
    parts = parts.getValue() & ~part;
}

SbBool DgGraphBase::hasPart(Part part) const
{
    // For a mask of several bits, one common bit is enough.
    return (parts.getValue() & part) != 0;
}

int DgGraphBase::effectiveParts() const
{
    // An ignored field counts as ALL, whatever value it holds.
    return parts.isIgnored() ? ALL : parts.getValue();
}

SoNode* DgGraphBase::usableGraph() const
{
    return graph.isIgnored() ? nullptr : graph.getValue();
}

SbBool DgGraphBase::affectsState() const
{
    // Lets an action applied to a path pass over this node when it lies beside the path, since
    // nodes after it do not depend on it.
    return FALSE;
}

SoChildList* DgGraphBase::getChildren() const
{
    return _children;
}

void DgGraphBase::notify(SoNotList* list)
{
    // Changes made while notification is off leave both flags alone; prepare relies on this.
    if (!isNotifyEnabled()) return;
    const SoField* field = list->getLastField();
    // A move or a new vertical scale needs only a new layout and is not passed on to the parents.
    // The test compares addresses, so a child's field cannot match it; changes from children lead
    // to a full rebuild.
    if (field == &position || field == &vScale) {
        _layoutOutOfDate = true;
        return;
    }
    _outOfDate = true;
    DgGraphic::notify(list);
}

// Compares the table and row in the traversal state with those used last and asks for a new layout
// only if they differ. Without a row in the state the former one stays in use.
void DgGraphBase::checkTableSummary(SoAction* action)
{
    const DvTableRow* row = DgTableSummaryElement::get(action->getState());
    if (!row) return;
    if (row->getTable() != _tableSummary.getTable() || row->getRow() != _tableSummary.getRow()) {
        _tableSummary.setInfo(row);
        _layoutOutOfDate = true;
    }
}

void DgGraphBase::prepare(SoAction* action)
{
    // Generating and laying out change fields and children; with notification on, those changes
    // would come back to notify and mark the node out of date again.
    const SbBool notifying = enableNotify(FALSE);
    checkTableSummary(action);
    // When both flags are set, only the full generation runs.
    if (_outOfDate) {
        generateChildren(action);
    } else if (_layoutOutOfDate) {
        relayout();
    }
    enableNotify(notifying);
}

void DgGraphBase::doAction(SoAction* action)
{
    prepare(action);
    const int last = _children->getLength() - 1;
    if (last < 0) return;
    // The base style matters only for rendering, and only if child 0 really is the block; other
    // actions, and a solid block, take the plain traversal at the end.
    if (action->isOfType(SoGLRenderAction::getClassTypeId()) && hasPart(BASE) && _shape &&
        (*_children)[0] == _shape) {
        if (_baseStyle == OUTLINE) {
            SoState* state = action->getState();
            // The push and pop confine the line style to the block, so the graph after it keeps
            // its own.
            state->push();
            SoDrawStyleElement::set(state, this, SoDrawStyleElement::LINES);
            dgTraverseChild(action, _children, 0);
            state->pop();
        }
        if (_baseStyle == OUTLINE || _baseStyle == HIDDEN) {
            // The block is already drawn as an outline or is hidden, so traversal resumes at child
            // 1. With a block alone, last is 0 and nothing remains.
            if (last >= 1) _children->traverse(action, 1, last);
            return;
        }
    }
    _children->traverse(action, 0, last);
}

void DgGraphBase::GLRender(SoGLRenderAction* action)
{
    doAction(action);
}

void DgGraphBase::getBoundingBox(SoGetBoundingBoxAction* action)
{
    // While this flag is set only child 0 is measured and prepare is skipped, so a measurement
    // made during preparation does not start another one.
    if (_measuringGraph) {
        dgTraverseChild(action, _children, 0);
        return;
    }
    prepare(action);
    int last = _children->getLength() - 1;
    int numIndices;
    const int* indices;
    // Path indices ascend, so children after the last one on the path are left out.
    if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) last = indices[numIndices - 1];
    SbVec3f sum(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (int i = 0; i <= last; i++) {
        _children->traverse(action, i, i);
        if (action->isCenterSet()) {
            sum += action->getCenter();
            count++;
            // Each child's centre is collected and cleared before the next sets its own. Centres
            // (0,0,0) and (2,0,0) average to (1,0,0).
            action->resetCenter();
        }
    }
    if (count != 0) action->setCenter(sum / float(count), FALSE);
}

void DgGraphBase::write(SoWriteAction* action)
{
    SoOutput* out = action->getOutput();
    // Writing takes two passes: the first counts references, the second writes. Children are
    // counted only at the first reference to this node, because later ones write just a reference
    // to it.
    if (out->getStage() == SoOutput::COUNT_REFS) {
        addWriteReference(out, FALSE);
        if (!hasMultipleWriteRefs()) _children->traverse(action, 0, _children->getLength() - 1);
        return;
    }
    if (out->getStage() != SoOutput::WRITE) return;
    // A true result means that the header was a reference to an instance already written, so no
    // body follows.
    if (writeHeader(out, FALSE, FALSE)) return;
    getFieldData()->write(out, this);
    int written = 0;
    for (int i = 0; i < _children->getLength(); i++) {
        if ((*_children)[i]->shouldWrite()) written++;
    }
    // Binary files have no closing brace, so the number of children comes first; readInstance
    // reads it back.
    if (out->isBinary()) out->write(written);
    for (int i = 0; i < _children->getLength(); i++) {
        if ((*_children)[i]->shouldWrite()) (*_children)[i]->write(action);
    }
    writeFooter(out);
}

SbBool DgGraphBase::readInstance(SoInput* in, unsigned short flags)
{
    SbBool notBuiltIn = FALSE;
    if (!getFieldData()->read(in, this, FALSE, notBuiltIn)) return FALSE;
    // A written graph base holds its block and graph after the fields; the
    // next generation rebuilds both from graph and shapes, so they are read
    // and dropped.
    int count = -1;
    if (in->isBinary() && !in->read(count)) return FALSE;
    // In text files count stays -1 and the loop runs until the closing brace, which is put back
    // for the caller to consume.
    for (int i = 0; count < 0 || i < count; i++) {
        if (!in->isBinary()) {
            char c;
            if (!in->read(c)) return FALSE;
            in->putBack(c);
            if (c == '}') break;
        }
        SoNode* child = nullptr;
        if (!SoDB::read(in, child) || !child) return FALSE;
        // A child just read has no references; taking one and releasing it frees the node unless
        // something else holds it.
        child->ref();
        child->unref();
    }
    (void)flags;
    return TRUE;
}

void DgGraphBase::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    DgGraphic::copyContents(from, copyConnections);
    const DgGraphBase* source = static_cast<const DgGraphBase*>(from);
    // The graph is copied too, so the two nodes do not share one that either could change.
    if (SoNode* sourceGraph = source->graph.getValue()) graph = sourceGraph->copy(copyConnections);
    // Without copied connections vScale would keep only its present value. It is connected to the
    // same field or engine output as the source, so the copy goes on following it.
    if (!copyConnections && source->vScale.isConnected()) {
        SoField* master = nullptr;
        SoEngineOutput* output = nullptr;
        if (source->vScale.getConnectedField(master)) {
            vScale.connectFrom(master);
        } else if (source->vScale.getConnectedEngine(output)) {
            vScale.connectFrom(output);
        }
    }
}
