// Tables for the pie and cake glyph tests: rows with a position, radius,
// height, a vector of slices and a label.
#ifndef DG_PIE_TEST_TABLES_H
#define DG_PIE_TEST_TABLES_H

#include <cstring>
#include <string>
#include <vector>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvFloatType.h"
#include "tests/lib/dg/support/DgTestTables.h"

//! One row of dgPieTestTable.
struct DgPieTestRow {
    float x, y, z;
    float radius, height;
    std::vector<float> slices;  //!< as many values in every row
    std::string label;
};

//! A column of fixed-length float vectors of n values per row. Count 0.
inline DvColumn* dgPieTestVectorColumn(const char* name, unsigned n, const std::vector<std::vector<float>>& rows)
{
    DvFixedVectorType* type = new DvFixedVectorType(new DvFloatType, n);
    DvArrayColumnStorage* storage = new DvArrayColumnStorage(type, unsigned(rows.size()), nullptr);
    for (size_t r = 0; r < rows.size(); r++) std::memcpy(storage->datap(unsigned(r)), rows[r].data(), sizeof(float) * n);
    return new DvColumn(DvName(name), storage);
}

//! Columns "x", "y", "z", "radius", "height" (floats), "slices" (vectors)
//! and "label" (strings). Count 0.
inline DvTable* dgPieTestTable(const std::vector<DgPieTestRow>& rows)
{
    std::vector<float> x, y, z, radius, height;
    std::vector<std::vector<float>> slices;
    std::vector<std::string> labels;
    for (const DgPieTestRow& r : rows) {
        x.push_back(r.x);
        y.push_back(r.y);
        z.push_back(r.z);
        radius.push_back(r.radius);
        height.push_back(r.height);
        slices.push_back(r.slices);
        labels.push_back(r.label);
    }
    DvTable* table = dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z),
                                  dgTestFloats("radius", radius), dgTestFloats("height", height)});
    table->addColumn(dgPieTestVectorColumn("slices", unsigned(rows.empty() ? 0 : rows[0].slices.size()), slices));
    table->addColumn(dgTestTextColumn("label", labels));
    return table;
}

#endif
