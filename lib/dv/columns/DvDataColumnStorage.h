// A growable storage that readers fill row by row: it starts at 100 cells
// and doubles. New cells start all zero; the storage releases every cell
// through its type when destroyed. Large arrays are offered to the kernel
// for huge pages.
#ifndef LIB_DV_COLUMNS_DVDATACOLUMNSTORAGE_H
#define LIB_DV_COLUMNS_DVDATACOLUMNSTORAGE_H

#include <cstddef>
#include <cstring>

#include "lib/dv/columns/DvCachedStorage.h"
#include "lib/dv/columns/DvColumnStorage.h"

//! Data column storage.
class DvDataColumnStorage : public DvColumnStorage {
    DV_BASE_HEADER(DvDataColumnStorage)

public:
    //! No cells, room for capacity (100 when 0).
    DvDataColumnStorage(DvDataType* type, unsigned capacity);
    ~DvDataColumnStorage() override;

    unsigned nItems() const override { return _nItems; }
    void* datap(unsigned index) override;
    void grow(unsigned n) override;
    Boolean canGrow() const override { return true; }
    const void* min(dvCompareType ct) override;
    const void* max(dvCompareType ct) override;
    //! Hands over its own array when only the converting holder holds it.
    void* createArray() override;

    //! Appends one all-zero cell and returns its address: datap(nItems())
    //! without a call.
    void* append()
    {
        if (_nItems == _capacity) makeRoom(_nItems + 1);
        _cache.clear();
        char* cell = _cells + size_t(_nItems++) * _cellSize;
        switch (_cellSize) {
        case 4: std::memset(cell, 0, 4); break;  // one store, not a call
        case 8: std::memset(cell, 0, 8); break;
        default: std::memset(cell, 0, _cellSize); break;
        }
        return cell;
    }

    //! Appends n all-zero cells and returns the address of the first.
    void* appendCells(unsigned n);
    //! Appends n cells left unwritten, for a caller that writes every byte
    //! of each at once (before anything else can see them): the address of
    //! the first. Spares a pass over fresh memory that would be overwritten.
    void* appendUnfilledCells(unsigned n);

    //! Room in cells.
    unsigned capacity() const { return _capacity; }
    //! Where the next cell appended will lie while there is room for it.
    void* nextCell() const { return _cells + size_t(_nItems) * _cellSize; }
    //! Makes room for capacity cells without adding any (for readers that
    //! can estimate their row count, to spare the copies of doubling);
    //! false when the room cannot be had (nothing changes then).
    Boolean reserve(unsigned capacity);

private:
    //! Room for at least n cells, doubling; stops the program without memory.
    void makeRoom(unsigned n);

    unsigned _nItems;       //!< cells in use
    unsigned _capacity;     //!< room in cells
    size_t _cellSize;       //!< bytes per cell
    char* _cells;           //!< owned, malloc'ed
    DvExtremeCache _cache;  //!< cached extremes
};

#endif
