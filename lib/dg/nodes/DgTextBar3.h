// A text glyph whose labels stand at each row's own position rather than
// on one floor, shifted per row along x, y and z by the cube roots of up
// to three offset columns.
#ifndef DGTEXTBAR3_H
#define DGTEXTBAR3_H

#include "lib/dg/nodes/DgTextBar.h"

//! Stroke-font label glyph at the rows' own positions.
class DgTextBar3 : public DgTextBar {
    SO_NODE_HEADER(DgTextBar3);

public:
    SoSFUInt32 XoffsetIndex;  //!< float column shifting x by its cube root; 0xffffffff: none
    SoSFUInt32 YoffsetIndex;  //!< likewise y
    SoSFUInt32 ZoffsetIndex;  //!< likewise z

    //! Registers "DgTextBar3" under "DgTextBar" (once).
    static void initClass();
    DgTextBar3();

    //! The box of the widest label about a row, widened by the offset
    //! columns' ranges.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgTextBar3() override;

    //! Finds the offset columns; false when one fails.
    bool prepare(DvTable* table) override;
    //! Only the colour: every label is placed by itself.
    void beginLabels(float k) override;
    //! At the row's position plus the shifts, scaled and turned there.
    void placeLabel(unsigned r, const std::string& text, int n, float k) override;
    void endLabels() override;

private:
    //! The offset index fields by axis.
    const SoSFUInt32& offsetField(int axis) const;

    DvColumn* _offsets[3];  //!< the offset columns found by prepare (not held)
};

#endif
