// Shows a column with one null cell in front; owns no cells of the column.
#ifndef LIB_DV_COLUMNS_DVPREPENDNULLCOLUMNSTORAGE_H
#define LIB_DV_COLUMNS_DVPREPENDNULLCOLUMNSTORAGE_H

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/misc/DvValue.h"

//! Null-first view storage.
class DvPrependNullColumnStorage : public DvColumnStorage {
    DV_BASE_HEADER(DvPrependNullColumnStorage)

public:
    //! Over column (referenced).
    explicit DvPrependNullColumnStorage(DvColumn* column);
    ~DvPrependNullColumnStorage() override;

    unsigned nItems() const override;
    void* datap(unsigned index) override;
    //! The shown column's extremes (the null cell does not count).
    const void* min(dvCompareType ct) override;
    const void* max(dvCompareType ct) override;

    DvColumn* getColumn() const { return _column; }  //!< the shown column

private:
    DvColumn* _column;  //!< referenced
    DvValue _null;      //!< the type's null
};

#endif
