// Base of the charts: one glyph per table row. A concrete chart answers
// where its table comes from, where each row stands, which rows to draw or
// pick and how far each is from the camera; the base turns the answers
// into traversals of its drawing cell, picks with one cell per picked row
// (whose detail names the table row), converts scene paths to data paths
// and back, and keeps its hidden child list's indices valid with the
// shared placeholder.
#ifndef DGBARCHART_H
#define DGBARCHART_H

#include <Inventor/SbBox3f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include "lib/dg/misc/DgMFBar.h"

class DgCell;
class DgDvPathToSoPathAction;
class DgSoPathToDvPathAction;
class DgWriteVrmlAction;
class DvColumn;
class DvDataType;
class DvIndexList;
class DvTable;

//! Abstract chart.
class DgBarChart : public SoNode {
    SO_NODE_ABSTRACT_HEADER(DgBarChart);

public:
    DgMFBar bars;                //!< glyphs drawn for every row, in drawing order
    SoSFVec3f nullPosition;      //!< where rows with a null position stand, when shown
    SoSFBool showNullPosition;   //!< FALSE: rows with a null position are left out

    //! Registers "DgBarChart" under "Node", its path and VRML methods and
    //! the placeholder (once).
    static void initClass();

    // What a concrete chart answers. Columns and row lists come with a
    // count of 0 or held by the chart; whoever stores one takes a reference.

    //! The table to chart, or null (kept by the chart).
    virtual DvTable* data(SoAction* action) = 0;
    //! Float column of x positions, one per table row.
    virtual DvColumn* xPositions(SoAction* action, DvTable* table) = 0;
    //! Likewise y.
    virtual DvColumn* yPositions(SoAction* action, DvTable* table) = 0;
    //! Likewise z.
    virtual DvColumn* zPositions(SoAction* action, DvTable* table) = 0;
    //! Rows to draw; null: all.
    virtual DvIndexList* renderRows(SoGLRenderAction* action, DvTable* table) = 0;
    //! Rows to try when picking, in order; null: pick nothing.
    virtual DvIndexList* pickRows(SoRayPickAction* action, DvTable* table) = 0;
    //! Float column of camera distances, one per table row.
    virtual DvColumn* distances(SoAction* action, DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z,
                                DvIndexList* rows) = 0;
    //! Nonzero when renderRows comes nearest first.
    virtual int renderRowsAreSortedByDist() = 0;
    //! Nonzero when pickRows comes nearest first: picking then stops at the first hit.
    virtual int pickRowsAreSortedByDist() = 0;
    //! Box of the glyphs when the table has rows.
    virtual SbBox3f boundingBox(SoAction* action) = 0;
    //! Box when there is no data: a point at the origin.
    virtual SbBox3f emptyBoundingBox();

    SbBool affectsState() const override;
    void GLRender(SoGLRenderAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;

    //! Takes a one-row cell out of the child list (the placeholder keeps
    //! later indices); answers whether it was there. For DgCell::destroy.
    bool removeCell(DgCell* cell);
    //! Traverses the cells a path gives, with fresh positions and distances.
    void traversePaths(SoAction* action);

    //! Appends the table (the cell on the path appends the row).
    void soPathToDvPath(DgSoPathToDvPathAction* action);
    //! Finds or makes the one-row cell for a (table, row) data path.
    void dvPathToSoPath(DgDvPathToSoPathAction* action);
    //! Lets the glyphs write all rows.
    void writeVrml(DgWriteVrmlAction* action);
    static void soPathToDvPathCB(SoAction* action, SoNode* node);
    static void dvPathToSoPathCB(SoAction* action, SoNode* node);
    static void writeVrmlCB(SoAction* action, SoNode* node);

    //! An unnamed float column of length zeros (length above 0).
    static DvColumn* zeroColumn(int length);
    //! An unnamed float column over values (malloc'ed; taken over).
    static DvColumn* floatColumn(float* values, int length);

protected:
    DgBarChart();
    ~DgBarChart() override;

    //! True when table is not null and has rows.
    static bool hasRows(const DvTable* table);
    //! The float cell type the charts' own columns share.
    static DvDataType* floatType();
    //! A new list of every row of table, in row order.
    static DvIndexList* allRows(const DvTable* table);
    //! A float column of each position's camera distance through the
    //! DgLOD in action's state; zeros without one.
    static DvColumn* lodDistances(SoAction* action, DvColumn* x, DvColumn* y, DvColumn* z);

private:
    //! A new one-row cell for picking: appended to the child list and to
    //! keep (which holds it), its index in index.
    DgCell* newPickCell(DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z, DvIndexList* one, DvColumn* dist,
                        SoBaseList& keep, int& index);
    //! The index of an existing one-row cell for row, from index 1 up to
    //! (not including) end; -1 when none.
    int findRowCell(int row, int end) const;

    SoChildList* _children;  //!< 0: the drawing cell; then one-row cells or the placeholder
    DgCell* _drawCell;       //!< the drawing cell (held by _children)
};

#endif
