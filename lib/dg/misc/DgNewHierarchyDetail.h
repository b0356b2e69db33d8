// Pick detail: which hierarchy table was hit, by its block or by the line to it.
// It holds what it names, so it stays valid when the scene or the data
// change after the pick.
#ifndef DGNEWHIERARCHYDETAIL_H
#define DGNEWHIERARCHYDETAIL_H

#include <Inventor/details/SoDetail.h>
#include <Inventor/details/SoSubDetail.h>

#include "lib/dv/hierarchy/DvHierarchyTable.h"

//! which hierarchy table was hit, by its block or by the line to it.
class DgNewHierarchyDetail : public SoDetail {
    SO_DETAIL_HEADER(DgNewHierarchyDetail);

public:
    //! Registers the detail type (once).
    static void initClass();

    //! What of a hierarchy table was hit.
    enum pickType {
        TABLE_PICK = 0,  //!< the table's own graphic
        LINE_PICK = 1    //!< the line from its parent table to it
    };

    //! Holds the kind and the table (referenced when not null).
    DgNewHierarchyDetail(pickType type, DvHierarchyTable* table);

    ~DgNewHierarchyDetail() override;

    //! A new detail with the same values (and its own references).
    SoDetail* copy() const override;

    pickType getPickType() const { return _pickType; }                        //!< what was hit
    DvHierarchyTable* getHierarchyTable() const { return _hierarchyTable; }  //!< the table, or null

private:
    pickType _pickType;                  //!< what was hit
    DvHierarchyTable* _hierarchyTable;  //!< referenced, or null

};

#endif
