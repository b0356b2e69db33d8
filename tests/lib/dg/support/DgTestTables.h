// Outline and data tables made in code, shaped like the ones the outline
// table reader and the data readers produce, for the scene-node tests.
#ifndef DG_TEST_TABLES_H
#define DG_TEST_TABLES_H

#include <array>
#include <limits>
#include <string>
#include <vector>

class DvColumn;
class DvTable;

//! One outline record: a plain object (xy holds its scaled vertex pairs) or
//! a macro object (parts names earlier records).
struct DgTestGfxObject {
    std::string keyword;
    std::vector<float> xy;
    std::string hints;
    std::vector<std::string> parts;
};

//! An outline table with the five fields and the three derived columns;
//! the raw pairs equal the scaled ones. Count 0.
DvTable* dgTestGfxTable(const std::vector<DgTestGfxObject>& objects);

//! A null height or colour component in dgTestDataTable.
constexpr double kDgTestNull = std::numeric_limits<double>::quiet_NaN();

//! One data row: keyword ("?" is the null keyword), height and colour.
struct DgTestDataRow {
    std::string keyword;
    double height = 1.0;
    float color[3] = {1.0f, 1.0f, 1.0f};
    bool nullColor = false;
};

//! A data table with the columns "name" (0, unique strings), "height" (1,
//! doubles; NaN is the null) and "color" (2, colour vectors). Count 0.
DvTable* dgTestDataTable(const std::vector<DgTestDataRow>& rows);

//! One column of dgTestTable: floats (NaN is the float null) or colours
//! (a NaN red is the colour null).
struct DgTestColumn {
    std::string name;
    std::vector<float> floats;
    std::vector<std::array<float, 3>> colors;
    bool isColor = false;
};

//! A float column for dgTestTable.
DgTestColumn dgTestFloats(const std::string& name, const std::vector<float>& values);
//! A colour column for dgTestTable.
DgTestColumn dgTestColors(const std::string& name, const std::vector<std::array<float, 3>>& values);
//! A float's null, for dgTestFloats and as a colour's red for dgTestColors.
constexpr float kDgTestNullFloat = std::numeric_limits<float>::quiet_NaN();

//! A table of those columns (array storages of DvFloatType and
//! DvColorVectorType), in order. Count 0.
DvTable* dgTestTable(const std::vector<DgTestColumn>& columns);

//! A text column (strings) named name over texts. Count 0.
DvColumn* dgTestTextColumn(const char* name, const std::vector<std::string>& texts);
//! An integer column named name over values, null where null says so.
//! Count 0.
DvColumn* dgTestIntColumn(const char* name, const std::vector<int>& values, const std::vector<bool>& null = {});

//! A square outline centred on (x, y) with side s, counter-clockwise; with
//! closing it repeats the first vertex.
std::vector<float> dgTestSquare(float x, float y, float s, bool closing = false);

#endif
