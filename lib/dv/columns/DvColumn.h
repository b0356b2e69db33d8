// A named column: a name and a referenced storage of cells.
#ifndef LIB_DV_COLUMNS_DVCOLUMN_H
#define LIB_DV_COLUMNS_DVCOLUMN_H

#include "lib/dv/columns/DvColumnStorage.h"
#include "lib/dv/misc/DvName.h"

//! A table column.
class DvColumn : public DvBase {
    DV_BASE_HEADER(DvColumn)

public:
    //! A column over storage (not null; referenced).
    DvColumn(DvName name, DvColumnStorage* storage);
    ~DvColumn() override;

    //! The column's name.
    DvName name() const { return _name; }
    //! The storage of the cells.
    DvColumnStorage* getColumnStorage() const { return _storage; }
    //! The cell type.
    DvDataType* type() const { return _storage->type(); }
    //! Number of cells.
    unsigned nItems() const { return _storage->nItems(); }
    //! Address of cell i.
    void* datap(unsigned i) const { return _storage->datap(i); }

    //! Converts a storage that is not one plain array.
    void makeEfficient();
    //! The cell array, converting the storage to an array storage first.
    void* array();

private:
    DvColumnStorage* _storage;  //!< referenced
    DvName _name;               //!< interned name
};

#endif
