// The rows one traversal of a shape set handles: the current table and
// layout, the layout's positions, each row's camera distance, the sizes
// column, and the rule that decides which rows count (in front of the
// camera, or with a null coordinate only when such rows are shown) and
// how large each is. Without a level-of-detail node every distance is 0.
#ifndef DGSHAPEROWS_H
#define DGSHAPEROWS_H

#include <Inventor/SbLinear.h>

#include <vector>

#include "lib/dg/misc/DgLayoutColumns.h"

class DgSimpleShapeSet;
class DgWarnOnce;
class DvColumn;
class DvTable;
class SoAction;

//! One traversal's rows of a shape set.
class DgShapeRows {
public:
    //! Prepares set's rows under action's state; false (see operator
    //! bool) without a table or layout (warned once through warnedPlace),
    //! without positions, or with a bad sizes column (warned once).
    DgShapeRows(SoAction* action, DgSimpleShapeSet* set, DgWarnOnce& warnings, bool& warnedPlace);
    ~DgShapeRows();
    DgShapeRows(const DgShapeRows&) = delete;
    DgShapeRows& operator=(const DgShapeRows&) = delete;

    //! True when the rows can be handled.
    explicit operator bool() const { return _ready; }
    //! The table.
    DvTable* table() const { return _table; }
    //! The rows to handle: those the path being traversed names below the
    //! set, else every row.
    const std::vector<unsigned>& handled() const { return _handled; }
    //! True when row r counts; then its position p, edge s and whether
    //! its size value is null.
    bool row(unsigned r, SbVec3f& p, float& s, bool& nullSize) const;

private:
    //! Reads the path's member rows, or every row.
    void chooseRows(SoAction* action, DgSimpleShapeSet* set);
    //! Fills _dist through the DgLOD in the state (zeros without one).
    void measure(SoAction* action);

    bool _ready = false;
    DvTable* _table = nullptr;
    DvColumn* _pos[3] = {nullptr, nullptr, nullptr};  //!< held
    std::vector<double> _dist;                        //!< camera distance per row
    std::vector<unsigned> _handled;
    DvColumn* _sizes = nullptr;                       //!< or null
    DgCellReader _cells[4]{DgCellReader(nullptr), DgCellReader(nullptr), DgCellReader(nullptr),
                           DgCellReader(nullptr)};    //!< x, y, z and sizes cells
    double _factor = 1.0, _offset = 0.0;              //!< size factor and offset
    SbVec3f _nullPosition;
    bool _showNull = false;
};

#endif
