/*
 * Holds a tree, its data tables and its summary table by reference, and keeps named hierarchies
 * findable by name. Those form a doubly linked ring around a sentinel: the constructor links a
 * named object in and the destructor takes it out. copyHierarchy shares the parts rather than
 * duplicating them. verifyKeyType walks the tree to compare the declared key type with the key
 * columns.
 */
#include "lib/dv/hierarchy/DvHierarchy.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/tables/DvTableList.h"

DV_BASE_SOURCE(DvHierarchy, DvPathEntry, "Hierarchy")

namespace {
// Sentinel of the ring of named hierarchies; lives for the whole process.
DvHierarchy* linkHead = nullptr;
}  // namespace

DvHierarchy::DvHierarchy(DvName name)
    : _pathList(nullptr), _root(nullptr), _dataTables(nullptr), _summaryTable(nullptr),
      _name(name), _depth(0), _nHierarchyTables(0), _rootLabel(nullptr), _keyType(nullptr),
      _next(nullptr), _prev(nullptr)
{
    if (_name.isNull()) return;
    if (linkHead == nullptr) {
        // The sentinel is unnamed, so this nested call returns at the null test above and goes no
        // deeper.
        linkHead = new DvHierarchy(DvName());
        linkHead->_next = linkHead->_prev = linkHead;
    }
    // Inserting right behind the sentinel puts the newest first: after A and then B the ring reads
    // sentinel, B, A, and findHierarchy meets B first.
    _prev = linkHead;
    _next = linkHead->_next;
    linkHead->_next->_prev = this;
    linkHead->_next = this;
}

DvHierarchy::~DvHierarchy()
{
    // Unnamed hierarchies did not join the ring and still have null links.
    if (_next != nullptr) {
        _prev->_next = _next;
        _next->_prev = _prev;
    }
    DvRef::unrefIf(_root);
    DvRef::unrefIf(_dataTables);
    DvRef::unrefIf(_summaryTable);
    DvRef::unrefIf(_keyType);
    std::free(_rootLabel);
}

DvHierarchy* DvHierarchy::findHierarchy(DvName name)
{
    FATAL_ASSERT(name);
    if (linkHead == nullptr) return nullptr;
    for (DvHierarchy* h = linkHead->_next; h != linkHead; h = h->_next)
        if (h->_name == name) return h;
    return nullptr;
}

DvHierarchy* DvHierarchy::copyHierarchy(DvHierarchy* h, char copyRoot, char copyDataTables,
                                        char copySummaryTable, DvName name)
{
    DvHierarchy* result = new DvHierarchy(name);
    result->_depth = h->_depth;
    result->_nHierarchyTables = h->_nHierarchyTables;
    result->setKeyType(h->_keyType);
    // The setters add references, so h and the copy can be released in either order. The root
    // label is not copied.
    if (copyRoot && h->_root) result->setRoot(h->_root);
    if (copyDataTables && h->_dataTables) result->setDataTables(h->_dataTables);
    if (copySummaryTable && h->_summaryTable) result->setSummaryTable(h->_summaryTable);
    return result;
}

void DvHierarchy::setRoot(DvHierarchyTable* root)
{
    FATAL_ASSERT(!_root);
    _root = root;
    DvRef::refIf(_root);
}

void DvHierarchy::setDataTables(DvTableList* dataTables)
{
    FATAL_ASSERT(!_dataTables);
    _dataTables = dataTables;
    DvRef::refIf(_dataTables);
}

void DvHierarchy::setSummaryTable(DvSummaryTable* summaryTable)
{
    FATAL_ASSERT(!_summaryTable);
    _summaryTable = summaryTable;
    DvRef::refIf(_summaryTable);
}

void DvHierarchy::setKeyType(DvDataType* keyType)
{
    DvRef::refIf(keyType);  // before the release: the same type may come back
    DvRef::unrefIf(_keyType);
    _keyType = keyType;
}

void DvHierarchy::setRootLabel(const char* label)
{
    std::free(_rootLabel);
    _rootLabel = label ? strdup(label) : nullptr;
}

void DvHierarchy::traverse(DvHierarchyTraverseFunc preFunc, DvHierarchyTraverseFunc postFunc,
                           void* data)
{
    if (_root) _root->traverse(this, preFunc, postFunc, data, nullptr);
}

DvTable* DvHierarchy::findADataTable() const
{
    if (_dataTables == nullptr) return nullptr;
    for (unsigned i = 0; i < _dataTables->getLength(); i++)
        if (DvTable* t = _dataTables->getTable(i)) return t;
    return nullptr;
}

namespace {

void checkKeyColumn(DvHierarchy*, DvHierarchyTable* table, void*, void* data)
{
    // A reference to verifyKeyType's local variable: setting it to null marks a mismatch, and the
    // null then stays for the rest of the walk.
    DvDataType*& candidate = *static_cast<DvDataType**>(data);
    if (candidate == nullptr || table->nColumns() == 0) return;
    if (!candidate->isSameType(table->column(DV_HIERARCHY_KEY_COLUMN)->type())) candidate = nullptr;
}

}  // namespace

Boolean DvHierarchy::verifyKeyType()
{
    if (_root == nullptr) return _keyType == nullptr;
    // Without children there are no keys to contradict the declaration, whatever it is.
    if (_root->nChildren() == 0) return true;
    DvDataType* candidate = _root->column(DV_HIERARCHY_KEY_COLUMN)->type();
    traverse(checkKeyColumn, nullptr, &candidate);
    // Null here means that the key columns differ, which agrees only with no declared type:
    // columns of int, int and text give true when _keyType is null and false otherwise.
    if (candidate == nullptr) return _keyType == nullptr;
    if (_keyType == nullptr) return false;
    return _keyType->isSameType(candidate);
}
