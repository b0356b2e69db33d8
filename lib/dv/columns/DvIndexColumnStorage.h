// Shows a column through a list of row numbers; owns no cells.
#ifndef LIB_DV_COLUMNS_DVINDEXCOLUMNSTORAGE_H
#define LIB_DV_COLUMNS_DVINDEXCOLUMNSTORAGE_H

#include "lib/dv/columns/DvColumn.h"

class DvIndexList;

//! Index view storage.
class DvIndexColumnStorage : public DvColumnStorage {
    DV_BASE_HEADER(DvIndexColumnStorage)

public:
    //! Row i shows column's row list[i]; both referenced.
    DvIndexColumnStorage(DvIndexList* list, DvColumn* column);
    ~DvIndexColumnStorage() override;

    unsigned nItems() const override;
    void* datap(unsigned index) override;

    DvIndexList* getIndexList() const { return _list; }  //!< the row numbers
    DvColumn* getColumn() const { return _column; }      //!< the shown column

private:
    DvIndexList* _list;  //!< referenced
    DvColumn* _column;   //!< referenced
};

#endif
