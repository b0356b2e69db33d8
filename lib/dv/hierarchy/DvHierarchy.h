// A tree of keyed tables with a list of data tables and one summary table,
// both addressed by the hierarchy index the hierarchy gives each node. Named
// hierarchies live in a program-wide registry (no reference held) that
// finds the newest of a name first.
#ifndef LIB_DV_HIERARCHY_DVHIERARCHY_H
#define LIB_DV_HIERARCHY_DVHIERARCHY_H

#include <cstdint>

#include "lib/dv/hierarchy/DvHierarchyTable.h"
#include "lib/dv/misc/DvName.h"
#include "lib/dv/misc/DvPathEntry.h"

class DvPathList;
class DvSummaryTable;
class DvTableList;

//! Hierarchy of keyed tables.
class DvHierarchy : public DvPathEntry {
    DV_BASE_HEADER(DvHierarchy)

public:
    //! An empty hierarchy; a named one joins the registry at the front.
    explicit DvHierarchy(DvName name);
    ~DvHierarchy() override;

    //! The newest named hierarchy called name (not null), or null.
    static DvHierarchy* findHierarchy(DvName name);
    //! A new hierarchy (count 0) called name with h's depth, table count
    //! and key type, sharing h's root, data tables and summary table as the
    //! flags ask.
    static DvHierarchy* copyHierarchy(DvHierarchy* h, char copyRoot, char copyDataTables,
                                      char copySummaryTable, DvName name);

    void setRoot(DvHierarchyTable* root);                //!< once; referenced
    void setDataTables(DvTableList* dataTables);         //!< once; referenced
    void setSummaryTable(DvSummaryTable* summaryTable);  //!< once; referenced
    //! Replaces the declared key type (may be null).
    void setKeyType(DvDataType* keyType);
    //! Replaces the root label with a copy of label (null clears it).
    void setRootLabel(const char* label);

    //! Walks the whole tree from the root (nothing without one).
    void traverse(DvHierarchyTraverseFunc preFunc, DvHierarchyTraverseFunc postFunc, void* data);
    //! The first data table that is set, or null.
    DvTable* findADataTable() const;
    //! True when the declared key type agrees with the nodes' key columns.
    Boolean verifyKeyType();

    DvHierarchyTable* getRoot() const { return _root; }            //!< the root
    DvTableList* getDataTables() const { return _dataTables; }     //!< the data tables
    DvSummaryTable* getSummaryTable() const { return _summaryTable; }  //!< the summary table
    DvName getName() const { return _name; }                       //!< the name
    unsigned getDepth() const { return _depth; }                   //!< number of levels
    unsigned getNHierarchyTables() const { return _nHierarchyTables; }  //!< indices handed out
    const char* getRootLabel() const { return _rootLabel; }        //!< the root label
    DvDataType* getKeyType() const { return _keyType; }            //!< the key type

    //! The list a hierarchy search is filling (not held).
    DvPathList* _pathList;

private:
    friend class DvHierarchyTable;  // numbers the nodes findChild creates

    DvHierarchyTable* _root;         //!< referenced, or null
    DvTableList* _dataTables;        //!< referenced, or null
    DvSummaryTable* _summaryTable;   //!< referenced, or null
    DvName _name;                    //!< null when unnamed
    uint32_t _depth;                 //!< levels seen by findChild
    uint32_t _nHierarchyTables;      //!< next hierarchy index
    char* _rootLabel;                //!< strdup'ed, or null
    DvDataType* _keyType;            //!< referenced, or null
    DvHierarchy* _next;              //!< registry ring (older neighbour)
    DvHierarchy* _prev;              //!< registry ring (newer neighbour)
};

#endif
