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
#include "tests/lib/dg/support/DgTestFeedback.h"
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

//! The world box of what the last capture drew (of one kind), seen
//! through scene's camera in a size x size render.
inline SbBox3f dgDrawnBox(const DgTestFeedback& feedback, const DgTestScene& scene, int size,
                          DgTestFeedbackPrimitive::Kind kind = DgTestFeedbackPrimitive::POLYGON)
{
    SbBox3f box;
    for (const DgTestFeedbackPrimitive& p : feedback.primitives())
        if (p.kind == kind)
            for (const DgTestFeedbackVertex& v : p.vertices) box.extendBy(scene.worldOf(v.window, size, size));
    return box;
}

//! a and b within tolerance on every axis.
inline testing::AssertionResult dgNear(const SbVec3f& a, const SbVec3f& b, float tolerance = 1e-3f)
{
    if ((a - b).length() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") is not ("
                                       << b[0] << ", " << b[1] << ", " << b[2] << ")";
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
