// Generation: one copy of the template for every tree node (or one shared
// under EQUAL), each measured with its own data table and summary row in
// the state, the texts of the three label kinds, each node widened for
// its labels, the summed minimum width of every level and the label
// groups. It always ends with a layout.
#include "lib/dg/nodes/DgNewHierarchy.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoText3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgTable.h"
#include "lib/dg/nodes/DgTableSummary.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyHorizontalIndex.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/tables/DvTableRow.h"
#include "lib/dv/types/DvStringType.h"
#include "platform/base/FatalAssert.h"

// Rebuilds the per-table records of a hierarchy from scratch and leaves the totals that layout
// works from. generateChildren sets up the arrays, ownership flags and a temporary measuring
// group, then traverses the hierarchy; generateTraverse fills one record per table, calling
// generateNode for a new graphic and measure for its box. These methods share the members _bba,
// _bbNode and _tmpTableRow, so measure works only between their creation and release in
// generateChildren. Label texts are either borrowed or copied, by one flag per label kind that
// holds for the whole generation.
RCSID("$Id: DgNewHierarchyGenerate.cpp,v 1.1 $");

namespace {

constexpr unsigned kNoColumn = 0xffffffffu;
// A label's height below a node's front, in font sizes.
constexpr float kLabelDepth = 1.2f;

// A null type counts as no string, which makes the callers choose copied text.
bool isString(DvDataType* type)
{
    return type && type->isSubClass(DvStringType::getClassTypeId());
}

// The summary column of a label field, or null (none, or not in the table).
DvColumn* labelSource(DvHierarchy* h, const SoSFUInt32& field)
{
    const unsigned column = field.getValue();
    DvSummaryTable* summary = h->getSummaryTable();
    // A column number past the end of the summary table is treated like no column at all.
    if (column == kNoColumn || !summary || column >= summary->nColumns()) return nullptr;
    DvColumn* c = summary->column(column);
    return c->type()->supportsStringValue() ? c : nullptr;
}

// The text of row of column, copied when own.
char* cellText(DvColumn* column, unsigned row, bool own)
{
    // A column can hold fewer items than there are hierarchy indices; a node past its end simply
    // gets no label.
    if (row >= column->getColumnStorage()->nItems()) return nullptr;
    const char* text = column->type()->stringValue(column->datap(row), DV_STRING_READABLE, nullptr);
    if (!text) return nullptr;
    // An owned text comes from strdup and so has to be released with free. A borrowed one belongs
    // to the column and must not be written to, despite the cast.
    return own ? strdup(text) : const_cast<char*>(text);
}

// Raises *data to one past t's hierarchy index.
void countIndex(DvHierarchy*, DvHierarchyTable* t, void*, void* data)
{
    unsigned& count = *static_cast<unsigned*>(data);
    // Keeps the largest index plus one: with a count of 5, a table at index 5 raises it to 6,
    // while one at index 2 leaves it alone.
    if (t->hasHierarchyIndex() && t->hierarchyIndex() >= count) count = t->hierarchyIndex() + 1;
}

}  // namespace

void DgNewHierarchy::generateChildren(SoAction* action)
{
    int numIndices;
    const int* indices;
    // With the action's path ending further down, nothing is generated and neither callback goes
    // out.
    if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) return;
    callBack(0);
    const float savedVScale = vScale.getValue();
    // Boxes are measured at a vertical scale of 1; the saved value is put back before the layout
    // runs.
    vScale = 1.0f;
    DvHierarchy* h = hierarchy.getValue();
    // The new hierarchy is referenced before the old one is released, since both may be the same
    // object. The old records go first, while the hierarchy they point into is still held.
    h->ref();  // the records point into it
    if (_hierarchyInfo) freeHierarchyInfo();
    if (_h) _h->unref();
    _h = h;
    refreshCachedValues();
    _rootSize = rootSize.getValue();
    if (_rootSize < EQUAL || _rootSize > BIGGEST) _rootSize = BIGGEST;
    _leafLeafMargin = leafLeafMargin.getValue();
    _leafEdgeMargin = leafEdgeMargin.getValue();
    const unsigned depth = treeDepth();
    _maxDepth = maxDepth.getValue();
    // Zero or too large a value means all levels. The cut depths run from _maxDepth to the full
    // depth: 5 levels with a maximum of 3 give 3 cut depths, and a maximum of 0 gives 1.
    if (_maxDepth == 0 || _maxDepth > depth) _maxDepth = depth;
    _numCutDepths = depth - _maxDepth + 1;
    FATAL_ASSERT(!_children || _children->getLength() == 0);

    // A root numbered after its descendants lies past the count the
    // hierarchy keeps of the tables it numbered itself.
    _numHierarchyInfo = h->getNHierarchyTables();
    h->traverse(countIndex, nullptr, &_numHierarchyInfo);
    _hierarchyInfo = new NodeInfo[_numHierarchyInfo]();
    // One entry for each pair of index and cut depth; the cast keeps the product from wrapping in
    // unsigned arithmetic.
    _perDepthInfo = new PerDepthInfo[size_t(_numHierarchyInfo) * _numCutDepths]();
    _xscales = new float[depth]();
    _zpositions = new float[depth]();
    _horizontalIndex = new DvHierarchyHorizontalIndex(h);
    _horizontalIndex->ref();
    _rootInfo = info(h->getRoot());
    _hierarchyLevelMinWidths = new float[depth]();
    if (!_children) _children = new SoChildList(this, int(_numHierarchyInfo) + 4);

    DvColumn* mainSource = labelSource(h, labelColumn);
    DvColumn* backSource = labelSource(h, backLabelColumn);
    DvColumn* lineSource = labelSource(h, lineLabelColumn);
    // Without a label column the main label is the key, so the key's type decides ownership. If a
    // column is set but unusable the flag is false, and labelText then returns null for every
    // node.
    _ownLabels = labelColumn.getValue() == kNoColumn ? !isString(h->getKeyType())
                                                     : (mainSource && !isString(mainSource->type()));
    _ownBackLabels = backSource && !isString(backSource->type());
    _ownLineLabels = lineSource && !isString(lineSource->type());
    FATAL_ASSERT(_backLabels == nullptr);
    FATAL_ASSERT(_lineLabels == nullptr);
    // Whether these arrays exist later decides if the back and line label groups are made.
    if (backSource) _backLabels = new char*[_numHierarchyInfo]();
    if (lineSource) _lineLabels = new char*[_numHierarchyInfo]();

    SoNode* graphic = rootTemplate.getValue();
    SoField* position = graphic->getField("position");
    _hasPositionField = position && position->isOfType(SoSFVec3f::getClassTypeId());

    FATAL_ASSERT(_bbNode == nullptr);
    FATAL_ASSERT(_tableNode == nullptr);
    FATAL_ASSERT(_tableSummaryNode == nullptr);
    FATAL_ASSERT(_bba == nullptr);
    _bba = new SoGetBoundingBoxAction(SbViewportRegion{});
    _bbNode = new SoGroup;
    _bbNode->ref();
    // Counts the nodes ahead of the graphic in the measuring group, which is also the child
    // position where measure inserts and removes it.
    _numStateNodes = 0;
    if (h->getDataTables()) {
        _tableNode = new DgTable;
        _bbNode->addChild(_tableNode);
        _numStateNodes++;
    }
    delete _tmpTableRow;
    _tmpTableRow = nullptr;
    if (h->getSummaryTable()) {
        _tableSummaryNode = new DgTableSummary;
        _bbNode->addChild(_tableSummaryNode);
        _numStateNodes++;
        // Row 0 is only a start; measure moves this one row object to each table's index.
        _tmpTableRow = new DvTableRow(h->getSummaryTable(), 0);
        _tableSummaryNode->tableSummary.setValue(_tmpTableRow);
    }
    _labelSize = labelFontSize.getValue();
    _labelCharWidth = _labelSize * 2 / 3;
    _backLabelSize = backLabelFontSize.getValue();
    _backCharWidth = _backLabelSize * 2 / 3;
    _lineLabelSize = lineLabelFontSize.getValue();
    _lineCharWidth = _lineLabelSize * 2 / 3;
    _minY = _maxY = 0.0f;
    _rootPositionField = nullptr;
    // Under EQUAL the root's graphic has to exist before the traversal, because every other record
    // borrows it and copies its x and z extents.
    if (_rootSize == EQUAL) {
        generateNode(h, h->getRoot());
        if (_hasPositionField) {
            SoField* field = _rootInfo->_graphic->getField("position");
            FATAL_ASSERT(field && field->isOfType(SoSFVec3f::getClassTypeId()));
            _rootPositionField = static_cast<SoSFVec3f*>(field);
        }
    }
    h->traverse(nullptr, generateTraverseCB, this);

    // Dropping the group also releases its table nodes, so their pointers are cleared with it. The
    // graphics stay alive through the references held by their records.
    _bbNode->unref();
    _bbNode = nullptr;
    _tableNode = nullptr;
    _tableSummaryNode = nullptr;
    delete _bba;
    _bba = nullptr;

    makeLabelGroup(labelColor, _labelText3, _labelTextIndex);
    _backText3 = _lineText3 = nullptr;
    if (_backLabels) makeLabelGroup(backLabelColor, _backText3, _backTextIndex);
    if (_lineLabels) makeLabelGroup(lineLabelColor, _lineText3, _lineTextIndex);
    vScale = savedVScale;
    _needsLayout = TRUE;
    layoutChildren(action);
    _needsGenerate = FALSE;
    callBack(1);
}

void DgNewHierarchy::makeLabelGroup(const SoSFColor& color, SoText3*& text, int& index)
{
    SoGroup* group = new SoGroup(2);
    SoBaseColor* base = new SoBaseColor;
    base->rgb.connectFrom(const_cast<SoSFColor*>(&color));
    // A colour change reaches the label at its next render; it does not
    // make the landscape generate again.
    base->enableNotify(FALSE);
    group->addChild(base);
    text = new SoText3;
    // Changing this text does not notify the landscape, so giving it another string causes no new
    // generation.
    text->enableNotify(FALSE);
    text->parts = SoText3::FRONT | SoText3::SIDES;
    group->addChild(text);
    // Taken before the append, the length is the position the group is about to get.
    index = _children->getLength();
    _children->append(group);
}

void DgNewHierarchy::generateNode(DvHierarchy* h, DvHierarchyTable* t)
{
    FATAL_ASSERT(h == _h);
    NodeInfo* r = info(t);
    FATAL_ASSERT(!r->_graphic);
    r->_graphic = rootTemplate.getValue()->copy(FALSE);
    // This reference belongs to the record and is separate from the child list's own.
    r->_graphic->ref();
    r->_childIndex = _children->getLength();
    _children->append(r->_graphic);
    FATAL_ASSERT(r->_graphic == (*_children)[r->_childIndex]);
    r->_newHierarchyPathEntry = nullptr;
    measure(h, t, r, false);
}

// Applies the bounding box action to a group holding the table nodes followed by the graphic, so
// that the graphic meets its own data in the state. With heightOnly set, x and z keep the values
// the caller stored and only y is taken from the box.
void DgNewHierarchy::measure(DvHierarchy* h, DvHierarchyTable* t, NodeInfo* r, bool heightOnly)
{
    FATAL_ASSERT(_bba);
    FATAL_ASSERT(_bbNode);
    if (_tableNode) {
        FATAL_ASSERT(h->getDataTables());
        _tableNode->tables.setValue(dataTable(t));
    }
    if (_tableSummaryNode) {
        FATAL_ASSERT(h->getSummaryTable());
        FATAL_ASSERT(_tmpTableRow);
        _tmpTableRow->setRow(t->hierarchyIndex());
        _tableSummaryNode->tableSummary.setValue(_tmpTableRow);
    }
    FATAL_ASSERT(_bbNode->getNumChildren() == _numStateNodes);
    _bbNode->addChild(r->_graphic);
    _bba->apply(_bbNode);
    SbBox3f box = _bba->getBoundingBox();
    // An empty box has inverted, huge limits that would spoil the minimum and maximum below, so it
    // becomes a point at the origin.
    if (box.isEmpty()) box.setBounds(0, 0, 0, 0, 0, 0);
    if (!heightOnly) {
        r->xmin = box.getMin()[0];
        r->zmin = box.getMin()[2];
        r->xmax = box.getMax()[0];
        r->zmax = box.getMax()[2];
    }
    r->ymin = box.getMin()[1];
    r->ymax = box.getMax()[1];
    // Both limits start at 0, so the overall height range includes y = 0 even if all graphics lie
    // above it.
    _minY = std::min(_minY, r->ymin);
    _maxY = std::max(_maxY, r->ymax);
    FATAL_ASSERT(_bbNode->getChild(_numStateNodes) == r->_graphic);
    // Leaves only the table nodes, as the assertion on the child count expects at the next call.
    _bbNode->removeChild(_numStateNodes);
}

char* DgNewHierarchy::labelText(DvHierarchyTable* t, void* key)
{
    DvColumn* source = labelSource(_h, labelColumn);
    // Once a column is chosen there is no falling back to the key: an unusable column or a missing
    // cell leaves the node without a label.
    if (labelColumn.getValue() != kNoColumn) {
        return source ? cellText(source, t->hierarchyIndex(), _ownLabels) : nullptr;
    }
    if (!key) {
        const char* rootLabel = t == _h->getRoot() ? _h->getRootLabel() : nullptr;
        if (!rootLabel) return nullptr;
        // The root label follows the same flag as the keys, although it is not a key itself, so
        // that all main labels are released alike.
        return _ownLabels ? strdup(rootLabel) : const_cast<char*>(rootLabel);
    }
    // The key's type is read from column 1 of the parent's table.
    DvDataType* keyType = t->parent() ? t->parent()->column(1)->type() : nullptr;
    if (!keyType || !keyType->supportsStringValue()) return nullptr;
    const char* text = keyType->stringValue(key, DV_STRING_READABLE, nullptr);
    if (!text) return nullptr;
    return _ownLabels ? strdup(text) : const_cast<char*>(text);
}

void DgNewHierarchy::generateTraverse(DvHierarchy* h, DvHierarchyTable* t, void* key)
{
    FATAL_ASSERT(h == _h);
    NodeInfo* r = info(t);
    // A record may be filled just once per generation; only the shared root arrives with its
    // graphic already made.
    FATAL_ASSERT(!r->_graphic || (_rootSize == EQUAL && t == h->getRoot()));
    FATAL_ASSERT(!r->_hierarchyTable);
    r->_hierarchyTable = t;
    if (_rootSize != EQUAL) {
        generateNode(h, t);
    } else if (t != h->getRoot()) {
        FATAL_ASSERT(_rootInfo);
        r->_graphic = _rootInfo->_graphic;
        // Each record holds its own reference even to the shared graphic, so every record can
        // release it in the same way.
        r->_graphic->ref();
        r->_childIndex = _rootInfo->_childIndex;
        r->xmin = _rootInfo->xmin;
        r->xmax = _rootInfo->xmax;
        r->zmin = _rootInfo->zmin;
        r->zmax = _rootInfo->zmax;
        measure(h, t, r, true);
    }
    r->_label = labelText(t, key);
    if (r->_label) {
        // The width is estimated from the byte count and centred on x = 0. With a font size of 3 a
        // character takes 2, so a label of 5 spans -5 to 5, and a node from -1 to 1 grows to that.
        const float w = float(std::strlen(r->_label)) * _labelCharWidth;
        r->xmin = std::min(r->xmin, -w / 2);
        r->xmax = std::max(r->xmax, w / 2);
        r->zmin -= _labelSize * kLabelDepth;
    }
    const unsigned index = t->hierarchyIndex();
    if (DvColumn* back = labelSource(h, backLabelColumn)) {
        FATAL_ASSERT(_backLabels);
        _backLabels[index] = cellText(back, index, _ownBackLabels);
        if (_backLabels[index]) {
            const float w = float(std::strlen(_backLabels[index])) * _backCharWidth;
            r->xmin = std::min(r->xmin, -w / 2);
            r->xmax = std::max(r->xmax, w / 2);
        }
    }
    if (DvColumn* line = labelSource(h, lineLabelColumn)) {
        FATAL_ASSERT(_lineLabels);
        _lineLabels[index] = cellText(line, index, _ownLineLabels);
        if (_lineLabels[index]) {
            // Doubled, so each side of the centre gets room for the whole text: 4 characters of
            // width 2 reserve -8 to 8.
            const float w = float(std::strlen(_lineLabels[index])) * _lineCharWidth * 2;
            r->xmin = std::min(r->xmin, -w / 2);
            r->xmax = std::max(r->xmax, w / 2);
        }
    }
    float& level = _hierarchyLevelMinWidths[t->depth()];
    // Added after the labels have widened the node. A node from -5 to 5 with a leaf margin of 1
    // adds 11 to its level, and an edge margin of 2 makes that 13 if it has children.
    level += (r->xmax - r->xmin) + _leafLeafMargin;
    if (t->nChildren() > 0) level += _leafEdgeMargin;
}
