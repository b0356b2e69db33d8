// Cells in one contiguous array that the storage owns: new cells start all
// zero, and the storage releases every cell through its type when destroyed.
#ifndef LIB_DV_COLUMNS_DVARRAYCOLUMNSTORAGE_H
#define LIB_DV_COLUMNS_DVARRAYCOLUMNSTORAGE_H

#include "lib/dv/columns/DvCachedStorage.h"
#include "lib/dv/columns/DvColumnStorage.h"

//! Array column storage.
class DvArrayColumnStorage : public DvColumnStorage {
    DV_BASE_HEADER(DvArrayColumnStorage)

public:
    //! n cells over cells (taken over with what they hold; malloc'ed), or a
    //! new all-zero array when null.
    DvArrayColumnStorage(DvDataType* type, unsigned n, void* cells);
    ~DvArrayColumnStorage() override;

    unsigned nItems() const override { return _nItems; }
    void* datap(unsigned index) override;
    void grow(unsigned n) override;
    Boolean canGrow() const override { return true; }
    DvColumnStorage* convertToArrayColumnStorage() override { return this; }
    Boolean isEfficient() const override { return true; }
    void* array() override { return _cells; }
    const void* min(dvCompareType ct) override;
    const void* max(dvCompareType ct) override;

private:
    unsigned _nItems;        //!< cells
    char* _cells;            //!< owned, malloc'ed
    DvExtremeCache _cache;   //!< cached extremes
};

#endif
