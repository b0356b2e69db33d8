// Shared set-up of the glyph, cell and chart tests: the registrar and the
// offscreen renderer, and a table of rows with positions (columns 0, 1, 2
// are x, y, z), sizes and colours.
#ifndef DG_CHART_TEST_UTIL_H
#define DG_CHART_TEST_UTIL_H

#include <gtest/gtest.h>

#include <Inventor/nodes/SoSeparator.h>

#include <array>
#include <vector>

#include "lib/dg/misc/DgInit.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgCubeBar.h"
#include "lib/dg/nodes/DgScatterChart.h"
#include "lib/dg/nodes/DgTable.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestScene.h"
#include "tests/lib/dg/support/DgTestTables.h"

//! One row of dgChartTestTable.
struct DgChartTestRow {
    float x, y, z;
    float size;
    std::array<float, 3> color;
};

//! Columns "x", "y", "z", "size" (floats) and "color"; count 0.
inline DvTable* dgChartTestTable(const std::vector<DgChartTestRow>& rows)
{
    std::vector<float> x, y, z, size;
    std::vector<std::array<float, 3>> color;
    for (const DgChartTestRow& r : rows) {
        x.push_back(r.x);
        y.push_back(r.y);
        z.push_back(r.z);
        size.push_back(r.size);
        color.push_back(r.color);
    }
    return dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z),
                        dgTestFloats("size", size), dgTestColors("color", color)});
}

//! A cube glyph over "size" and "color".
inline DgCubeBar* dgChartTestCubeBar(float scale = 1.0f)
{
    DgCubeBar* bar = new DgCubeBar;
    bar->sizes = "size";
    bar->colors = "color";
    bar->scale = scale;
    return bar;
}

//! Children of node (its hidden child list).
inline int dgChildCount(SoNode* node)
{
    return node->getChildren()->getLength();
}

class DgChartTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        _haveEgl = DgTestOffscreen::init();
        DgInit::init();
    }
    void SetUp() override
    {
        if (!_haveEgl) GTEST_SKIP() << "no EGL surfaceless display";
    }

    static inline bool _haveEgl = false;
};

#endif
