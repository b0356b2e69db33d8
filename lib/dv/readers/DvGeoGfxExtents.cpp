// Extents of outline tables, raw and scaled, and the placeholder squares
// of data objects that no outline file holds.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

// A cell holds an element count and a pointer to its elements; the count is of single numbers, so
// a vertex list has two per pair.
typedef DvVariableVectorType::Cell VectorCell;

// Copies the count and pointer out of the column. The elements themselves are not copied and stay
// with the column, so callers only read through the result and do not free it.
VectorCell cellAt(DvColumn* column, unsigned row)
{
    VectorCell cell;
    std::memcpy(&cell, column->datap(row), sizeof cell);
    return cell;
}

DvColumn* findColumn(DvTable* table, const char* name)
{
    return table->findColumn(DvName(name), table->getColumnLookupDirection());
}

// A running bounding box that starts inverted, with each minimum above its maximum, so the first
// point sets all four sides. A box that met no point stays inverted, which callers can recognise,
// and merging it into another box changes nothing.
struct Extent {
    double xmin = DBL_MAX, xmax = -DBL_MAX, ymin = DBL_MAX, ymax = -DBL_MAX;

    void widen(double x, double y)
    {
        // The tests are independent, not else-if, because the first point has to set both the
        // minimum and the maximum.
        if (x < xmin) xmin = x;
        if (x > xmax) xmax = x;
        if (y < ymin) ymin = y;
        if (y > ymax) ymax = y;
    }
    void widen(const Extent& o)
    {
        if (o.xmin < xmin) xmin = o.xmin;
        if (o.xmax > xmax) xmax = o.xmax;
        if (o.ymin < ymin) ymin = o.ymin;
        if (o.ymax > ymax) ymax = o.ymax;
    }
    void store(double* x0, double* x1, double* y0, double* y1) const
    {
        *x0 = xmin;
        *x1 = xmax;
        *y0 = ymin;
        *y1 = ymax;
    }
};

void addVectorColumn(DvTable* table, const char* name, DvDataType* elementType, unsigned n,
                     char* block)
{
    DvVariableVectorType* type = new DvVariableVectorType(elementType);
    table->addColumn(new DvColumn(DvName(name), new DvArrayColumnStorage(type, n, block)));
}

}  // namespace

// Scans the raw pairs of every row. Rows made only of sub-objects have empty raw cells and add
// nothing, since the vertices they draw are counted at the rows that define them.
void DvGeoGfxTableReader::getUnscaledXYminMax(DvTable* gfxTable, double* xmin, double* xmax,
                                              double* ymin, double* ymax)
{
    FATAL_ASSERT(gfxTable);
    DvColumn* colp = findColumn(gfxTable, "_geoGfxRawVertexPairs");
    FATAL_ASSERT(colp);
    Extent e;
    bool anyPair = false;
    for (unsigned r = 0; r < colp->nItems(); r++) {
        VectorCell cell = cellAt(colp, r);
        const double* v = static_cast<const double*>(cell.elements);
        // Testing i + 1 keeps v[i + 1] inside the array: an empty cell is skipped without touching
        // its pointer, and an odd last number is ignored.
        for (uint32_t i = 0; i + 1 < cell.nElements; i += 2) {
            e.widen(v[i], v[i + 1]);
            anyPair = true;
        }
    }
    // Placeholder tables built by addGfxTableObjs have only empty raw cells, so they take this
    // path and report the extent of their squares.
    if (!anyPair) {
        getScaledXYminMax(gfxTable, nullptr, xmin, xmax, ymin, ymax);
        return;
    }
    e.store(xmin, xmax, ymin, ymax);
}

// Null entries in the list are skipped; a list without tables stores the inverted extent.
void DvGeoGfxTableReader::getUnscaledXYminMax(DvTableList* gfxTableList, double* xmin,
                                              double* xmax, double* ymin, double* ymax)
{
    FATAL_ASSERT(gfxTableList);
    Extent all;
    for (unsigned i = 0; i < gfxTableList->getLength(); i++) {
        DvTable* table = gfxTableList->getTable(i);
        if (table == nullptr) continue;
        Extent e;
        getUnscaledXYminMax(table, &e.xmin, &e.xmax, &e.ymin, &e.ymax);
        all.widen(e);
    }
    all.store(xmin, xmax, ymin, ymax);
}

// Follows the sub-object rows of each selected row to the vertices they draw. The result counts
// drawings, not distinct outlines: with rows A, B and C made of A and B, the lists are {0}, {1}
// and {0, 1}, so the count is 4 without a mask and 2 when only C is selected.
int DvGeoGfxTableReader::getScaledXYminMax(DvTable* gfxTable, unsigned* mask, double* xmin,
                                           double* xmax, double* ymin, double* ymax)
{
    FATAL_ASSERT(gfxTable);
    DvColumn* scaledColp = findColumn(gfxTable, "_geoGfxScaledVertexPairs");
    FATAL_ASSERT(scaledColp);
    DvColumn* subObjColp = findColumn(gfxTable, "_geoGfxSubObjectRows");
    FATAL_ASSERT(subObjColp);
    Extent e;
    int count = 0;
    const unsigned nRows = subObjColp->nItems();
    for (unsigned r = 0; r < nRows; r++) {
        // The mask is indexed by table row and needs one entry for each row of the sub-object
        // column.
        if (mask != nullptr && mask[r] == 0) continue;
        VectorCell drawn = cellAt(subObjColp, r);
        const int32_t* rows = static_cast<const int32_t*>(drawn.elements);
        for (uint32_t k = 0; k < drawn.nElements; k++) {
            count++;
            // The sign is tested before the cast, since a negative row would become a large
            // unsigned number. A row outside the table is still counted above but adds no
            // vertices.
            if (rows[k] < 0 || unsigned(rows[k]) >= scaledColp->nItems()) continue;
            VectorCell cell = cellAt(scaledColp, unsigned(rows[k]));
            const float* v = static_cast<const float*>(cell.elements);
            for (uint32_t i = 0; i + 1 < cell.nElements; i += 2) e.widen(v[i], v[i + 1]);
        }
    }
    e.store(xmin, xmax, ymin, ymax);
    return count;
}

int DvGeoGfxTableReader::getScaledXYminMax(DvTableList* gfxTableList, unsigned** masks,
                                           double* xmin, double* xmax, double* ymin, double* ymax)
{
    FATAL_ASSERT(gfxTableList);
    Extent all;
    int count = 0;
    for (unsigned i = 0; i < gfxTableList->getLength(); i++) {
        DvTable* table = gfxTableList->getTable(i);
        if (table == nullptr) continue;
        Extent e;
        // The mask index is the position in the list, so a skipped null table still uses up its
        // entry in masks.
        count += getScaledXYminMax(table, masks ? masks[i] : nullptr, &e.xmin, &e.xmax, &e.ymin,
                                   &e.ymax);
        all.widen(e);
    }
    all.store(xmin, xmax, ymin, ymax);
    return count;
}

// Gives missing the same columns, in the same order, as a table made by this reader, with one
// square per keyword and one more for the added "#UNKNOWN#" row. The placement starts from the
// scaled extent of what the tables draw under their masks.
void DvGeoGfxTableReader::addGfxTableObjs(DvTableList* tables, unsigned** masks, DvTable* missing)
{
    FATAL_ASSERT(missing);
    FATAL_ASSERT(missing->nColumns() >= 1);
    DvColumn* keywords = missing->column(0);
    DvDataType* keywordType = keywords->type();
    const unsigned n = keywords->nItems();
    // With no keywords the table is left as it came, with neither the extra row nor the other
    // columns.
    if (n == 0) return;
    // Writing at index n appends a row. n was taken before this, so it keeps meaning the number of
    // real keywords, and the new columns below are filled to n + 1 rows to match.
    keywordType->setFromString(keywords->datap(n), "#UNKNOWN#", 0);
    const unsigned rows = n + 1;

    DvDataColumnStorage* fullNames = new DvDataColumnStorage(keywordType, 100);
    for (unsigned r = 0; r < n; r++) {
        const char* text = keywordType->stringValue(keywords->datap(r), DV_STRING_PLAIN, nullptr);
        keywordType->setFromString(fullNames->datap(r), text, 0);
    }
    keywordType->setFromString(fullNames->datap(n), "UNKNOWN", 0);
    missing->addColumn(new DvColumn(DvName("geoGfxFullNames"), fullNames));

    DvIntType* intType = new DvIntType;
    DvDataColumnStorage* counts = new DvDataColumnStorage(intType, 100);
    // Four pairs are the corners of the square stored for the row at the end.
    for (unsigned r = 0; r < rows; r++) intType->setFromInt(counts->datap(r), 4);
    missing->addColumn(new DvColumn(DvName("geoGfxNumVertexPairs"), counts));

    for (const char* name : {"geoGfxShapeHints", "geoGfxVertexPairsStrings"}) {
        DvUniqueStringType* type = new DvUniqueStringType;
        DvDataColumnStorage* texts = new DvDataColumnStorage(type, 100);
        for (unsigned r = 0; r < rows; r++) type->setFromString(texts->datap(r), "", 0);
        missing->addColumn(new DvColumn(DvName(name), texts));
    }

    const size_t cellBytes = size_t(rows) * sizeof(VectorCell);
    // Zeroed cells have count 0 and a null pointer, which makes them valid empty vectors: a
    // placeholder has no coordinates in map units.
    char* newRawVerticesVector = static_cast<char*>(std::calloc(cellBytes, 1));
    FATAL_ASSERT(newRawVerticesVector);
    addVectorColumn(missing, "_geoGfxRawVertexPairs", new DvDoubleType, rows, newRawVerticesVector);

    // Each cell owns its one-element array, as the column's type expects.
    char* newSubObjectRows = static_cast<char*>(std::calloc(cellBytes, 1));
    FATAL_ASSERT(newSubObjectRows);
    for (unsigned r = 0; r < rows; r++) {
        int32_t* element = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
        FATAL_ASSERT(element);
        *element = int32_t(r);
        // Each placeholder draws just itself, so getScaledXYminMax counts one object per row.
        VectorCell cell = {1, element};
        std::memcpy(newSubObjectRows + size_t(r) * sizeof cell, &cell, sizeof cell);
    }
    addVectorColumn(missing, "_geoGfxSubObjectRows", new DvIntType, rows, newSubObjectRows);

    // Layout in the map's scaled coordinates, in single precision.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int m = 0;
    float height = 0, pitch = 0;
    unsigned k = 0;
    // The squares fill a roughly square grid with k to a column. n is at least 1 here, so k is too
    // and the division for pitch is by a positive number.
    const unsigned kMissing = unsigned(std::ceil(std::sqrt(double(n))));
    if (tables != nullptr && tables->getLength() > 0) {
        m = getScaledXYminMax(tables, masks, &xmin, &xmax, &ymin, &ymax);
        height = float(std::fabs(ymax - ymin));
        unsigned kDrawn = unsigned(std::ceil(std::sqrt(double(m))));
        // Taking the larger root keeps the squares in proportion to the map. With 9 drawn objects,
        // 2 missing ones and a height of 0.9, k is 3 and pitch is 0.3.
        k = kDrawn > kMissing ? kDrawn : kMissing;
        pitch = height / float(k);
    }
    // Without drawn objects there is no extent to stand beside: lay the
    // squares out as if there were no tables.
    if (m == 0 || !(pitch > 0) || !std::isfinite(pitch)) {
        k = kMissing;
        pitch = 0.06f;
        // k pitches less the gap after the last square: for n = 4, k is 2 and the height is 0.12 -
        // 0.018 = 0.102.
        height = 0.06f * float(k) - 0.3f * 0.06f;
        ymin = -height / 2;
        ymax = height / 2;
        xmin = -height / 2;
        xmax = float(xmin) + 0.01f;
    }
    // A square takes 0.7 of its pitch and leaves 0.3 as the gap to the next one.
    const float side = 0.7f * pitch;
    const float x0 = float(xmax) + pitch;
    const float middle = (float(ymin) + float(ymax)) / 2;
    // Half a gap below the top centres a full column beside the map: with height 0.9 and pitch 0.3
    // it runs from middle + 0.405 down to middle - 0.405.
    const float y0 = middle + height / 2 - 0.3f * pitch / 2;

    char* scaledVerticesVector = static_cast<char*>(std::calloc(cellBytes, 1));
    FATAL_ASSERT(scaledVerticesVector);
    for (unsigned i = 0; i < rows; i++) {
        float x, y;
        if (i < n) {
            // Squares go down a column first, then to the next column on the right: with k = 3, i
            // = 4 is the second square of the second column.
            x = x0 + pitch * float(i / k);
            y = y0 - pitch * float(i % k);
        } else {
            // The "#UNKNOWN#" row takes no grid place. It uses the first column's x and is centred
            // on the middle height; y is the top edge, hence half a side above.
            x = x0;
            y = middle + side / 2;
        }
        float* square = static_cast<float*>(std::malloc(8 * sizeof(float)));
        FATAL_ASSERT(square);
        // The corners run from top left to top right, bottom right and bottom left, so y is the
        // top edge.
        const float corners[8] = {x, y, x + side, y, x + side, y - side, x, y - side};
        std::memcpy(square, corners, sizeof corners);
        VectorCell cell = {8, square};
        std::memcpy(scaledVerticesVector + size_t(i) * sizeof cell, &cell, sizeof cell);
    }
    addVectorColumn(missing, "_geoGfxScaledVertexPairs", new DvFloatType, rows, scaledVerticesVector);
}
