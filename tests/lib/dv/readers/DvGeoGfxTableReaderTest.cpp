// The outline table reader: the derived columns of plain, macro and
// nested objects, fixed extents, the extents of tables and lists, the
// placeholder squares of missing objects, and every outline error.
#include <cstring>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

// Reads small outline files through DvGeoGfxTableReader and checks the columns it derives, the
// extents computed from them and the reports for bad input. A line holds keyword, full name,
// vertex pair count, shape hint and a string that lists coordinates or, when the count is 0,
// sub-objects. readOutline returns a referenced table, from which vectorCell and textCell fetch
// cells by column name. Errors arrive as Reported exceptions, except where a test installs a
// handler that returns. The placeholder tests instead start from a table of keywords, which
// addGfxTableObjs extends in place.
const std::string outlineFixture = std::string(ORELANE_FIXTURES) + "/dv/readers/outline.gfx";

// Reads an outline file (fixed extent when given) into a referenced table.
DvTable* readOutline(const std::string& path, const std::vector<double>& fixed = {})
{
    // Held on the stack so that a report thrown out of read releases it.
    struct Held {
        DvGeoGfxTableReader* reader = new DvGeoGfxTableReader(0);
        Held() { reader->ref(); }
        ~Held() { reader->unref(); }
    } held;
    held.reader->setFile(path.c_str());
    // The fixed extent has to be set before the read, which does the scaling. The order is xmin,
    // xmax, ymin, ymax; an empty vector leaves the extent to the data.
    if (fixed.size() == 4) held.reader->setUnscaledXYminMax(fixed[0], fixed[1], fixed[2], fixed[3]);
    DvTable* table = held.reader->read(path.c_str());
    // A null table comes back when the error handler returns instead of throwing, so there may be
    // nothing to reference.
    if (table) table->ref();
    return table;
}

// T has to match the elements of the column: double for raw pairs, int32_t for rows, float for
// scaled pairs. The elements are copied out, so the result outlives the table; a missing column
// fails the check and yields an empty vector.
template <typename T>
std::vector<T> vectorCell(DvTable* t, const char* column, unsigned row)
{
    DvColumn* c = t->findColumn(DvName(column), 1);
    EXPECT_NE(c, nullptr) << column;
    if (c == nullptr) return {};
    DvVariableVectorType::Cell cell;
    std::memcpy(&cell, c->datap(row), sizeof cell);
    const T* v = static_cast<const T*>(cell.elements);
    return std::vector<T>(v, v + cell.nElements);
}

std::string textCell(DvTable* t, const char* column, unsigned row)
{
    DvColumn* c = t->findColumn(DvName(column), 1);
    return c->type()->stringValue(c->datap(row), DV_STRING_PRECISE, nullptr);
}

struct Box {
    double xmin, xmax, ymin, ymax;
};

void expectBox(const Box& got, const Box& want, double tolerance = 1e-6)
{
    EXPECT_NEAR(got.xmin, want.xmin, tolerance);
    EXPECT_NEAR(got.xmax, want.xmax, tolerance);
    EXPECT_NEAR(got.ymin, want.ymin, tolerance);
    EXPECT_NEAR(got.ymax, want.ymax, tolerance);
}

void expectFloats(const std::vector<float>& got, const std::vector<float>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
}

using DvGeoGfxTableReaderTest = ReaderTest;

TEST_F(DvGeoGfxTableReaderTest, DerivedColumnsOfPlainMacroAndNestedObjects)
{
    DvGeoGfxTableReader probe(0);
    EXPECT_STREQ(probe.typeName(), "GeoGfxTableReader");
    EXPECT_TRUE(probe.isSubClass(DvFileTableReader::getClassTypeId()));

    DvTable* t = readOutline(outlineFixture);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name(), outlineFixture.c_str());
    const char* names[] = {"geoGfxKeywordNames", "geoGfxFullNames", "geoGfxNumVertexPairs",
                           "geoGfxShapeHints", "geoGfxVertexPairsStrings", "_geoGfxRawVertexPairs",
                           "_geoGfxSubObjectRows", "_geoGfxScaledVertexPairs"};
    ASSERT_EQ(t->nColumns(), 8u);
    for (unsigned c = 0; c < 8; c++) {
        EXPECT_STREQ(t->column(c)->name(), names[c]);
        EXPECT_EQ(t->column(c)->nItems(), 5u);
    }
    EXPECT_EQ(textCell(t, "geoGfxFullNames", 1), "A line");
    EXPECT_EQ(textCell(t, "geoGfxShapeHints", 3), "closed");

    // The closing vertex of the square is kept; numbers beyond 2n are ignored.
    EXPECT_EQ(vectorCell<double>(t, "_geoGfxRawVertexPairs", 0),
              (std::vector<double>{0, 0, 200, 0, 200, 100, 0, 100, 0, 0}));
    EXPECT_EQ(vectorCell<double>(t, "_geoGfxRawVertexPairs", 1), (std::vector<double>{10, 10, 50, 60}));
    EXPECT_EQ(vectorCell<double>(t, "_geoGfxRawVertexPairs", 2), (std::vector<double>{100, 50}));
    EXPECT_TRUE(vectorCell<double>(t, "_geoGfxRawVertexPairs", 3).empty());

    EXPECT_EQ(vectorCell<int32_t>(t, "_geoGfxSubObjectRows", 0), std::vector<int32_t>{0});
    EXPECT_EQ(vectorCell<int32_t>(t, "_geoGfxSubObjectRows", 2), std::vector<int32_t>{2});
    EXPECT_EQ(vectorCell<int32_t>(t, "_geoGfxSubObjectRows", 3), (std::vector<int32_t>{0, 2}));
    // The nested object is flattened to the rows of plain objects. Repeats are kept, and neither
    // macro row, 3 or 4, appears in the list.
    EXPECT_EQ(vectorCell<int32_t>(t, "_geoGfxSubObjectRows", 4), (std::vector<int32_t>{0, 2, 1, 0, 2}));

    // 0..200 by 0..100 scales to -0.5..0.5 by -0.25..0.25.
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 0),
                 {-0.5f, -0.25f, 0.5f, -0.25f, 0.5f, 0.25f, -0.5f, 0.25f, -0.5f, -0.25f});
    // Centre (100, 50) and scale 1/200: x 10 gives (10 - 100) / 200 = -0.45 and y 60 gives (60 -
    // 50) / 200 = 0.05. Both axes share one scale, which keeps the shape.
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 1), {-0.45f, -0.2f, -0.25f, 0.05f});
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 2), {0, 0});
    EXPECT_TRUE(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 4).empty());

    Box b;
    DvGeoGfxTableReader::getUnscaledXYminMax(t, &b.xmin, &b.xmax, &b.ymin, &b.ymax);
    expectBox(b, {0, 200, 0, 100});
    // The result counts drawn objects with sub-objects included: the three plain rows give 1 each,
    // row 3 gives 2 and row 4 gives 5, together 10. A null mask takes in all rows.
    EXPECT_EQ(DvGeoGfxTableReader::getScaledXYminMax(t, nullptr, &b.xmin, &b.xmax, &b.ymin, &b.ymax), 10);
    expectBox(b, {-0.5, 0.5, -0.25, 0.25});
    unsigned mask[5] = {0, 1, 1, 0, 0};  // the line and the point only
    EXPECT_EQ(DvGeoGfxTableReader::getScaledXYminMax(t, mask, &b.xmin, &b.xmax, &b.ymin, &b.ymax), 2);
    expectBox(b, {-0.45, 0, -0.2, 0.05});
    t->unref();
}

TEST_F(DvGeoGfxTableReaderTest, FixedExtentAddsTheExtremesRow)
{
    DvTable* t = readOutline(outlineFixture, {-100, 300, 0, 100});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->nRows(), 6u);
    EXPECT_EQ(textCell(t, "geoGfxKeywordNames", 5), "#EXTREMES#");
    EXPECT_EQ(textCell(t, "geoGfxFullNames", 5), "#EXTREMES#");
    EXPECT_EQ(textCell(t, "geoGfxNumVertexPairs", 5), "2");
    EXPECT_EQ(textCell(t, "geoGfxShapeHints", 5), "");
    // The extra row is a plain object whose two vertices are opposite corners, so the text runs x
    // y x y and not in the min, max order of the setter.
    EXPECT_EQ(textCell(t, "geoGfxVertexPairsStrings", 5), "-100.000000 0.000000 300.000000 100.000000");
    EXPECT_EQ(vectorCell<int32_t>(t, "_geoGfxSubObjectRows", 5), std::vector<int32_t>{5});
    // Centre (100, 50), scale 1/400.
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 5), {-0.5f, -0.125f, 0.5f, 0.125f});
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 2), {0, 0});
    t->unref();

    // A fixed extent smaller than the data: vertices scale outside -0.5..0.5.
    t = readOutline(outlineFixture, {0, 100, 0, 50});
    ASSERT_NE(t, nullptr);
    // Centre (50, 25) and scale 1/100: x 200 gives 1.5 and y 100 gives 0.75. Nothing is clipped to
    // the fixed extent.
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 0),
                 {-0.5f, -0.25f, 1.5f, -0.25f, 1.5f, 0.75f, -0.5f, 0.75f, -0.5f, -0.25f});
    t->unref();
}

// Both objects lie on the one point (5, 7), so the extent has no width or height to divide by. The
// vertices still land on the centre, 0 and 0.
TEST_F(DvGeoGfxTableReaderTest, SinglePointKeepsAUnitScale)
{
    DvTable* t = readOutline(writeFile("point.gfx", "P\tP\t1\t\t5 7\nQ\tQ\t2\t\t5 7 5 7\n"));
    ASSERT_NE(t, nullptr);
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 0), {0, 0});
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 1), {0, 0, 0, 0});
    t->unref();
}

TEST_F(DvGeoGfxTableReaderTest, ListsUnionTheirTables)
{
    DvTable* a = readOutline(outlineFixture);
    DvTable* b = readOutline(writeFile("far.gfx", "F\tF\t1\t\t1000 -40\nG\tG\t1\t\t1010 -30\n"));
    DvTableList* list = new DvTableList;
    list->ref();
    list->addTable(a);
    list->addTable(b);
    Box box;
    DvGeoGfxTableReader::getUnscaledXYminMax(list, &box.xmin, &box.xmax, &box.ymin, &box.ymax);
    expectBox(box, {0, 1010, -40, 100});
    unsigned maskA[5] = {1, 0, 0, 0, 0};
    unsigned* masks[2] = {maskA, nullptr};
    // Each table was scaled by its own extent when read, so this is the union of two scaled boxes,
    // not a new scaling of the joint one. Masks go by table position: maskA lets through the
    // square alone, the null mask takes both points of b, hence 3.
    EXPECT_EQ(DvGeoGfxTableReader::getScaledXYminMax(list, masks, &box.xmin, &box.xmax, &box.ymin, &box.ymax), 3);
    expectBox(box, {-0.5, 0.5, -0.5, 0.5});  // table b spans -0.5..0.5 in both
    list->unref();
    a->unref();
    b->unref();
}

DvTable* missingTable(std::initializer_list<const char*> keywords)
{
    DvUniqueStringType* type = new DvUniqueStringType;
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    unsigned r = 0;
    for (const char* k : keywords) type->setFromString(s->datap(r++), k, 0);
    DvTable* t = DvTable::create(DvName("missing"), 1);
    t->ref();
    t->addColumn(new DvColumn(DvName("keys"), s));
    return t;
}

// Starts at the upper left corner and goes right, down and left, with y pointing up. The start is
// not repeated, so there are four vertices.
std::vector<float> square(float x, float y, float d)
{
    return {x, y, x + d, y, x + d, y - d, x, y - d};
}

// The one keyword column grows to eight, and a row for unknown objects follows the five keywords,
// so it has index 5.
TEST_F(DvGeoGfxTableReaderTest, FiveMissingObjectsWithoutTables)
{
    DvTable* t = missingTable({"a", "b", "c", "d", "e"});
    DvGeoGfxTableReader::addGfxTableObjs(nullptr, nullptr, t);
    ASSERT_EQ(t->nColumns(), 8u);
    ASSERT_EQ(t->nRows(), 6u);
    for (unsigned c = 0; c < 8; c++) EXPECT_EQ(t->column(c)->nItems(), 6u) << c;
    EXPECT_EQ(cellText(t, 0, 5), "#UNKNOWN#");
    EXPECT_EQ(textCell(t, "geoGfxFullNames", 2), "c");
    EXPECT_EQ(textCell(t, "geoGfxFullNames", 5), "UNKNOWN");
    EXPECT_EQ(textCell(t, "geoGfxNumVertexPairs", 3), "4");
    EXPECT_EQ(textCell(t, "geoGfxShapeHints", 0), "");
    EXPECT_EQ(textCell(t, "geoGfxVertexPairsStrings", 5), "");
    EXPECT_TRUE(vectorCell<double>(t, "_geoGfxRawVertexPairs", 4).empty());
    EXPECT_EQ(vectorCell<int32_t>(t, "_geoGfxSubObjectRows", 4), std::vector<int32_t>{4});
    // k = 3, pitch 0.06, extent Y -0.081..0.081 and X maximum -0.071: two
    // columns of three and two squares of side 0.042.
    const float d = 0.042f, x0 = -0.011f, y0 = 0.072f;
    // x0 is -0.071 + 0.06 and y0 is 0.081 - 0.3 * 0.06 / 2 = 0.072. Squares fill a column
    // downwards before the next starts, so index 3 is back at y0 one pitch to the right. The
    // unknown square has its top at half its side, 0.021, which centres it on y 0.
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 0), square(x0, y0, d));
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 1), square(x0, y0 - 0.06f, d));
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 2), square(x0, y0 - 0.12f, d));
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 3), square(x0 + 0.06f, y0, d));
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 4), square(x0 + 0.06f, y0 - 0.06f, d));
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 5), square(x0, 0.021f, d));

    // A placeholder table has no raw pairs: its unscaled extent is its scaled one.
    Box b;
    DvGeoGfxTableReader::getUnscaledXYminMax(t, &b.xmin, &b.xmax, &b.ymin, &b.ymax);
    expectBox(b, {-0.011, 0.091, -0.09, 0.072});
    t->unref();

    DvTable* none = missingTable({});
    // Without keywords nothing is added, not even the row for unknown objects.
    DvGeoGfxTableReader::addGfxTableObjs(nullptr, nullptr, none);
    EXPECT_EQ(none->nColumns(), 1u);
    EXPECT_EQ(none->nRows(), 0u);
    none->unref();
}

TEST_F(DvGeoGfxTableReaderTest, MissingObjectsBesideTheDrawnMap)
{
    DvTable* map = readOutline(outlineFixture);
    DvTableList* list = new DvTableList;
    list->ref();
    list->addTable(map);
    DvTable* t = missingTable({"a", "b", "c", "d", "e"});
    DvGeoGfxTableReader::addGfxTableObjs(list, nullptr, t);
    // 10 drawn objects over -0.5..0.5 by -0.25..0.25: k = 4, pitch 0.125.
    const float p = 0.125f, d = 0.7f * p, x0 = 0.5f + p, y0 = 0.25f - 0.3f * p / 2;
    // The height 0.5 over 4 squares gives the pitch 0.125, and the first column starts one pitch
    // right of the map's edge at 0.5. With four squares to a column, index 4 opens the second.
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 0), square(x0, y0, d));
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 3), square(x0, y0 - 3 * p, d));
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 4), square(x0 + p, y0, d));
    expectFloats(vectorCell<float>(t, "_geoGfxScaledVertexPairs", 5), square(x0, d / 2, d));
    t->unref();
    list->unref();
    map->unref();
}

TEST_F(DvGeoGfxTableReaderTest, EveryOutlineErrorIsReported)
{
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // after "<file>: "
    };
    // Lines and items count from 1: two pairs need four numbers, so 1 2 3 lacks item 4. 1e999
    // overflows to infinity and is refused like a written -inf. Sub-objects have to stand on
    // earlier lines, so macro objects cannot refer to each other in a circle.
    const Case cases[] = {
        {"coordinate that does not parse", "A\tA\t2\t\t1 2 x 4\n", "line 1: item 3: 'x' fails to parse"},
        {"coordinate out of range", "A\tA\t2\t\t1 2 3 4\nB\tB\t2\t\t1 2 1e999 4\n",
         "line 2: item 3: '1e999' is not a finite coordinate"},
        {"coordinate not a number", "A\tA\t2\t\t1 2 3 -inf\n",
         "line 1: item 4: '-inf' is not a finite coordinate"},
        {"unknown sub-object", "A\tA\t1\t\t0 0\nM\tM\t0\t\tA B\n", "line 2: unknown subobject 'B'"},
        {"macro object naming itself", "M\tM\t0\t\tM\n", "line 1: macro object M contains itself as subobject"},
        {"negative count", "A\tA\t-1\t\t1 2\n", "line 1: bad vertex pair count -1"},
        {"null count", "A\tA\t?\t\t1 2\n", "line 1: bad vertex pair count ?"},
        {"fewer coordinates than the count", "A\tA\t2\t\t1 2 3\n",
         "line 1: item 4: missing (2 vertex pairs need 4 numbers)"},
        {"macro object without sub-objects", "A\tA\t1\t\t0 0\nM\tM\t0\t\t   \n",
         "line 2: macro object M has no subobjects"},
        {"sub-object on a later record", "M\tM\t0\t\tA\nA\tA\t1\t\t0 0\n",
         "line 1: subobject 'A' is defined after the macro object"},
        {"text reader error", "A\tA\tx\t\t1 2\n",
         "line 1 around character 6 Bad integer data format column geoGfxNumVertexPairs (near ^)\n"
         "A    A    x^        1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = writeFile("bad.gfx", c.text);
        // Stays empty when nothing is reported, so a file that is accepted fails the comparison
        // below.
        std::string message;
        try {
            DvTable* t = readOutline(path);
            if (t) t->unref();
        } catch (const Reported& r) {
            message = r.message;
        }
        EXPECT_EQ(message, path + ": " + c.message);
    }
}

// Lives outside the test because the handler is a plain function with no other place to leave its
// messages.
std::vector<std::string> recorded;
void recordingHandler(const char* message) { recorded.push_back(message); }

TEST_F(DvGeoGfxTableReaderTest, HandlerThatReturnsGetsNoTable)
{
    dvSetErrorHandler(recordingHandler);
    recorded.clear();
    std::string path = writeFile("self.gfx", "A\tA\t1\t\t0 0\nM\tM\t0\t\tA M\n");
    // Once the handler returns, read gives up with a null table and must not report again, as the
    // check below expects exactly one message.
    EXPECT_EQ(readOutline(path), nullptr);
    EXPECT_EQ(recorded, std::vector<std::string>{path + ": line 2: macro object M contains itself as subobject"});
}

TEST_F(DvGeoGfxTableReaderTest, NestingThatExplodesIsRefused)
{
    std::string text = "A\tA\t1\t\t0 0\nM0\tM0\t0\t\tA A\n";
    for (int i = 1; i < 30; i++)
        text += "M" + std::to_string(i) + "\tM\t0\t\tM" + std::to_string(i - 1) + " M" + std::to_string(i - 1) + "\n";
    std::string path = writeFile("deep.gfx", text);
    std::string message;
    try {
        readOutline(path);
    } catch (const Reported& r) {
        message = r.message;
    }
    EXPECT_EQ(message, path + ": line 23: macro object M21 draws too many objects");
}

}  // namespace
