// Base of the readers that turn a file into a new table: the caller
// declares each column (name and cell type, in file order) before reading.
#ifndef LIB_DV_READERS_DVTABLEREADER_H
#define LIB_DV_READERS_DVTABLEREADER_H

#include "lib/dv/ops/DvTableOp.h"

class DvDataType;
class DvTable;

//! Abstract table reader.
class DvTableReader : public DvTableOp {
    DV_BASE_HEADER(DvTableReader)

public:
    //! One declared column.
    struct ColumnSpec {
        char* name;        //!< private copy, or null
        DvDataType* type;  //!< referenced
    };

    //! Room for nColumns declarations (at least 4, kept inside the object).
    explicit DvTableReader(unsigned nColumns);
    ~DvTableReader() override;

    //! Declares the next column; takes a reference on type, copies name.
    void addColumn(const char* name, DvDataType* type);
    //! Reads the whole input into a new table (count 0) named name.
    virtual DvTable* read(const char* name) = 0;

    //! Number of declared columns.
    unsigned getNumColumns() const { return _nColumns; }
    //! Declaration i (below the count).
    const ColumnSpec& getColumnSpec(unsigned i) const;

protected:
    //! A new table (count 0) with one empty growable column per declaration.
    DvTable* internalCreateTable(const char* name);

    ColumnSpec* _columns;       //!< _inner or a heap array
    unsigned _columnsAllocated; //!< capacity of _columns
    unsigned _nColumns;         //!< declarations in use

private:
    ColumnSpec _inner[4];       //!< room for small readers
};

#endif
