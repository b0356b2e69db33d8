// A node of a hierarchy: a table whose rows are its children, column 0 the
// child nodes (referenced through the cells) and column 1 their keys.
#ifndef LIB_DV_HIERARCHY_DVHIERARCHYTABLE_H
#define LIB_DV_HIERARCHY_DVHIERARCHYTABLE_H

#include <cstddef>

#include "lib/dv/tables/DvTable.h"

class DvHierarchy;
class DvHierarchyTable;

//! Columns of a node with children.
constexpr unsigned DV_HIERARCHY_TOTAL_COLUMNS = 2;
//! The column of the children's keys.
constexpr unsigned DV_HIERARCHY_KEY_COLUMN = 1;

//! A traversal callback: hierarchy, node, the node's key cell in its
//! parent (null where the traversal began), caller's data.
typedef void (*DvHierarchyTraverseFunc)(DvHierarchy* hierarchy, DvHierarchyTable* table,
                                        void* key, void* data);

//! Hierarchy node.
class DvHierarchyTable : public DvTable {
    DV_BASE_HEADER(DvHierarchyTable)

public:
    //! A node without children.
    explicit DvHierarchyTable(DvName name);
    ~DvHierarchyTable() override;
    //! A new node (count 0); the number is ignored.
    static DvHierarchyTable* create(DvName name, unsigned nColumns);

    //! Adds childTable (referenced) under key of type.
    void addChild(DvHierarchyTable* childTable, const void* key, DvDataType* type);
    //! The child of key; creates it when create is set (keyType needed),
    //! numbering it in hierarchy when given. Null when absent.
    DvHierarchyTable* findChild(const void* key, char create, DvDataType* keyType,
                                DvHierarchy* hierarchy);
    //! Depth-first walk of this subtree: preFunc before, postFunc after the
    //! children (at least one given); key is this node's key cell or null.
    void traverse(DvHierarchy* hierarchy, DvHierarchyTraverseFunc preFunc,
                  DvHierarchyTraverseFunc postFunc, void* data, void* key);

    //! Number of children.
    unsigned nChildren() const { return nColumns() ? nRows() : 0; }
    //! Child index.
    DvHierarchyTable* child(unsigned index) const;
    //! The key cell of child index.
    void* childKey(unsigned index) const;
    //! The parent's key type (null without a parent or parent columns).
    DvDataType* parentKeyType() const;
    //! The parent, or null for a root.
    DvHierarchyTable* parent() const { return _parent; }
    //! This node's row in its parent; DV_COUNT_NONE without a parent.
    unsigned parentIndex() const
    {
        FATAL_ASSERT(!(_parent != NULL && _parentIndex == DV_COUNT_NONE));
        return _parentIndex;
    }
    //! 0 for a node never added as a child, else the parent's depth + 1.
    unsigned depth() const { return _depth; }
    //! The hierarchy index (must be set).
    unsigned hierarchyIndex() const
    {
        FATAL_ASSERT(_hierarchyIndex != DV_COUNT_NONE);
        return _hierarchyIndex;
    }
    //! True when the hierarchy index is set.
    bool hasHierarchyIndex() const { return _hierarchyIndex != DV_COUNT_NONE; }
    //! Sets the hierarchy index once.
    void setHierarchyIndex(unsigned index)
    {
        FATAL_ASSERT(_hierarchyIndex == DV_COUNT_NONE);
        _hierarchyIndex = index;
    }

    //! Only directly after a hierarchy.
    Boolean checkInPath(DvPath* path, unsigned index) override;
    //! Nodes are never copied.
    DvTable* copy(unsigned extraColumns, DvName name) override;

private:
    DvHierarchyTable* _parent;  //!< not referenced; null for a root
    unsigned _parentIndex;      //!< row in the parent
    unsigned _depth;            //!< distance from the root
    unsigned _hierarchyIndex;   //!< DV_COUNT_NONE until set
    static DvKeyList* _keyList; //!< the one key list of every node: column 1
};

#endif
