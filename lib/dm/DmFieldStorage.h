// The storage of a field column: one block storage per element of its
// DmDataType, all with the same rows. Cells read through the storage are
// those of the first element.
#ifndef LIB_DM_DMFIELDSTORAGE_H
#define LIB_DM_DMFIELDSTORAGE_H

#include "lib/dv/columns/DvColumnStorage.h"

class DmDataType;
class DvTable;

//! Field column storage.
class DmFieldStorage : public DvColumnStorage {
    DV_BASE_HEADER(DmFieldStorage)

public:
    //! One empty growable block per element, each with room for capacity
    //! rows (100 when 0).
    DmFieldStorage(DmDataType* type, unsigned capacity);
    //! The storages of nColumns columns of table from firstColumn on (one
    //! per element, each of this very type), converted to arrays in place.
    DmFieldStorage(DmDataType* type, DvTable* table, unsigned firstColumn, unsigned nColumns);
    ~DmFieldStorage() override;

    unsigned nItems() const override { return _nRecords; }
    //! Row index of the first element; index == nItems() grows every block.
    void* datap(unsigned index) override;
    void grow(unsigned n) override;
    Boolean canGrow() const override;
    //! A single block's storage as an array storage (this one is released).
    DvColumnStorage* convertToArrayColumnStorage() override;
    Boolean isEfficient() const override;
    //! A single block's cell array.
    void* array() override;
    //! The smallest of the blocks' minima (cached per compare type).
    const void* min(dvCompareType ct) override;
    //! The largest of the blocks' maxima (cached per compare type).
    const void* max(dvCompareType ct) override;

    int nBlocks() const { return _nBlocks; }  //!< number of elements
    //! The storage of element b.
    DvColumnStorage* getBlock(int b) const { return _blocks[b]; }

private:
    const void* extreme(dvCompareType ct, bool smallest);

    unsigned _nRecords;             //!< rows, the same in every block
    unsigned _capacity;             //!< row capacity asked of the blocks
    DvColumnStorage** _blocks;      //!< held storages, one per element
    int _nBlocks;                   //!< elements, at least 1
    dvCompareType _extremesType;    //!< what the cached extremes are for
    const void* _min;               //!< cached minimum, or null
    const void* _max;               //!< cached maximum, or null
};

#endif
