// A sink that appends every record to a table as one new row.
#ifndef LIB_DV_STREAMOPS_DVTABLESINK_H
#define LIB_DV_STREAMOPS_DVTABLESINK_H

#include <cstddef>
#include <vector>

#include "lib/dv/misc/DvName.h"
#include "lib/dv/streamops/DvDataSink.h"

class DvDataColumnStorage;
class DvDataType;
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
    //! Adds n rows (all zero, or unwritten for the caller to fill) when
    //! every attribute's column still has the growable storage it had when
    //! bound.
    bool appendRecords(dvCount n, void** cells, bool zero) override;
    //! True when every attribute's column appends inline and has room for
    //! n more rows.
    bool roomFor(dvCount n, void** cells) override;
    //! Makes room for n more rows in the table's growable storages.
    void expectRecords(dvCount n) override;

    //! The table receiving the records.
    DvTable* getTable() const { return _table; }

private:
    //! How one attribute's cells go into its column.
    struct Target {
        const DvDataType* type;          //!< the attribute's type
        size_t size;                     //!< bytes per cell
        bool bytes;                      //!< a byte copy is copyValue
        DvDataColumnStorage* appendable; //!< the column's storage when it appends inline
    };

    DvTable* _table;               //!< referenced, or null
    std::vector<Target> _targets;  //!< per attribute, set when bound

    //! True when every attribute's column still has the storage that
    //! appends inline that it had when bound.
    bool appendsInline() const;
};

#endif
