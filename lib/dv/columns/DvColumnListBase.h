// An ordered list of referenced columns, with room for four inline;
// embedded in tables and in DvColumnList.
#ifndef LIB_DV_COLUMNS_DVCOLUMNLISTBASE_H
#define LIB_DV_COLUMNS_DVCOLUMNLISTBASE_H

#include "lib/dv/columns/DvColumn.h"

class DvTable;

//! "No such column" or "no such row".
constexpr unsigned DV_SEARCH_NO_MATCH = 0xFFFFFFFFu;

//! A list of columns.
class DvColumnListBase {
public:
    //! Empty, with room for n columns (inline for fewer than 5).
    explicit DvColumnListBase(unsigned n = 0);
    //! The table's columns at the given indices, in that order.
    DvColumnListBase(const DvTable* table, const unsigned* indices, unsigned nIndices);
    ~DvColumnListBase();
    DvColumnListBase(const DvColumnListBase&) = delete;
    DvColumnListBase& operator=(const DvColumnListBase&) = delete;

    //! Appends and references column; returns its index.
    unsigned addColumn(DvColumn* column);
    //! The first (forward) or last column named name, or null.
    DvColumn* findColumn(DvName name, char forward) const;
    //! Index of the first (forward) or last column named name, or DV_SEARCH_NO_MATCH.
    unsigned findColumnIndex(DvName name, char forward) const;
    //! Index of that very column object, or DV_SEARCH_NO_MATCH.
    unsigned findColumnIndex(const DvColumn* column) const;

    //! Number of columns.
    unsigned nColumns() const { return _nColumns; }
    //! Room for columns.
    unsigned columnsAllocated() const { return _columnsAllocated; }
    //! Column index (below the count).
    DvColumn* column(unsigned index) const
    {
        FATAL_ASSERT(index<_nColumns);
        return _columns[index];
    }
    //! Column index (below the count).
    DvColumn* operator[](unsigned index) const { return column(index); }

private:
    void init(unsigned n);

    DvColumn** _columns;         //!< _inline or a malloc'ed array
    unsigned _nColumns;          //!< columns in use
    unsigned _columnsAllocated;  //!< room
    DvColumn* _inline[4];        //!< inline room
};

#endif
