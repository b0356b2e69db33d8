/*
 * Makes outline and data tables from values given in code. Each table maker gathers its values per
 * row, turns them into column storages and adds the named columns one after another, so a column's
 * index follows from the order of the addColumn calls. Null cells are written through the column's
 * type, which knows its own null form, while vectors and colours are copied in as raw bytes.
 */
#include "tests/lib/dg/support/DgTestTables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

// A variable-vector column whose cells each own their malloc'ed elements,
// as the outline reader lays them out.
template <typename T>
DvColumn* vectorColumn(const char* name, DvDataType* elementType, const std::vector<std::vector<T>>& cells)
{
    // The block holds one fixed-size Cell per row; the elements live in separate allocations. The
    // extra byte in the calloc keeps the request above zero when there are no rows.
    const size_t head = cells.size() * sizeof(DvVariableVectorType::Cell);
    char* block = static_cast<char*>(std::calloc(1, head + 1));
    for (size_t r = 0; r < cells.size(); r++) {
        DvVariableVectorType::Cell cell{uint32_t(cells[r].size()), nullptr};
        // An empty row keeps count 0 and a null element pointer, so nothing is allocated for it.
        if (!cells[r].empty()) {
            cell.elements = std::malloc(cells[r].size() * sizeof(T));
            std::memcpy(cell.elements, cells[r].data(), cells[r].size() * sizeof(T));
        }
        std::memcpy(block + r * sizeof cell, &cell, sizeof cell);
    }
    DvVariableVectorType* type = new DvVariableVectorType(elementType);
    return new DvColumn(DvName(name), new DvArrayColumnStorage(type, unsigned(cells.size()), block));
}

DvColumn* textColumn(const char* name, DvDataType* type, const std::vector<std::string>& texts)
{
    DvDataColumnStorage* storage = new DvDataColumnStorage(type, unsigned(texts.size()));
    // The type parses each text into its cell, so the same helper serves unique strings and plain
    // strings.
    for (size_t r = 0; r < texts.size(); r++) type->setFromString(storage->datap(unsigned(r)), texts[r].c_str(), 0);
    return new DvColumn(DvName(name), storage);
}

}  // namespace

DvTable* dgTestGfxTable(const std::vector<DgTestGfxObject>& objects)
{
    std::vector<std::string> keywords, hints, pairs;
    std::vector<std::vector<int32_t>> subRows;
    std::vector<std::vector<float>> scaled;
    std::vector<std::vector<double>> raw;
    DvIntType* countType = new DvIntType;
    DvDataColumnStorage* counts = new DvDataColumnStorage(countType, unsigned(objects.size()));
    for (size_t r = 0; r < objects.size(); r++) {
        const DgTestGfxObject& o = objects[r];
        keywords.push_back(o.keyword);
        hints.push_back(o.hints);
        std::string text;
        std::vector<int32_t> rows;
        // A plain object lists itself as its single sub-object row and prints its coordinates as
        // the pairs text, with the six decimals of to_string: 0.5 becomes "0.500000 ".
        if (o.parts.empty()) {
            rows.push_back(int32_t(r));
            for (float v : o.xy) text += std::to_string(v) + " ";
        } else {
            for (const std::string& part : o.parts) {
                text += part + " ";
                // Only earlier records are searched, so a macro object must come after its parts.
                // Their row lists are already flattened, so nesting needs no recursion: with A in
                // row 0, B in row 1 and C made of A and B, C gets {0, 1}, and a later D made of C
                // and A gets {0, 1, 0}. The first record with a matching keyword wins; a name that
                // matches none stays in the text but adds no row.
                for (size_t p = 0; p < r; p++) {
                    if (objects[p].keyword == part) {
                        rows.insert(rows.end(), subRows[p].begin(), subRows[p].end());
                        break;
                    }
                }
            }
        }
        pairs.push_back(text);
        subRows.push_back(rows);
        // A macro object has no vertices of its own, so its scaled and raw cells are empty and its
        // pair count is 0, even if xy was filled in.
        scaled.push_back(o.parts.empty() ? o.xy : std::vector<float>());
        raw.emplace_back(scaled.back().begin(), scaled.back().end());
        // Two floats make one pair: the 8 floats of an open square count as 4.
        countType->setFromInt(counts->datap(unsigned(r)), int(scaled.back().size() / 2));
    }
    DvTable* table = DvTable::create(DvName(), 8);
    table->addColumn(textColumn("geoGfxKeywordNames", new DvUniqueStringType, keywords));
    table->addColumn(textColumn("geoGfxFullNames", new DvUniqueStringType, keywords));
    table->addColumn(new DvColumn(DvName("geoGfxNumVertexPairs"), counts));
    // The hints and pairs columns share this one type object, while each keyword column gets its
    // own.
    DvUniqueStringType* textType = new DvUniqueStringType;
    table->addColumn(textColumn("geoGfxShapeHints", textType, hints));
    table->addColumn(textColumn("geoGfxVertexPairsStrings", textType, pairs));
    table->addColumn(vectorColumn("_geoGfxRawVertexPairs", new DvDoubleType, raw));
    table->addColumn(vectorColumn("_geoGfxSubObjectRows", new DvIntType, subRows));
    table->addColumn(vectorColumn("_geoGfxScaledVertexPairs", new DvFloatType, scaled));
    return table;
}

DvTable* dgTestDataTable(const std::vector<DgTestDataRow>& rows)
{
    std::vector<std::string> keywords;
    for (const DgTestDataRow& row : rows) keywords.push_back(row.keyword);
    DvDoubleType* heightType = new DvDoubleType;
    DvDataColumnStorage* heights = new DvDataColumnStorage(heightType, unsigned(rows.size()));
    DvColorVectorType* colorType = new DvColorVectorType;
    DvDataColumnStorage* colors = new DvDataColumnStorage(colorType, unsigned(rows.size()));
    for (size_t r = 0; r < rows.size(); r++) {
        void* h = heights->datap(unsigned(r));
        // NaN only marks a null in the test data; the cell itself gets the null that the type
        // defines.
        if (std::isnan(rows[r].height)) heightType->setNull(h);
        else heightType->setFromDouble(h, rows[r].height);
        void* c = colors->datap(unsigned(r));
        // A colour cell is filled as three consecutive floats, which is why the array can be
        // copied whole. The flag takes precedence over any colour given in the row.
        if (rows[r].nullColor) colorType->setNull(c);
        else std::memcpy(c, rows[r].color, sizeof rows[r].color);
    }
    DvTable* table = DvTable::create(DvName(), 3);
    // The null keyword is the unique-string null "?", as the readers store it.
    table->addColumn(textColumn("name", new DvUniqueStringType, keywords));
    table->addColumn(new DvColumn(DvName("height"), heights));
    table->addColumn(new DvColumn(DvName("color"), colors));
    return table;
}

std::vector<float> dgTestSquare(float x, float y, float s, bool closing)
{
    // With x 0, y 0 and s 2, h is 1 and the corners are (-1,-1), (1,-1), (1,1), (-1,1); closing
    // adds (-1,-1) again, making 10 floats instead of 8.
    const float h = s / 2;
    std::vector<float> v = {x - h, y - h, x + h, y - h, x + h, y + h, x - h, y + h};
    if (closing) v.insert(v.end(), {x - h, y - h});
    return v;
}

DgTestColumn dgTestFloats(const std::string& name, const std::vector<float>& values)
{
    DgTestColumn column;
    column.name = name;
    column.floats = values;
    return column;
}

DgTestColumn dgTestColors(const std::string& name, const std::vector<std::array<float, 3>>& values)
{
    DgTestColumn column;
    column.name = name;
    column.colors = values;
    // This flag, not which vector is filled, decides how dgTestTable reads the column, so even a
    // colour column without rows keeps its colour type.
    column.isColor = true;
    return column;
}

DvTable* dgTestTable(const std::vector<DgTestColumn>& columns)
{
    DvTable* table = DvTable::create(DvName(), unsigned(columns.size()));
    for (const DgTestColumn& c : columns) {
        if (c.isColor) {
            DvColorVectorType* type = new DvColorVectorType;
            DvArrayColumnStorage* storage = new DvArrayColumnStorage(type, unsigned(c.colors.size()), nullptr);
            for (size_t r = 0; r < c.colors.size(); r++) {
                void* cell = storage->datap(unsigned(r));
                // Only red is tested for NaN; a NaN in green or blue would be copied into the cell
                // as it is.
                if (std::isnan(c.colors[r][0])) type->setNull(cell);
                else std::memcpy(cell, c.colors[r].data(), sizeof(float) * 3);
            }
            table->addColumn(new DvColumn(DvName(c.name.c_str()), storage));
            // Colour columns are complete here; the code below handles float columns. Each column
            // takes its row count from its own vector, so callers should give vectors of equal
            // length for a regular table.
            continue;
        }
        DvFloatType* type = new DvFloatType;
        DvArrayColumnStorage* storage = new DvArrayColumnStorage(type, unsigned(c.floats.size()), nullptr);
        for (size_t r = 0; r < c.floats.size(); r++) {
            void* cell = storage->datap(unsigned(r));
            if (std::isnan(c.floats[r])) type->setNull(cell);
            else std::memcpy(cell, &c.floats[r], sizeof(float));
        }
        table->addColumn(new DvColumn(DvName(c.name.c_str()), storage));
    }
    return table;
}

DvColumn* dgTestTextColumn(const char* name, const std::vector<std::string>& texts)
{
    return textColumn(name, new DvStringType, texts);
}

DvColumn* dgTestIntColumn(const char* name, const std::vector<int>& values, const std::vector<bool>& null)
{
    DvIntType* type = new DvIntType;
    DvArrayColumnStorage* storage = new DvArrayColumnStorage(type, unsigned(values.size()), nullptr);
    for (size_t r = 0; r < values.size(); r++) {
        void* cell = storage->datap(unsigned(r));
        // The null list may be shorter than the values, and rows beyond its end count as not null:
        // three values with {false, true} make only row 1 null. The default empty list therefore
        // gives a column without nulls.
        if (r < null.size() && null[r]) type->setNull(cell);
        else type->setFromInt(cell, values[r]);
    }
    return new DvColumn(DvName(name), storage);
}
