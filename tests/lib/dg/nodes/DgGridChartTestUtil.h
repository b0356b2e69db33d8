// Set-up shared by the grid chart tests: one chart of cube glyphs over a
// table node (and a level-of-detail node unless left out), captured by GL
// feedback; the chart's drawing cell; boxes; the row list a floor-grid
// chart offers a ray; and tables of integer grid cells.
#ifndef DG_GRID_CHART_TEST_UTIL_H
#define DG_GRID_CHART_TEST_UTIL_H

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoCallback.h>

#include <vector>

#include "lib/dg/nodes/Dg2dGridChart.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvIndexList.h"
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

//! A table of n unit cubes (columns x, y, z, size, color: 0 to 4) with
//! integer columns "gx", "gy", "gz" (5, 6, 7) from cells; count 0.
inline DvTable* dgGridTestTable(const std::vector<std::array<int, 3>>& cells, const std::vector<bool>& nullX = {})
{
    std::vector<DgChartTestRow> rows(cells.size(), DgChartTestRow{0, 0, 0, 1, {1, 0, 0}});
    DvTable* table = dgChartTestTable(rows);
    const char* names[] = {"gx", "gy", "gz"};
    for (int axis = 0; axis < 3; axis++) {
        std::vector<int> values;
        for (const auto& c : cells) values.push_back(c[size_t(axis)]);
        table->addColumn(dgTestIntColumn(names[axis], values, axis == 0 ? nullX : std::vector<bool>{}));
    }
    return table;
}

//! A table of n unit cubes; count 0.
inline DvTable* dgFilledTestTable(int n)
{
    return dgChartTestTable(std::vector<DgChartTestRow>(size_t(n), DgChartTestRow{0, 0, 0, 1, {1, 0, 0}}));
}

//! Grows every column of table in place by one row (its cells zeroed).
inline void dgGrowInPlace(DvTable* table)
{
    const unsigned n = table->nRows();
    for (unsigned c = 0; c < table->nColumns(); c++) {
        DvColumn* column = table->column(c);
        column->getColumnStorage()->grow(n + 1);
        column->type()->zeroValue(column->datap(n));
    }
}

class DgGridChartTest : public DgChartTest {
protected:
    static constexpr int kSize = 100;

    //! Charts table (held until the test ends) with chart (cube glyphs
    //! unless glyphs is false).
    void chart(DvTable* table, DgBarChart* chart, bool withLOD = true, bool glyphs = true)
    {
        _table = table;
        _table->ref();
        _chart = chart;
        _group = new SoSeparator;
        _group->renderCaching = SoSeparator::OFF;
        if (withLOD) _group->addChild(new DgLOD);
        _tableNode = new DgTable;
        _tableNode->tables.setValue(table);
        _group->addChild(_tableNode);
        if (glyphs) chart->bars.setValue(dgChartTestCubeBar());
        _group->addChild(chart);
        _scene.add(_feedback.open());
        _scene.add(_group);
        _scene.add(_feedback.close());
    }
    void TearDown() override
    {
        if (_table) _table->unref();
    }
    //! Renders (into the capture).
    void draw()
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
    }
    DgCell* drawingCell() const { return static_cast<DgCell*>((*_chart->getChildren())[0]); }
    //! The cells of a float column.
    static std::vector<float> values(DvColumn* column)
    {
        const float* v = static_cast<const float*>(column->array());
        return std::vector<float>(v, v + column->nItems());
    }
    //! The chart's part of the scene's bounding box.
    SbBox3f box()
    {
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(_group);
        return bbox.getBoundingBox();
    }
    //! The rows a floor-grid chart offers a ray (start, direction) through
    //! the chart's space; {-1} when it offers no list.
    std::vector<int> pickRows(const SbVec3f& start, const SbVec3f& direction)
    {
        SoCallback* probe = new SoCallback;
        _probeRows.clear();
        probe->setCallback(pickRowsCB, this);
        _group->addChild(probe);
        SoRayPickAction pick(SbViewportRegion(kSize, kSize));
        pick.setRay(start, direction);
        pick.apply(_group);
        _group->removeChild(probe);
        return _probeRows;
    }

    DgTestScene _scene{10.0f};
    DgTestFeedback _feedback;
    DvTable* _table = nullptr;
    DgBarChart* _chart = nullptr;
    SoSeparator* _group = nullptr;
    DgTable* _tableNode = nullptr;

private:
    static void pickRowsCB(void* data, SoAction* action)
    {
        if (!action->isOfType(SoRayPickAction::getClassTypeId())) return;
        DgGridChartTest* self = static_cast<DgGridChartTest*>(data);
        Dg2dGridChart* chart = static_cast<Dg2dGridChart*>(self->_chart);
        DvTable* table = chart->data(action);
        DvIndexList* rows = table ? chart->pickRows(static_cast<SoRayPickAction*>(action), table) : nullptr;
        if (!rows) {
            self->_probeRows = {-1};
            return;
        }
        rows->ref();
        for (unsigned i = 0; i < rows->count(); i++) self->_probeRows.push_back(int((*rows)[i]));
        rows->unref();
    }
    std::vector<int> _probeRows;
};

#endif
