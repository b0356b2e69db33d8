// The pointer-holding fields: each position holds one reference on its
// value, new values are referenced before old ones are released, equality
// compares pointers, and nothing is read from or written to scene text.
#include <gtest/gtest.h>

#include <Inventor/SbString.h>

#include "lib/dv/misc/DvName.h"
#include "tests/lib/dg/misc/DgMiscTestInit.h"

// Coin's node macros define a field-data accessor that test-local node
// classes never call.
#pragma GCC diagnostic ignored "-Wunused-function"

namespace {

// A glyph for the list field; the real ones come with their subsystem.
class DgFieldsTestBar : public DgBar {
    SO_NODE_HEADER(DgFieldsTestBar);

public:
    static void initClass() { SO_NODE_INIT_CLASS(DgFieldsTestBar, DgBar, "DgBar"); }
    DgFieldsTestBar() { SO_NODE_CONSTRUCTOR(DgFieldsTestBar); }
    SbBox3f maxBox(DvTable*) override { return SbBox3f(); }
};
SO_NODE_SOURCE(DgFieldsTestBar);

class DgFieldsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dgMiscTestInit();
        if (DgFieldsTestBar::getClassTypeId() == SoType::badType()) DgFieldsTestBar::initClass();
    }
    void SetUp() override
    {
        for (const char* name : {"x", "y", "z", "a", "b", "p", "q"}) {
            DvTable* t = new DvTable(DvName(name), 0);
            t->ref();
            _tables[name[0]] = t;
        }
    }
    void TearDown() override
    {
        for (auto& entry : _tables) {
            EXPECT_EQ(entry.second->getRefCount(), 1) << "table " << entry.first;
            entry.second->unref();
        }
    }
    DvTable* t(char name) { return _tables[name]; }
    // Reference count beyond the test's own.
    int held(char name) { return t(name)->getRefCount() - 1; }

    std::map<char, DvTable*> _tables;
};

TEST_F(DgFieldsTest, SetValuesOverOldOnesReleasesOnlyTheReplaced)
{
    DgMFTable field;
    DvTable* xyz[] = {t('x'), t('y'), t('z')};
    field.setValues(0, 3, xyz);
    DvTable* ab[] = {t('a'), t('b')};
    field.setValues(0, 2, ab);
    ASSERT_EQ(field.getNum(), 3);
    EXPECT_EQ(field[0], t('a'));
    EXPECT_EQ(field[1], t('b'));
    EXPECT_EQ(field[2], t('z'));
    EXPECT_EQ(held('x'), 0);
    EXPECT_EQ(held('y'), 0);
    EXPECT_EQ(held('z'), 1);
    EXPECT_EQ(held('a'), 1);

    // Past the end: grows, the gap is null.
    field.setValues(4, 1, ab);
    ASSERT_EQ(field.getNum(), 5);
    EXPECT_EQ(field[3], nullptr);
    EXPECT_EQ(held('a'), 2);
}

TEST_F(DgFieldsTest, Set1ValueGrowsWithNulls)
{
    DgMFTable field;
    field.set1Value(5, t('p'));
    ASSERT_EQ(field.getNum(), 6);
    for (int i = 0; i < 5; i++) EXPECT_EQ(field[i], nullptr);
    EXPECT_EQ(field[5], t('p'));
    field.set1Value(5, t('p'));  // the value it already holds
    EXPECT_EQ(held('p'), 1);
    field.set1Value(5, t('q'));
    EXPECT_EQ(held('p'), 0);
    EXPECT_EQ(held('q'), 1);
}

TEST_F(DgFieldsTest, SetValueLeavesOneAndEmptySetClears)
{
    DgMFTable field;
    DvTable* pq[] = {t('p'), t('q')};
    field.setValues(0, 2, pq);
    field.setValue(t('p'));
    ASSERT_EQ(field.getNum(), 1);
    EXPECT_EQ(field[0], t('p'));
    EXPECT_EQ(held('p'), 1);
    EXPECT_EQ(held('q'), 0);
    field.setValue();
    EXPECT_EQ(field.getNum(), 0);
    EXPECT_EQ(held('p'), 0);
}

TEST_F(DgFieldsTest, FindAddsOnlyWhenAsked)
{
    DgMFTable field;
    field.setValue(t('a'));
    EXPECT_EQ(field.find(t('p')), -1);
    EXPECT_EQ(field.getNum(), 1);
    EXPECT_EQ(field.find(t('p'), TRUE), -1);
    EXPECT_EQ(field.getNum(), 2);
    EXPECT_EQ(field.find(t('p')), 1);
    EXPECT_EQ(held('p'), 1);
}

TEST_F(DgFieldsTest, AssignmentSelfAssignmentAndToolkitEdits)
{
    DgMFTable a, b;
    DvTable* xyz[] = {t('x'), t('y'), t('z')};
    a.setValues(0, 3, xyz);
    a = a;
    EXPECT_EQ(held('x'), 1);
    EXPECT_EQ(held('z'), 1);
    b.setValue(t('p'));
    b.set1Value(3, t('q'));
    b = a;  // fewer values on the right would clear first; here more
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.isSame(b));
    EXPECT_EQ(held('x'), 2);
    EXPECT_EQ(held('p'), 0);
    EXPECT_EQ(held('q'), 0);

    DgMFTable shorter;
    shorter.setValue(t('a'));
    b = shorter;
    EXPECT_EQ(b.getNum(), 1);
    EXPECT_EQ(held('y'), 1);

    // The toolkit's own editing moves values with copyValue and allocValues.
    a.deleteValues(0, 1);
    ASSERT_EQ(a.getNum(), 2);
    EXPECT_EQ(a[0], t('y'));
    EXPECT_EQ(a[1], t('z'));
    EXPECT_EQ(held('x'), 0);
    EXPECT_EQ(held('y'), 1);
    EXPECT_EQ(held('z'), 1);
}

TEST_F(DgFieldsTest, SingleTableFieldsComparePointers)
{
    DgSFTable one, two;
    EXPECT_EQ(one.getValue(), nullptr);
    one.setValue(t('a'));
    two.setValue(t('b'));  // equal contents (both empty), other object
    EXPECT_FALSE(one == two);
    EXPECT_FALSE(one.isSame(two));
    one.setValue(one.getValue());
    EXPECT_EQ(held('a'), 1);
    one = one;
    EXPECT_EQ(held('a'), 1);
    two = one;
    EXPECT_TRUE(one == two);
    EXPECT_EQ(held('a'), 2);
    EXPECT_EQ(held('b'), 0);
    one.setValue(nullptr);
    EXPECT_EQ(held('a'), 1);

    // A table row is only pointed to.
    DvTableRow row(t('p'), 0);
    DgSFTableRow rowField;
    rowField.setValue(&row);
    EXPECT_EQ(rowField.getValue(), &row);
    EXPECT_EQ(held('p'), 1);  // the row's own reference only
}

TEST_F(DgFieldsTest, GlyphListHoldsNodes)
{
    DgFieldsTestBar* bar = new DgFieldsTestBar;
    bar->ref();
    {
        DgMFBar bars;
        bars.set1Value(1, bar);
        EXPECT_EQ(bars.find(bar, TRUE), 1);
        bars.set1Value(2, bar);
        EXPECT_EQ(bars.getNum(), 3);
        EXPECT_EQ(bar->getRefCount(), 3);
    }
    EXPECT_EQ(bar->getRefCount(), 1);
    bar->unref();
}

TEST_F(DgFieldsTest, SceneTextNeitherReadNorWritten)
{
    DgSFTable single;
    single.setValue(t('a'));
    DgMFTable list;
    list.setValue(t('b'));
    EXPECT_TRUE(single.set("whatever 1 2 3"));
    EXPECT_TRUE(list.set("[ 1, 2 ]"));
    EXPECT_EQ(single.getValue(), t('a'));
    EXPECT_EQ(list.getNum(), 1);
    SbString text;
    single.get(text);
    EXPECT_STREQ(text.getString(), "");
    list.get(text);
    EXPECT_STREQ(text.getString(), "");
    single.setValue(nullptr);
    list.setValue();
}

}  // namespace
