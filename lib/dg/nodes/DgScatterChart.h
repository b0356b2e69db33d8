// A chart that stands each row's glyph at a position read from up to three
// float columns of the row, scaled and moved per axis. Its table comes
// from the traversal state (a DgTable node above); rows with a null
// position are left out or drawn at nullPosition; camera distances come
// through the DgLOD above it.
#ifndef DGSCATTERCHART_H
#define DGSCATTERCHART_H

#include <Inventor/fields/SoSFUInt32.h>
#include <Inventor/fields/SoSFVec3f.h>

#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgBarChart.h"

//! Chart of rows at positions from columns.
class DgScatterChart : public DgBarChart {
    SO_NODE_HEADER(DgScatterChart);

public:
    SoSFUInt32 tableIndex;      //!< which table of the state to chart
    SoSFUInt32 xPosition;       //!< column giving x; 0xffffffff: none (x is 0)
    SoSFUInt32 yPosition;       //!< column giving y; likewise
    SoSFUInt32 zPosition;       //!< column giving z; likewise
    SoSFVec3f positionFactor;   //!< per-axis factor on column values
    SoSFVec3f positionOffset;   //!< per-axis offset added after the factor

    //! Registers "DgScatterChart" under "DgBarChart" (once).
    static void initClass();
    DgScatterChart();

    //! Any field change rebuilds the positions at the next traversal.
    void notify(SoNotList* list) override;

    //! The state's table, without the rows whose used position columns
    //! hold a null unless showNullPosition; null when there is none or a
    //! position column is not a float column of it.
    DvTable* data(SoAction* action) override;
    DvColumn* xPositions(SoAction* action, DvTable* table) override;
    DvColumn* yPositions(SoAction* action, DvTable* table) override;
    DvColumn* zPositions(SoAction* action, DvTable* table) override;
    //! All rows.
    DvIndexList* renderRows(SoGLRenderAction* action, DvTable* table) override;
    //! Every row in row order.
    DvIndexList* pickRows(SoRayPickAction* action, DvTable* table) override;
    //! Each row's distance through the DgLOD above; 0 without one.
    DvColumn* distances(SoAction* action, DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z,
                        DvIndexList* rows) override;
    int renderRowsAreSortedByDist() override;
    int pickRowsAreSortedByDist() override;
    //! The positions' range plus the union of the glyphs' boxes.
    SbBox3f boundingBox(SoAction* action) override;

    //! The position column of axis 0, 1 or 2 for a table with rows.
    DvColumn* posColumn(DvTable* table, int axis);

protected:
    ~DgScatterChart() override;

private:
    //! The position field of axis.
    const SoSFUInt32& positionField(int axis) const;
    //! True when every named position column is a float column of table;
    //! warns once per cause otherwise.
    bool positionsUsable(DvTable* table);
    //! Makes _data from the source table.
    void filterRows(DvTable* source);

    DvColumn* _pos[3];      //!< cached x, y, z columns of _data (held), or null
    DvTable* _data;         //!< the table charted (held), or null
    int _posValid[3];       //!< the axis's _pos entry is current
    DvTable* _sourceTable;  //!< the table last taken from the state (held)
    int _lastShowNull;      //!< showNullPosition when _data was made
    int _dataDirty;         //!< _data must be made again
    DgWarnOnce _warnings;   //!< column warnings posted
};

#endif
