// Reads a column's cells where they are. An array storage is read as its
// plain array; any other storage (an index view a search or sort made) is
// read through the storage, so that it stays a view of its table: asking
// such a column for its array would turn it into a private copy, and cells
// changed in the table later would no longer show.
#ifndef DGCELLREADER_H
#define DGCELLREADER_H

#include <cstddef>

#include "lib/dv/columns/DvColumn.h"

//! Cell addresses of one column by row.
class DgCellReader {
public:
    //! Over column (null: no column; nothing may be read then).
    explicit DgCellReader(DvColumn* column)
        : _storage(column ? column->getColumnStorage() : nullptr),
          _array(_storage && _storage->isEfficient() ? static_cast<const char*>(_storage->array()) : nullptr),
          _size(column ? column->type()->size() : 0)
    {
    }

    //! True when there is a column.
    explicit operator bool() const { return _storage != nullptr; }
    //! The cell of row.
    const void* operator[](unsigned row) const { return _array ? _array + size_t(row) * _size : _storage->datap(row); }
    //! The cell of row as floats (float and colour columns).
    const float* floats(unsigned row) const { return static_cast<const float*>((*this)[row]); }

private:
    DvColumnStorage* _storage;  //!< the column's storage, or null
    const char* _array;         //!< its cells when it is one array
    size_t _size;               //!< bytes per cell
};

#endif
