/*
 * Grows and walks a tree in which each node keeps its children as its own rows. findChild looks a
 * key up in those rows and, on a miss, can make a node, hand it to addChild and number it from the
 * hierarchy's counter. The cell holds a reference on the child, while the child has only a plain
 * pointer back, which the destructor clears. traverse recurses over the same rows and passes each
 * child its key cell. One key list, made by the first constructor to run, serves all nodes.
 */
#include "lib/dv/hierarchy/DvHierarchyTable.h"

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/types/DvTablePtrType.h"

DV_BASE_SOURCE(DvHierarchyTable, DvTable, "HierarchyTable")

DvKeyList* DvHierarchyTable::_keyList = nullptr;

DvHierarchyTable::DvHierarchyTable(DvName name)
    : DvTable(name, DV_HIERARCHY_TOTAL_COLUMNS), _parent(nullptr), _parentIndex(DV_COUNT_NONE),
      _depth(0), _hierarchyIndex(DV_COUNT_NONE)
{
    if (_keyList == nullptr) {
        // Shared by every node for the life of the process.
        const unsigned keyColumn = DV_HIERARCHY_KEY_COLUMN;
        _keyList = new DvKeyList(&keyColumn, 1, nullptr);
        _keyList->ref();
    }
    setKeys(_keyList);
}

DvHierarchyTable::~DvHierarchyTable()
{
    // A node that never had a child has no columns, so there is no column 0 to read.
    if (nColumns() == 0) return;
    // The child cells hold the references on the children; the storage
    // frees no cell data itself, so the node gives them back while the
    // storage is still its own alone.
    DvColumn* children = column(0);
    if (children->getRefCount() != 1 || children->getColumnStorage()->getRefCount() != 1) return;
    DvDataType* type = children->type();
    for (unsigned i = 0; i < children->nItems(); i++) {
        void* cell = children->datap(i);
        DvHierarchyTable* c = static_cast<DvHierarchyTable*>(DvPtrType::pointer(cell));
        if (c != nullptr) c->_parent = nullptr;  // a child kept elsewhere outlives us
        // Clearing _parent comes first because giving back the last reference may destroy the
        // child.
        type->freeData(cell);
    }
}

DvHierarchyTable* DvHierarchyTable::create(DvName name, unsigned)
{
    return new DvHierarchyTable(name);
}

DvHierarchyTable* DvHierarchyTable::child(unsigned index) const
{
    // nChildren is 0 while there are no columns, so this also keeps column(0) from being used
    // before it exists.
    FATAL_ASSERT(index < nChildren());
    return static_cast<DvHierarchyTable*>(DvPtrType::pointer(column(0)->datap(index)));
}

void* DvHierarchyTable::childKey(unsigned index) const
{
    FATAL_ASSERT(index < nChildren());
    return column(DV_HIERARCHY_KEY_COLUMN)->datap(index);
}

DvDataType* DvHierarchyTable::parentKeyType() const
{
    if (_parent == nullptr || _parent->nColumns() == 0) return nullptr;
    return _parent->column(DV_HIERARCHY_KEY_COLUMN)->type();
}

// Links the child both ways and takes its reference. The depth is computed from this node as it
// stands and is not passed on to children that childTable already has, so trees are built from the
// root down.
void DvHierarchyTable::addChild(DvHierarchyTable* childTable, const void* key, DvDataType* type)
{
    FATAL_ASSERT(childTable);
    FATAL_ASSERT(type);
    childTable->_parent = this;
    childTable->_depth = _depth + 1;
    FATAL_ASSERT(nColumns() == DV_HIERARCHY_TOTAL_COLUMNS || nColumns() == 0);
    if (nColumns() == 0) {
        // The columns wait for the first child because only then is the key type known; later keys
        // must be of the same type.
        addColumn(new DvColumn(DvName(), new DvDataColumnStorage(new DvTablePtrType, 10)));
        addColumn(new DvColumn(DvName(), new DvDataColumnStorage(type, 10)));
    } else {
        FATAL_ASSERT(column(DV_HIERARCHY_KEY_COLUMN)->type()->isSameType(type));
    }
    // Read before the new cells are written, this count is the new child's row: with three
    // children present, the fourth gets row 3 and _parentIndex 3.
    unsigned n = nRows();
    DvPtrType::setPointer(column(0)->datap(n), childTable);
    DvDataType* keyType = column(DV_HIERARCHY_KEY_COLUMN)->type();
    keyType->copyValue(key, column(DV_HIERARCHY_KEY_COLUMN)->datap(n));
    childTable->ref();
    childTable->_parentIndex = n;
}

DvHierarchyTable* DvHierarchyTable::findChild(const void* key, char create, DvDataType* keyType,
                                              DvHierarchy* hierarchy)
{
    if (nColumns() != 0) {
        const unsigned keyColumn = DV_HIERARCHY_KEY_COLUMN;
        const void* values[1] = {key};
        unsigned r = search(&keyColumn, values, 1, 0, DV_COMPARE_EQUAL, DV_ASCENDING);
        if (r != DV_SEARCH_NO_MATCH) return child(r);
    }
    if (!create) return nullptr;
    FATAL_ASSERT(keyType);
    DvHierarchyTable* node = new DvHierarchyTable(DvName());
    addChild(node, key, keyType);
    if (hierarchy != nullptr) {
        // The node takes the counter's value before the increment: a counter of 7 numbers it 7 and
        // moves on to 8.
        node->setHierarchyIndex(hierarchy->_nHierarchyTables++);
        // The hierarchy's _depth counts levels, not steps from the root: a node at depth 2 raises
        // it to 3.
        if (node->depth() >= hierarchy->_depth) hierarchy->_depth = node->depth() + 1;
    }
    return node;
}

void DvHierarchyTable::traverse(DvHierarchy* hierarchy, DvHierarchyTraverseFunc preFunc,
                                DvHierarchyTraverseFunc postFunc, void* data, void* key)
{
    FATAL_ASSERT(preFunc || postFunc);
    if (preFunc) preFunc(hierarchy, this, key, data);
    // The count is read again after each child: callbacks may add children.
    for (unsigned i = 0; i < nChildren(); i++)
        child(i)->traverse(hierarchy, preFunc, postFunc, data, childKey(i));
    if (postFunc) postFunc(hierarchy, this, key, data);
}

Boolean DvHierarchyTable::checkInPath(DvPath* path, unsigned index)
{
    return checkParentInPath(path, index, DvHierarchy::getClassTypeId()) &&
           DvPathEntry::checkInPath(path, index);
}

DvTable* DvHierarchyTable::copy(unsigned, DvName)
{
    FATAL_ASSERT_TEXT("FALSE");
}
