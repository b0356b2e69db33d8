// Where a column's cells live: the cell type, the count and the address of
// each cell. Readers use growable storages; code that wants one plain array
// converts the storage into an array storage first.
#ifndef LIB_DV_COLUMNS_DVCOLUMNSTORAGE_H
#define LIB_DV_COLUMNS_DVCOLUMNSTORAGE_H

#include "lib/dv/types/DvDataType.h"

class DvArrayColumnStorage;

//! Abstract column storage.
class DvColumnStorage : public DvBase {
    DV_BASE_HEADER(DvColumnStorage)

public:
    ~DvColumnStorage() override;

    //! The cell type.
    DvDataType* type() const { return _type; }

    //! Number of cells.
    virtual unsigned nItems() const = 0;
    //! Address of cell index; index == nItems() appends one (growable kinds).
    virtual void* datap(unsigned index) = 0;
    //! Makes the storage hold n cells (only kinds that can grow).
    virtual void grow(unsigned n);
    //! True for kinds that can grow.
    virtual Boolean canGrow() const;
    //! An array storage with these cells; moves the caller's reference to it.
    virtual DvColumnStorage* convertToArrayColumnStorage();
    //! True when the storage is already one plain array.
    virtual Boolean isEfficient() const;
    //! The cell array (array storages only).
    virtual void* array();
    //! The smallest non-null cell for ct, or the type's null.
    virtual const void* min(dvCompareType ct);
    //! The largest non-null cell for ct, or the type's null.
    virtual const void* max(dvCompareType ct);
    //! A new malloc'ed array holding a copy (copyValue) of every cell.
    virtual void* createArray();

protected:
    //! Takes a reference on type (not null).
    explicit DvColumnStorage(DvDataType* type);
    //! The extreme cell: sign 1 for the minimum, -1 for the maximum.
    const void* extreme(dvCompareType ct, int sign);

    DvDataType* _type;  //!< referenced cell type
};

#endif
