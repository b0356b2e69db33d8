// A sink that appends every record to a table as one new row.
#ifndef LIB_DV_STREAMOPS_DVTABLESINK_H
#define LIB_DV_STREAMOPS_DVTABLESINK_H

#include "lib/dv/misc/DvName.h"
#include "lib/dv/streamops/DvDataSink.h"

class DvTable;

//! Table data sink.
class DvTableSink : public DvDataSink {
    DV_BASE_HEADER(DvTableSink)

public:
    DvTableSink() : _table(nullptr) {}
    //! Releases the table.
    ~DvTableSink() override;

    //! Binds to schema and a new table made from it and named name.
    dvError init_specialized(DvName name, DvRowInfo* schema);
    //! Binds to schema and table, whose column i holds attribute i's cells;
    //! -5 when a column's cells are not of the attribute's size.
    dvError init_specialized(DvTable* table, DvRowInfo* schema);
    //! Appends one row (texts are shared, not copied).
    dvError accept(void** values) override;

    //! The table receiving the records.
    DvTable* getTable() const { return _table; }

private:
    DvTable* _table;  //!< referenced, or null
};

#endif
