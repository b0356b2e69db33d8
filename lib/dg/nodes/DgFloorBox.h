// What the glyphs that stand unit boxes on one common floor share: the
// floor level (row 0's y, whatever rows the cell serves), the pick nodes a
// class keeps for all its instances (a box shape for near and middle rows,
// two points and a line set for far ones), and a row's bounds.
#ifndef DGFLOORBOX_H
#define DGFLOORBOX_H

#include <Inventor/SbLinear.h>

class DgCell;
class DgCube;
class SoChildList;
class SoCoordinate3;
class SoGetBoundingBoxAction;
class SoLineSet;
class SoRayPickAction;

//! Pick nodes and helpers of one floor-box glyph class.
class DgFloorBox {
public:
    //! Makes the pick nodes (each held once, notification off); they live
    //! for the program.
    DgFloorBox();

    //! The floor: the y position of the table's row 0 read as a double,
    //! plus offsetY; the table must have rows.
    static float floorLevel(const DgCell* cell, float offsetY);
    //! Appends the box, the points and the line set, in that order.
    void appendTo(SoChildList* children) const;
    //! Picks the upright box (asBox) or line of height h on foot through
    //! children, which hold the nodes as appendTo put them.
    void pick(SoRayPickAction* action, const SoChildList* children, bool asBox, const SbVec3f& foot,
              float h) const;
    //! Extends action by the unit box of height h on foot (ordered for a
    //! negative height) and centres it there.
    static void bound(SoGetBoundingBoxAction* action, const SbVec3f& foot, float h);

private:
    DgCube* _cube;            //!< picks near and middle rows
    SoCoordinate3* _coords;   //!< a far row's two points
    SoLineSet* _line;         //!< a far row's line
};

#endif
