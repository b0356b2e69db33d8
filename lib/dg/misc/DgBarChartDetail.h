// Pick detail: which row of which table a chart hit.
// It holds what it names, so it stays valid when the scene or the data
// change after the pick.
#ifndef DGBARCHARTDETAIL_H
#define DGBARCHARTDETAIL_H

#include <Inventor/details/SoDetail.h>
#include <Inventor/details/SoSubDetail.h>

#include <cstdint>

#include "lib/dv/tables/DvTable.h"

//! which row of which table a chart hit.
class DgBarChartDetail : public SoDetail {
    SO_DETAIL_HEADER(DgBarChartDetail);

public:
    //! Registers the detail type (once).
    static void initClass();

    //! Holds table (referenced when not null) and row.
    DgBarChartDetail(DvTable* table, int row);

    ~DgBarChartDetail() override;

    //! A new detail with the same values (and its own references).
    SoDetail* copy() const override;

    int getRow() const { return _row; }            //!< the row
    DvTable* getTable() const { return _table; }  //!< the table, or null

private:
    int32_t _row;     //!< row of _table
    DvTable* _table;  //!< referenced, or null

};

#endif
