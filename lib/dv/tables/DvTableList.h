// A growable array of referenced tables (a hierarchy's data tables, lists
// of outline tables).
#ifndef LIB_DV_TABLES_DVTABLELIST_H
#define LIB_DV_TABLES_DVTABLELIST_H

#include "lib/dv/tables/DvRefSlots.h"
#include "lib/dv/tables/DvTable.h"

//! List of tables.
class DvTableList : public DvBase {
    DV_BASE_HEADER(DvTableList)

public:
    //! Room for initialSize (one step when 0); step 10 when 0.
    DvTableList(unsigned initialSize = 0, char zeroFill = 0, unsigned step = 0)
        : _tables(initialSize, zeroFill, step) {}
    ~DvTableList() override;

    //! Appends table (may be null); returns its index.
    unsigned addTable(DvTable* table) { return _tables.add(table); }
    //! Stores table at index, growing as needed (the old occupant is not released).
    void setTable(DvTable* table, unsigned index) { _tables.set(table, index, "!_zeroFill || !_tables[index]"); }
    //! Releases the occupant at index and stores table (zero fill only).
    void replaceTable(DvTable* table, unsigned index);
    //! Number of slots in use.
    unsigned getLength() const { return _tables.count(); }
    //! Room.
    unsigned getAllocated() const { return _tables.allocated(); }
    //! Table at index; null beyond the count.
    DvTable* getTable(unsigned index) const { return _tables.get(index); }

private:
    DvRefSlots<DvTable> _tables;  //!< the slots
};

#endif
