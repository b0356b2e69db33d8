// Pick detail: which part of a graph base was hit, for which table row, with the path below it.
// It holds what it names, so it stays valid when the scene or the data
// change after the pick.
#ifndef DGGRAPHBASEDETAIL_H
#define DGGRAPHBASEDETAIL_H

#include <Inventor/details/SoDetail.h>
#include <Inventor/details/SoSubDetail.h>

#include <Inventor/SoPath.h>

#include "lib/dg/nodes/DgGraphBase.h"
#include "lib/dv/tables/DvTableRow.h"

//! which part of a graph base was hit, for which table row, with the path below it.
class DgGraphBaseDetail : public SoDetail {
    SO_DETAIL_HEADER(DgGraphBaseDetail);

public:
    //! Registers the detail type (once).
    static void initClass();

    //! Holds part (BASE or GRAPH), the row's table and row, and path.
    DgGraphBaseDetail(DgGraphBase::Part part, const DvTableRow* tableRow, SoPath* path);

    ~DgGraphBaseDetail() override;

    //! A new detail with the same values (and its own references).
    SoDetail* copy() const override;

    DgGraphBase::Part getPart() const { return _part; }           //!< the part hit
    const DvTableRow* getTableRow() const { return &_tableRow; }  //!< table and row
    SoPath* getPath() const { return _path; }                     //!< path below, or null

private:
    DgGraphBase::Part _part;  //!< BASE or GRAPH
    DvTableRow _tableRow;     //!< table (referenced) and row
    SoPath* _path;            //!< referenced, or null

};

#endif
