// The rows of a table in the order of key columns. Every live list sits in
// a program-wide cache (which holds no reference) so that operators asking
// for the same ordering share one list.
#ifndef LIB_DV_TABLES_DVSORTEDINDEXLIST_H
#define LIB_DV_TABLES_DVSORTEDINDEXLIST_H

#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/types/DvDataType.h"

class DvColumnList;

//! Sorted row list.
class DvSortedIndexList : public DvIndexList {
    DV_BASE_HEADER(DvSortedIndexList)

public:
    //! The cache sentinel: one index, no key columns.
    DvSortedIndexList();
    //! The rows of the key columns' table sorted by them (count 0), cached.
    DvSortedIndexList(DvColumnList* keyColumns, dvCompareType compareType, dvSortOrder order);
    ~DvSortedIndexList() override;

    //! A cached list of the same columns, compare type and order that still
    //! covers every row, or a new one.
    static DvSortedIndexList* findSortedIndexList(DvColumnList* keyColumns,
                                                  dvCompareType compareType, dvSortOrder order);

    DvColumnList* getKeyColumns() const { return _keyColumns; }  //!< the key columns
    dvCompareType getCompareType() const { return _compareType; }  //!< compare type
    dvSortOrder getOrder() const { return _order; }                //!< sort order

    static DvSortedIndexList _list;   //!< cache sentinel
    static DvSortedIndexList* _listp; //!< the sentinel

private:
    bool matches(const DvColumnList* keyColumns, dvCompareType ct, dvSortOrder order) const;

    DvColumnList* _keyColumns;   //!< referenced (null in the sentinel)
    dvCompareType _compareType;  //!< sorted with
    dvSortOrder _order;          //!< sorted with
    DvSortedIndexList* _next;    //!< cache ring, older
    DvSortedIndexList* _prev;    //!< cache ring, newer
};

#endif
