// A small holder of a table (referenced) and one of its rows, embedded by
// value in scene elements, pick details, fields and messages.
#ifndef LIB_DV_TABLES_DVTABLEROW_H
#define LIB_DV_TABLES_DVTABLEROW_H

#include <cstdint>

#include "lib/dv/tables/DvTable.h"

//! A table and a row of it (the row may be one past the last).
class DvTableRow {
public:
    DvTableRow() : _table(nullptr), _row(0) {}
    DvTableRow(DvTable* table, unsigned row) : _table(nullptr), _row(0) { setInfo(table, row); }
    explicit DvTableRow(const DvTableRow* other) : _table(nullptr), _row(0) { setInfo(other); }
    DvTableRow(const DvTableRow& other) : _table(nullptr), _row(0) { setInfo(&other); }
    DvTableRow& operator=(const DvTableRow& other)
    {
        setInfo(&other);
        return *this;
    }
    ~DvTableRow();

    //! Holds table (referenced) and row (not above its row count).
    void setInfo(DvTable* table, unsigned row);
    //! Holds other's table and row.
    void setInfo(const DvTableRow* other) { setInfo(other->_table, other->_row); }
    //! Sets the row of the held table.
    void setRow(unsigned row);

    DvTable* getTable() const { return _table; }  //!< the table, or null
    unsigned getRow() const { return _row; }      //!< the row
    //! The held table's column count.
    unsigned nColumns() const
    {
        FATAL_ASSERT(_table);
        return _table->nColumns();
    }
    //! Column of the held table.
    DvColumn* column(unsigned column) const
    {
        FATAL_ASSERT(_table);
        FATAL_ASSERT(column < _table->nColumns());
        return _table->column(column);
    }
    //! Name of a column of the held table.
    DvName columnName(unsigned column) const { return this->column(column)->name(); }

private:
    DvTable* _table;  //!< referenced, or null
    uint32_t _row;    //!< row of _table
};

#endif
