// The layouts, headless: positions from named columns with factor, offset
// and period, cylindrical and spherical coordinates with their nulls, bad
// columns, and the layout the nodes below a layout find in the state.
#include <gtest/gtest.h>

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoCallback.h>

#include "lib/dg/misc/DgInit.h"
#include "lib/dg/misc/DgLayoutElement.h"
#include "lib/dg/nodes/DgCylindricalLayout.h"
#include "lib/dg/nodes/DgRectangularLayout.h"
#include "lib/dg/nodes/DgSphericalLayout.h"
#include "lib/dm/DmNumberType.h"
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"
#include "tests/lib/dg/nodes/DgLayoutTestUtil.h"

namespace {

// Checks how layouts turn named table columns into three position columns, and how a layout
// becomes current for the nodes below it. Most tests set a layout's fields, build a Positions from
// it and compare the numbers per axis with expectNear. Layouts are queried directly, without a
// scene, except in the last test, which needs a traversal to look at the state. Since no scene
// owns them, the tests ref and unref layouts and tables themselves.
const double kPi = 3.14159265358979;

// The three position columns of one getPositions, held while it lives.
struct Positions {
    bool ok = false;
    DvColumn* c[3] = {nullptr, nullptr, nullptr};
    // The columns may be newly made or the table's own, so each one returned is referenced here
    // and released in the destructor. On failure the pointers stay null and ok is false.
    Positions(const DgLayout* layout, DvTable* table)
    {
        ok = layout->getPositions(table, &c[0], &c[1], &c[2]);
        for (DvColumn* column : c)
            if (column) column->ref();
    }
    ~Positions()
    {
        for (DvColumn* column : c)
            if (column) column->unref();
    }
    std::vector<double> operator[](int axis) const { return dgNumbers(c[axis]); }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what)
{
    // A size mismatch ends this function before the loop can index past the shorter vector; the
    // calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); i++) {
        // NaN is not near anything, itself included, so an expected NaN needs its own check.
        if (std::isnan(want[i])) EXPECT_TRUE(std::isnan(got[i])) << what << " row " << i;
        else EXPECT_NEAR(got[i], want[i], 1e-5) << what << " row " << i;
    }
}

class DgLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() { DgInit::init(); }
    void SetUp() override
    {
        // Column a has values beyond a 360 period and below zero, b ends in a null, and c is a
        // plain 0, 1, 2.
        _table = dgNumberTable({{"a", {370, -10, 0}}, {"b", {1, 2, kDgNullNumber}}, {"c", {0, 1, 2}}});
        _table->ref();
    }
    void TearDown() override { _table->unref(); }
    DvTable* _table = nullptr;
};

TEST_F(DgLayoutTest, RectangularDefaultsAnswerTheTablesOwnColumns)
{
    DgRectangularLayout* layout = new DgRectangularLayout;
    layout->ref();
    layout->x = "a";
    layout->y = "b";
    layout->z = "c";
    const Positions p(layout, _table);
    ASSERT_TRUE(p.ok);
    // With factor, offset and period at their defaults there is nothing to compute, so the very
    // column objects of the table are expected, not equal copies.
    EXPECT_EQ(p.c[0], _table->column(0));
    EXPECT_EQ(p.c[1], _table->column(1));
    EXPECT_EQ(p.c[2], _table->column(2));
    layout->unref();
}

TEST_F(DgLayoutTest, RectangularFactorOffsetAndPeriod)
{
    DgRectangularLayout* layout = new DgRectangularLayout;
    layout->ref();
    struct Case {
        const char* what;
        SbVec3f factor, offset, period;
        std::vector<double> x, y, z;
    };
    // A value is multiplied by the factor, then moved by the offset, then wrapped if the period is
    // positive. Thus 370 wraps at 360 to 10 while -10 keeps its sign, 370 with factor 2 and offset
    // 1 gives 741, and a missing y column counts as 0, so offset 2 wrapped at 1.5 gives 0.5.
    const Case cases[] = {
        {"wrapped x", {1, 1, 1}, {0, 0, 0}, {360, -1, -1}, {10, -10, 0}, {1, 2, kDgNullNumber}, {0, 1, 2}},
        {"scaled and moved, nulls kept", {2, 3, 1}, {1, 1, 0}, {-1, -1, -1}, {741, -19, 1}, {4, 7, kDgNullNumber},
         {0, 1, 2}},
        {"no y column, wrapped offset", {1, 1, 1}, {0, 2, 0}, {-1, 1.5f, -1}, {370, -10, 0}, {0.5, 0.5, 0.5},
         {0, 1, 2}},
    };
    layout->x = "a";
    layout->z = "c";
    for (const Case& c : cases) {
        // The label's first letter picks the case without a y column; an empty name means no
        // column.
        layout->y = c.what[0] == 'n' ? "" : "b";
        layout->factor.setValue(c.factor);
        layout->offset.setValue(c.offset);
        layout->period.setValue(c.period);
        const Positions p(layout, _table);
        ASSERT_TRUE(p.ok) << c.what;
        expectNear(p[0], c.x, c.what);
        expectNear(p[1], c.y, c.what);
        expectNear(p[2], c.z, c.what);
        // New columns are unnamed number columns of the row count.
        EXPECT_TRUE(p.c[0]->type()->isSubClass(DmDataType::getClassTypeId())) << c.what;
    }
    layout->unref();
}

TEST_F(DgLayoutTest, CylindricalRowsWithoutAnAngleColumnStandOnTheOffsetAngle)
{
    DgCylindricalLayout* layout = new DgCylindricalLayout;
    layout->ref();
    layout->radius = "c";
    layout->y = "b";
    // The offset's components follow radius, y and angle. At angle pi/2 the radii 0, 1 and 2 give
    // x 0 and z 0, -1 and -2, since z is minus radius times sine.
    layout->offset.setValue(0, 0, float(kPi / 2));
    const Positions p(layout, _table);
    ASSERT_TRUE(p.ok);
    expectNear(p[0], {0, 0, 0}, "x");
    expectNear(p[1], {1, 2, kDgNullNumber}, "y");
    expectNear(p[2], {0, -1, -2}, "z");
    // A null angle nulls x and z only.
    layout->angle = "b";
    // With the offset back at 0 the angles are b's own 1, 2 and null. Row 0 has radius 0 and stays
    // on the axis, and row 1 has radius 1 at angle 2.
    layout->offset.setValue(0, 0, 0);
    const Positions q(layout, _table);
    expectNear(q[0], {0, std::cos(2.0), kDgNullNumber}, "x");
    expectNear(q[2], {-0.0, -std::sin(2.0), kDgNullNumber}, "z");
    layout->unref();
}

TEST_F(DgLayoutTest, SphericalCoordinatesAndTheirNulls)
{
    DvTable* t = dgNumberTable({{"r", {2, kDgNullNumber, 3, 1}},
                                {"lat", {kPi / 2, 0, 0, kDgNullNumber}},
                                {"lon", {1.3, 0, kDgNullNumber, 0}}});
    t->ref();
    DgSphericalLayout* layout = new DgSphericalLayout;
    layout->ref();
    layout->radius = "r";
    layout->latitude = "lat";
    layout->longitude = "lon";
    const Positions p(layout, t);
    ASSERT_TRUE(p.ok);
    // Latitude pi/2 lies on the y axis at height r, whatever the longitude;
    // a null radius or latitude nulls the row; a null longitude x and z.
    const double n = kDgNullNumber;
    expectNear(p[0], {0, n, n, n}, "x");
    // Row 2 keeps its y despite the null longitude, as height depends only on radius and latitude:
    // 3 times sine of 0 is 0.
    expectNear(p[1], {2, n, 0, n}, "y");
    expectNear(p[2], {0, n, n, n}, "z");
    layout->unref();
    t->unref();
}

TEST_F(DgLayoutTest, ABadColumnAnswersNoColumnsWithOneWarning)
{
    DgWarningCatcher catcher;
    DvTable* t = dgNumberTable({{"a", {1, 2}}});
    t->ref();
    // The column exists but holds integers, which a layout refuses as positions, so it fails for
    // another reason than an unknown name.
    t->addColumn(dgTestIntColumn("i", {1, 2}));
    DgRectangularLayout* layout = new DgRectangularLayout;
    layout->ref();
    struct Case {
        const char* name;
        const char* cause;
    };
    for (const Case& c : {Case{"nothing", "not a column"}, Case{"i", "numbers"}}) {
        layout->z = c.name;
        // The same failure is asked for twice, to show that the second one adds no further
        // warning.
        for (int twice = 0; twice < 2; twice++) {
            const Positions p(layout, t);
            EXPECT_FALSE(p.ok) << c.name;
            // A bad z column must also withhold x, so a caller never gets a partial set.
            EXPECT_EQ(p.c[0], nullptr) << c.name;
        }
        // Warnings are selected by cause, so those of the earlier case do not count here.
        const std::vector<std::string> warnings = catcher.warnings(c.cause);
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_NE(warnings[0].find("DgRectangularLayout"), std::string::npos);
        EXPECT_NE(warnings[0].find("field z"), std::string::npos);
    }
    // No table, or one without rows: nothing to place.
    layout->z = "";
    // The field is valid again, so only the missing table can cause this failure.
    EXPECT_FALSE(Positions(layout, nullptr).ok);
    DvTable* empty = dgNumberTable({{"a", {}}});
    empty->ref();
    EXPECT_FALSE(Positions(layout, empty).ok);
    empty->unref();
    layout->unref();
    t->unref();
}

// Records the layout current where it stands.
void readLayout(void* data, SoAction* action)
{
    // A null is recorded too, so the vector shows where no layout was current.
    static_cast<std::vector<DgLayout*>*>(data)->push_back(DgLayoutElement::get(action->getState()));
}

TEST_F(DgLayoutTest, ALayoutIsCurrentForItsChildrenOnly)
{
    std::vector<DgLayout*> seen;
    SoSeparator* root = new SoSeparator;
    root->ref();
    DgSphericalLayout* layout = new DgSphericalLayout;
    SoCallback* inside = new SoCallback;
    inside->setCallback(readLayout, &seen);
    // One probe stands under the layout and the other after it as a sibling, so traversal records
    // them in that order.
    layout->addChild(inside);
    root->addChild(layout);
    SoCallback* after = new SoCallback;
    after->setCallback(readLayout, &seen);
    root->addChild(after);
    SoCallbackAction action;
    action.apply(root);
    // The sibling sees null because the layout restores the state when its children are done.
    EXPECT_EQ(seen, (std::vector<DgLayout*>{layout, nullptr}));
    root->unref();
}

}  // namespace
