// Tables of the text glyph tests: rows at points with a label and an
// offset value each.
#ifndef DG_TEXT_TEST_TABLES_H
#define DG_TEXT_TEST_TABLES_H

#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

//! One labelled row.
struct DgTestLabel {
    SbVec3f at;
    std::string text;
    float shift = 0.0f;  //!< the value of the "shift" column
};

//! Columns x, y, z, shift (3, floats) and label (4, text). Count 0.
inline DvTable* dgTextTestTable(const std::vector<DgTestLabel>& rows)
{
    std::vector<float> x, y, z, shift;
    std::vector<std::string> texts;
    for (const DgTestLabel& r : rows) {
        x.push_back(r.at[0]);
        y.push_back(r.at[1]);
        z.push_back(r.at[2]);
        shift.push_back(r.shift);
        texts.push_back(r.text);
    }
    DvTable* table =
        dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z), dgTestFloats("shift", shift)});
    table->addColumn(dgTestTextColumn("label", texts));
    return table;
}

#endif
