// The landscape's fields, lifecycle (what a field change makes pending and
// how pending work runs before any action) and general actions.
#include "lib/dg/nodes/DgNewHierarchy.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoNotification.h>
#include <Inventor/nodes/SoCamera.h>

#include <cmath>
#include <cstdlib>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgDummyNode.h"
#include "lib/dg/nodes/DgNewHierarchyPathEntry.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyHorizontalIndex.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableRow.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgNewHierarchy.cpp,v 1.1 $");

SO_NODE_SOURCE(DgNewHierarchy);

namespace {

// Default of the three label column fields; being nonzero, it leaves column 0 free as a real
// choice.
constexpr unsigned kNoColumn = 0xffffffffu;
// Complexity at or below which a render is a quick one.
constexpr float kLowComplexity = 0.1001f;

// Clears *data when t has no hierarchy index.
void checkIndex(DvHierarchy*, DvHierarchyTable* t, void*, void* data)
{
    if (!t->hasHierarchyIndex()) *static_cast<bool*>(data) = false;
}

}  // namespace

void DgNewHierarchy::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgNewHierarchy, SoNode, "Node");
    // The toolkit sends ray picks of plain nodes to pick().
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
    // Both path conversions are registered per node type, so scene paths and data paths through
    // this node are translated by its own callbacks.
    DgSoPathToDvPathAction::addMethod(getClassTypeId(), soPathToDvPathCB);
    DgDvPathToSoPathAction::addMethod(getClassTypeId(), dvPathToSoPathCB);
    dgDummyChildInit();
}

// Both pending flags start set, so the first action that reaches the node builds everything. The
// field defaults do not pass through notify(), which is why the cached values are filled
// explicitly at the end.
DgNewHierarchy::DgNewHierarchy()
    : _hierarchyInfo(nullptr), _rootInfo(nullptr), _minY(0), _maxY(0), _depthExtent(0),
      _perDepthInfo(nullptr), _xscales(nullptr), _zpositions(nullptr), _backLabels(nullptr),
      _lineLabels(nullptr), _horizontalIndex(nullptr), _numHierarchyInfo(0), _hierarchyLevelMinWidths(nullptr),
      _needsGenerate(TRUE), _needsLayout(TRUE), _ownLabels(false), _ownBackLabels(false), _ownLineLabels(false),
      _children(nullptr), _levelStep(0), _labelSize(0), _labelCharWidth(0), _backLabelSize(0),
      _backCharWidth(0), _lineLabelSize(0), _lineCharWidth(0), _hasPositionField(0),
      _rootPositionField(nullptr), _newHierarchyPathEntry(nullptr), _newHierarchyPathEntryIndex(-1),
      _h(nullptr), _minHeightHide(0), _heightHideRatio(0), _labelNear(0), _labelFar(0),
      _labelColors{nullptr, nullptr, nullptr}, _leafLeafMargin(0), _leafEdgeMargin(0),
      _labelRotationDegrees(0), _rootSize(BIGGEST), _maxDepth(0), _numCutDepths(0), _visibleDepth(0),
      _camera(nullptr), _callback(nullptr), _callbackData(nullptr), _bbNode(nullptr), _tableNode(nullptr),
      _tableSummaryNode(nullptr), _numStateNodes(0), _bba(nullptr), _tmpTableRow(nullptr), _ap(nullptr),
      _curAction(nullptr), _rendering(0), _lowComplexity(0), _complexityFactor(1), _glXScale(1), _lod(nullptr),
      _lodDistance(0), _labelText3(nullptr), _labelTextIndex(-1), _backText3(nullptr), _backTextIndex(-1),
      _lineText3(nullptr), _lineTextIndex(-1), _stateTable(nullptr), _warned(false)
{
    SO_NODE_CONSTRUCTOR(DgNewHierarchy);
    SO_NODE_ADD_FIELD(rootTemplate, (nullptr));
    SO_NODE_ADD_FIELD(hierarchy, (nullptr));
    SO_NODE_ADD_FIELD(parts, (PART_1 | PART_2 | PART_4));
    SO_NODE_ADD_FIELD(rootSize, (BIGGEST));
    SO_NODE_ADD_FIELD(lineAttributes, (nullptr));
    SO_NODE_ADD_FIELD(maxDepth, (0));
    SO_NODE_ADD_FIELD(leafLeafMargin, (1.0f));
    SO_NODE_ADD_FIELD(leafEdgeMargin, (0.0f));
    SO_NODE_ADD_FIELD(rootLeafMargin, (1.0f));
    SO_NODE_ADD_FIELD(labelFontSize, (1.0f));
    SO_NODE_ADD_FIELD(backLabelFontSize, (1.0f));
    SO_NODE_ADD_FIELD(lineLabelFontSize, (1.0f));
    SO_NODE_ADD_FIELD(labelLODThreshold, (15.0f));
    SO_NODE_ADD_FIELD(heightHideRatio, (25.0f));
    SO_NODE_ADD_FIELD(minHeightHide, (30.0f));
    SO_NODE_ADD_FIELD(labelColor, (0.8f, 0.8f, 0.8f));
    SO_NODE_ADD_FIELD(backLabelColor, (0.8f, 0.8f, 0.8f));
    SO_NODE_ADD_FIELD(lineLabelColor, (0.8f, 0.8f, 0.8f));
    SO_NODE_ADD_FIELD(labelColumn, (kNoColumn));
    SO_NODE_ADD_FIELD(backLabelColumn, (kNoColumn));
    SO_NODE_ADD_FIELD(lineLabelColumn, (kNoColumn));
    SO_NODE_ADD_FIELD(labelRotation, (0.0f));
    SO_NODE_ADD_FIELD(vScale, (1.0f));
    SO_NODE_ADD_FIELD(biggestWidth, (1.0f));
    SO_NODE_ADD_FIELD(biggestDepth, (1.0f));
    // No value names: the toolkit reads and writes both as numbers.
    refreshCachedValues();
}

DgNewHierarchy::~DgNewHierarchy()
{
    // Notification stays off during the teardown, so nothing released here can mark work pending
    // or reach parents of a node that is going away.
    const SbBool notifying = enableNotify(FALSE);
    if (_hierarchyInfo) freeHierarchyInfo();
    // These members serve only while an action or a generation runs; one still set here means the
    // node is being destroyed in the middle of it.
    FATAL_ASSERT(_bbNode == nullptr);
    FATAL_ASSERT(_tableNode == nullptr);
    FATAL_ASSERT(_tableSummaryNode == nullptr);
    FATAL_ASSERT(_bba == nullptr);
    FATAL_ASSERT(_curAction == nullptr);
    FATAL_ASSERT(_newHierarchyPathEntry == nullptr);
    delete _tmpTableRow;
    delete _children;
    if (_camera) _camera->unref();
    enableNotify(notifying);
}

void DgNewHierarchy::addPart(Part part)
{
    // Assigning through the field triggers notify(), which marks a full regeneration; the same
    // holds for removePart().
    parts = parts.getValue() | part;
}

void DgNewHierarchy::removePart(Part part)
{
    parts = parts.getValue() & ~part;
}

SbBool DgNewHierarchy::hasPart(Part part) const
{
    // If the argument combines several bits, one of them being set is enough.
    return (parts.getValue() & part) != 0;
}

void DgNewHierarchy::setCamera(SoCamera* camera)
{
    // The new camera is referenced before the old one is released, so passing the camera already
    // held cannot destroy it in between.
    if (camera) camera->ref();
    if (_camera) _camera->unref();
    _camera = camera;
}

void DgNewHierarchy::setCallback(Callback callback, void* data)
{
    _callback = callback;
    _callbackData = data;
}

void DgNewHierarchy::callBack(int reason)
{
    if (!_callback) return;
    // The record lives on the stack: the callback may read it during the call but must not keep
    // its address.
    CallbackRecord record{reason, this};
    _callback(_callbackData, &record);
}

SbBool DgNewHierarchy::affectsState() const
{
    return FALSE;
}

SoChildList* DgNewHierarchy::getChildren() const
{
    return _children;
}

unsigned DgNewHierarchy::treeDepth() const
{
    // Needs _h, which freeHierarchyInfo() sets to null, so call this only while a generated
    // landscape exists.
    return _h->getDepth();
}

// The strict lookup for internal use: a table without an index, or one beyond the generated range,
// is a fatal error. getNodeInfo() makes the same checks but answers null, so it can be called
// before anything is generated.
DgNewHierarchy::NodeInfo* DgNewHierarchy::info(DvHierarchyTable* t) const
{
    FATAL_ASSERT(t->hasHierarchyIndex());
    FATAL_ASSERT(_hierarchyInfo);
    FATAL_ASSERT(t->hierarchyIndex() < _numHierarchyInfo);
    return &_hierarchyInfo[t->hierarchyIndex()];
}

const DgNewHierarchy::NodeInfo* DgNewHierarchy::getNodeInfo(DvHierarchyTable* t) const
{
    if (!_hierarchyInfo || !t || !t->hasHierarchyIndex() || t->hierarchyIndex() >= _numHierarchyInfo)
        return nullptr;
    return &_hierarchyInfo[t->hierarchyIndex()];
}

DvTable* DgNewHierarchy::dataTable(DvHierarchyTable* t) const
{
    // Data tables are matched to hierarchy tables by hierarchy index. The list may be missing or
    // shorter than the hierarchy: with 5 entries, index 4 finds a table and index 5 gives null.
    DvTableList* list = _h->getDataTables();
    if (!list || t->hierarchyIndex() >= list->getLength()) return nullptr;
    return list->getTable(t->hierarchyIndex());
}

void DgNewHierarchy::refreshCachedValues()
{
    _minHeightHide = minHeightHide.getValue();
    _heightHideRatio = heightHideRatio.getValue();
    // One threshold serves as both near and far: the default 15 gives 15 and 15, while the values
    // 15 and 40 give 15 and 40. An empty field gives 0 for both.
    const int n = labelLODThreshold.getNum();
    _labelNear = n > 0 ? labelLODThreshold[0] : 0.0f;
    _labelFar = n > 1 ? labelLODThreshold[1] : _labelNear;
    // These are pointers into the fields' own storage, not copies, so they stay valid only as long
    // as the fields do.
    _labelColors[0] = labelColor.getValue().getValue();
    _labelColors[1] = backLabelColor.getValue().getValue();
    _labelColors[2] = lineLabelColor.getValue().getValue();
    // The field holds radians: a quarter turn of about 1.5708 is cached as 90 degrees.
    _labelRotationDegrees = labelRotation.getValue() * 180.0f / float(M_PI);
}

// Sorts a change by the least work it needs: nothing, a cached value, a redraw, a new layout or a
// full regeneration. The last field in the list decides, so a change inside the rootTemplate
// subtree arrives as a change of rootTemplate.
void DgNewHierarchy::notify(SoNotList* list)
{
    if (!isNotifyEnabled()) return;
    const SoField* f = list->getLastField();
    // Swallowed completely: writing these two neither marks work pending nor tells the parents.
    if (f == &biggestWidth || f == &biggestDepth) return;
    // Only the cached angle is updated and the parents are not told, so the new rotation shows at
    // the next render that happens for another reason.
    if (f == &labelRotation) {
        _labelRotationDegrees = labelRotation.getValue() * 180.0f / float(M_PI);
        return;
    }
    // Passed on without marking work, so the scene redraws with the existing nodes and layout.
    if (f == &vScale) {
        SoNode::notify(list);
        return;
    }
    if (f == &minHeightHide || f == &heightHideRatio || f == &labelLODThreshold || f == &labelColor ||
        f == &backLabelColor || f == &lineLabelColor) {
        refreshCachedValues();
    } else if (f == &rootLeafMargin || f == &rootSize) {
        _needsLayout = TRUE;
    } else {
        // The fallback for all other fields, and for notifications that name no field: when the
        // effect is not known to be small, everything is rebuilt.
        _needsGenerate = TRUE;
    }
    SoNode::notify(list);
}

// Checks what generation relies on, each test resting on the ones before it: the root is asked for
// only once there is a hierarchy, and the tables are walked only once there is a root. An ignored
// hierarchy field counts as empty.
bool DgNewHierarchy::canGenerate()
{
    DvHierarchy* h = hierarchy.isIgnored() ? nullptr : hierarchy.getValue();
    const char* missing = nullptr;
    if (!h) {
        missing = "no hierarchy";
    } else if (!rootTemplate.getValue()) {
        missing = "no rootTemplate";
    } else if (!h->getRoot()) {
        missing = "a hierarchy without a root";
    } else if (!h->verifyKeyType()) {
        missing = "a hierarchy whose key types disagree";
    } else {
        bool indexed = true;
        // The callback can only clear the flag, so it stays true only if every table visited has
        // an index, which info() later insists on.
        h->traverse(checkIndex, nullptr, &indexed);
        if (!indexed) missing = "a hierarchy table without a hierarchy index";
    }
    if (!missing) return true;
    // A failed check leaves _needsGenerate set, so the test runs again at the next action; without
    // _warned each of those would post the warning again.
    if (!_warned) {
        _warned = true;
        SoDebugError::postWarning("DgNewHierarchy", "%s: the landscape shows nothing", missing);
    }
    return false;
}

void DgNewHierarchy::setVisibleDepth(SoAction* action)
{
    // Depths count from 0 here: a tree of depth 4 has its deepest level at 3.
    const float full = float(treeDepth()) - 1.0f;
    // The limit of 0.1001 lies just above 0.1, so a complexity set to 0.1 counts as low despite
    // float rounding. Such quick renders, and nodes without a camera, use the full depth instead
    // of one derived from the camera's z.
    if (!_camera || SoComplexityElement::get(action->getState()) <= kLowComplexity) {
        _visibleDepth = full;
    } else {
        _visibleDepth = getTreeDepth(-_camera->position.getValue()[2]);
    }
}

// The gate before work on the landscape: it runs pending generation or layout and returns 1 only
// if there is something to traverse. An action off the node's path returns first, so it never pays
// for a rebuild.
int DgNewHierarchy::checkAction(SoAction* action)
{
    int numIndices;
    const int* indices;
    if (action->getPathCode(numIndices, indices) == SoAction::OFF_PATH) return 0;
    if (_needsGenerate || _needsLayout) {
        // Building may write to the node's own fields; with notification on, notify() would mark
        // the work pending again and send changes upward in the middle of an action.
        const SbBool notifying = enableNotify(FALSE);
        if (_needsGenerate) {
            if (!canGenerate()) {
                // Nothing half-made stays behind.
                if (_hierarchyInfo) freeHierarchyInfo();
                // This early exit has to restore notification as well, or later field changes
                // would go unnoticed.
                enableNotify(notifying);
                return 0;
            }
            generateChildren(action);
        } else {
            // Reached only when no generation is pending, so the layout can rely on the nodes and
            // records of the last one.
            layoutChildren(action);
        }
        FATAL_ASSERT(hierarchy.getValue());
        enableNotify(notifying);
    }
    if (!_hierarchyInfo) return 0;
    // Recomputed for each action, because the node holds the camera by a plain reference and is
    // not told when it moves.
    setVisibleDepth(action);
    return 1;
}

// Recovers the node from the untyped traversal data. The type must match exactly, so a subclass
// would fail here, and the traversal must run over _h, so _h has to be set before a traversal with
// these callbacks starts.
DgNewHierarchy* DgNewHierarchy::checkedNode(DvHierarchy* h, void* data)
{
    DgNewHierarchy* node = static_cast<DgNewHierarchy*>(data);
    FATAL_ASSERT(node->getTypeId() == DgNewHierarchy::getClassTypeId());
    FATAL_ASSERT(node->_h == h);
    return node;
}

// The static callbacks from here on let the hierarchy's plain function pointers reach member
// functions; only this one passes the key on.
void DgNewHierarchy::generateTraverseCB(DvHierarchy* h, DvHierarchyTable* t, void* key, void* data)
{
    checkedNode(h, data)->generateTraverse(h, t, key);
}

void DgNewHierarchy::layoutTraverse1PostCB(DvHierarchy* h, DvHierarchyTable* t, void*, void* data)
{
    checkedNode(h, data)->layoutTraverse1Post(h, t);
}

void DgNewHierarchy::layoutTraverse2PreCB(DvHierarchy* h, DvHierarchyTable* t, void*, void* data)
{
    checkedNode(h, data)->layoutTraverse2Pre(h, t);
}

void DgNewHierarchy::actionTraverseCB(DvHierarchy* h, DvHierarchyTable* t, void*, void* data)
{
    checkedNode(h, data)->actionTraverse(h, t);
}

void DgNewHierarchy::drawLinesTraverseCB(DvHierarchy* h, DvHierarchyTable* t, void*, void* data)
{
    checkedNode(h, data)->drawLinesTraverse(h, t);
}

void DgNewHierarchy::doAction(SoAction* action)
{
    int numIndices;
    const int* indices;
    // An action whose path continues below this node concerns particular children, so it goes to
    // doPathAction() instead of visiting the whole hierarchy.
    if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) {
        doPathAction(action);
        return;
    }
    if (!checkAction(action)) return;
    const SbBool notifying = enableNotify(FALSE);
    // Saved and restored rather than cleared, so an action that re-enters this node during the
    // traversal leaves the outer one's _curAction intact.
    SoAction* saved = _curAction;
    _curAction = action;
    _h->traverse(actionTraverseCB, nullptr, this);
    _curAction = saved;
    enableNotify(notifying);
}

// Undoes a generation and leaves the members null, so the destructor or a later generation finds
// nothing stale. The per-table loop runs first, since it needs the count, the records and the
// label arrays that are released after it.
void DgNewHierarchy::freeHierarchyInfo()
{
    for (unsigned i = 0; i < _numHierarchyInfo; i++) {
        NodeInfo& r = _hierarchyInfo[i];
        if (r._graphic) r._graphic->unref();
        // Labels are freed one by one only if this node owns them; otherwise the strings belong to
        // someone else and just the arrays go. Owned strings must come from malloc or a relative,
        // because free() releases them.
        if (_ownLabels) std::free(r._label);
        if (_ownBackLabels && _backLabels) std::free(_backLabels[i]);
        if (_ownLineLabels && _lineLabels) std::free(_lineLabels[i]);
    }
    delete[] _hierarchyInfo;
    _hierarchyInfo = nullptr;
    _rootInfo = nullptr;
    delete[] _hierarchyLevelMinWidths;
    _hierarchyLevelMinWidths = nullptr;
    delete[] _perDepthInfo;
    _perDepthInfo = nullptr;
    delete[] _backLabels;
    _backLabels = nullptr;
    delete[] _lineLabels;
    _lineLabels = nullptr;
    delete[] _xscales;
    _xscales = nullptr;
    delete[] _zpositions;
    _zpositions = nullptr;
    if (_horizontalIndex) _horizontalIndex->unref();
    _horizontalIndex = nullptr;
    _numHierarchyInfo = 0;
    if (_children) {
        // Entries still held by scene paths live on without an owner.
        for (int i = 0; i < _children->getLength(); i++) {
            SoNode* child = (*_children)[i];
            if (child->getTypeId() != DgNewHierarchyPathEntry::getClassTypeId()) continue;
            DgNewHierarchyPathEntry* e = static_cast<DgNewHierarchyPathEntry*>(child);
            // Entries that already have another owner, or none, are left as they are.
            if (e->getOwner() != this) continue;
            e->ref();
            e->setOwner(nullptr);
        }
        // The toolkit's own truncation would cut every scene path through
        // these children short (and so drop the entries it should keep):
        // the children are let go by hand.
        for (int i = 0; i < _children->getLength(); i++) (*_children)[i]->removeAuditor(this, SoNotRec::PARENT);
        // The qualified call bypasses SoChildList's version. The auditors had to be removed
        // beforehand, or a child that lives on would still notify this node as its parent.
        _children->SoNodeList::truncate(0);
    }
    // Cleared without an unref, as these pointers hold no reference of their own.
    _labelText3 = _backText3 = _lineText3 = nullptr;
    delete _tmpTableRow;
    // Set to null because the destructor deletes this member again after calling here.
    _tmpTableRow = nullptr;
    if (_h) _h->unref();
    _h = nullptr;
}
