// Stands between a chart and its glyphs. Its bars field follows the
// chart's and its child list mirrors it, so that scene paths run chart,
// cell, glyph. For one traversal it holds what the glyphs read (table,
// rows, positions, distances), makes itself every glyph's cell and runs
// them. A one-row cell also converts between a scene path through it and
// the data path (table, row), and leaves its chart's child list when the
// last path naming it goes.
#ifndef DGCELL_H
#define DGCELL_H

#include <Inventor/SbVec3f.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include "lib/dg/misc/DgMFBar.h"

class DgBarChart;
class DgDvPathToSoPathAction;
class DgSoPathToDvPathAction;
class DvColumn;
class DvIndexList;
class DvTable;

//! The chart's drawing or one-row cell.
class DgCell : public SoNode {
    SO_NODE_HEADER(DgCell);

public:
    DgMFBar bars;  //!< the chart's glyphs (connected from the chart's bars)

    //! Registers "DgCell" under "Node" and its path and VRML methods (once).
    static void initClass();
    DgCell();

    //! Records the owning chart and connects bars from the chart's.
    void setParent(DgBarChart* chart);
    //! Forgets the chart (its own bars stay as they are).
    void clearParent();
    //! The table (not held).
    void setTable(DvTable* table) { _table = table; }
    //! Position columns x, y, z (each held; null allowed).
    void setPositions(DvColumn* x, DvColumn* y, DvColumn* z);
    //! Camera distance column (held; null allowed).
    void setDist(DvColumn* dist);
    //! Rows to serve (held); null: every row of the table.
    void setRows(DvIndexList* rows);
    //! Makes this a one-row cell for row.
    void setRow(int row);
    //! The row of a one-row cell; -1 without a list of exactly one row.
    int row() const;
    //! Everything a traversal needs, in one call.
    void setupForTraversal(DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z, DvIndexList* rows,
                           DvColumn* dist, int distSorted);

    DvTable* table() const { return _table; }        //!< the data table
    DvIndexList* rows() const { return _rows; }      //!< rows served, or null for all
    DvColumn* xpos() const { return _xpos; }         //!< x of each table row
    DvColumn* ypos() const { return _ypos; }         //!< y of each table row
    DvColumn* zpos() const { return _zpos; }         //!< z of each table row
    DvColumn* dist() const { return _dist; }         //!< camera distance of each table row
    int distSorted() const { return _distSorted; }   //!< rows() in increasing distance order
    //! The position of a table row, from the position columns (floats).
    SbVec3f position(unsigned row) const;
    //! The camera distance of a table row; 0 without a distance column.
    float distance(unsigned row) const;
    DgBarChart* parentChart() const { return _parent; }  //!< owning chart, or null

    void notify(SoNotList* list) override;
    void doAction(SoAction* action) override;
    void GLRender(SoGLRenderAction* action) override;
    void callback(SoCallbackAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    //! Only one-row cells are picked.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;

    //! Appends this cell's row to the data path being built.
    void soPathToDvPath(DgSoPathToDvPathAction* action);
    //! Matches this cell's row against the data path's current entry.
    void dvPathToSoPath(DgDvPathToSoPathAction* action);
    static void soPathToDvPathCB(SoAction* action, SoNode* node);
    static void dvPathToSoPathCB(SoAction* action, SoNode* node);

protected:
    ~DgCell() override;
    //! Leaves the chart's child list before going.
    void destroy() override;

private:
    //! Makes this every glyph's cell.
    void claimGlyphs();
    //! Traverses the children the path gives when in it, else all.
    void traverseChildren(SoAction* action);

    SoChildList* _children;  //!< one child per value of bars
    DvColumn* _xpos;         //!< held, or null
    DvColumn* _ypos;         //!< held, or null
    DvColumn* _zpos;         //!< held, or null
    DvColumn* _dist;         //!< held, or null
    int _distSorted;         //!< _rows in increasing distance order
    DvTable* _table;         //!< not held
    DvIndexList* _rows;      //!< held; null: every row
    DgBarChart* _parent;     //!< owning chart, not held
};

#endif
