// What an expression is evaluated on: a table row, or the item a path names.
// A plain structure owned by whoever evaluates; it holds no references.
#ifndef LIB_DV_EXPS_DVEVALSTATE_H
#define LIB_DV_EXPS_DVEVALSTATE_H

#include "lib/dv/misc/DvTypes.h"

class DvHierarchy;
class DvHierarchyTable;
class DvPath;
class DvTable;

//! Evaluation context of an expression.
struct DvEvalState {
    DvTable* _table = nullptr;                    //!< the table of the row
    DvTable* _altTable = nullptr;                 //!< read instead of _table when set
    dvCount _rowIndex = DV_COUNT_NONE;            //!< the row, or none
    DvHierarchy* _hierarchy = nullptr;            //!< hierarchy named by a path
    DvHierarchyTable* _hierarchyTable = nullptr;  //!< hierarchy node named by a path
    Boolean _isSummary = false;                   //!< a summary table was named

    //! The table of the row.
    DvTable* table() const { return _table; }
    //! The row.
    dvCount rowIndex() const { return _rowIndex; }
    //! The table column references read.
    DvTable* readTable() const { return _altTable ? _altTable : _table; }
    //! Fills the state from path (the alternate table is left alone).
    void set(DvPath* path);
};

#endif
