// The converter engines the toolkit inserts between fields of different
// types: float lists and vectors both ways, one table and table lists both
// ways through one engine.
#include <gtest/gtest.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include <vector>

#include "lib/dv/misc/DvName.h"
#include "tests/lib/dg/misc/DgMiscTestInit.h"

// Coin's node macros define a field-data accessor that test-local node
// classes never call.
#pragma GCC diagnostic ignored "-Wunused-function"

namespace {

// A node with one field of each converted type.
class DgConvertProbe : public SoNode {
    SO_NODE_HEADER(DgConvertProbe);

public:
    static void initClass() { SO_NODE_INIT_CLASS(DgConvertProbe, SoNode, "Node"); }
    DgConvertProbe()
    {
        SO_NODE_CONSTRUCTOR(DgConvertProbe);
        SO_NODE_ADD_FIELD(floats, (0.0f));
        SO_NODE_ADD_FIELD(vec, (0.0f, 0.0f, 0.0f));
        SO_NODE_ADD_FIELD(vecs, (SbVec3f(0.0f, 0.0f, 0.0f)));
        SO_NODE_ADD_FIELD(table, (nullptr));
        SO_NODE_ADD_FIELD(tables, ());
    }
    SoMFFloat floats;
    SoSFVec3f vec;
    SoMFVec3f vecs;
    DgSFTable table;
    DgMFTable tables;
};
SO_NODE_SOURCE(DgConvertProbe);

class DgConvertersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dgMiscTestInit();
        if (DgConvertProbe::getClassTypeId() == SoType::badType()) DgConvertProbe::initClass();
    }
    void SetUp() override
    {
        _from = new DgConvertProbe;
        _to = new DgConvertProbe;
        _from->ref();
        _to->ref();
    }
    void TearDown() override
    {
        _to->unref();
        _from->unref();
    }
    DgConvertProbe* _from = nullptr;
    DgConvertProbe* _to = nullptr;
};

TEST_F(DgConvertersTest, FloatListsAndVectors)
{
    const float six[] = {1, 2, 3, 4, 5, 6};
    _from->floats.setValues(0, 6, six);
    ASSERT_TRUE(_to->vecs.connectFrom(&_from->floats));
    ASSERT_EQ(_to->vecs.getNum(), 2);
    EXPECT_EQ(_to->vecs[0], SbVec3f(1, 2, 3));
    EXPECT_EQ(_to->vecs[1], SbVec3f(4, 5, 6));

    // And back: the six floats in order.
    DgConvertProbe* back = new DgConvertProbe;
    back->ref();
    ASSERT_TRUE(back->floats.connectFrom(&_to->vecs));
    ASSERT_EQ(back->floats.getNum(), 6);
    for (int i = 0; i < 6; i++) EXPECT_EQ(back->floats[i], six[i]);

    // Three floats to one vector and back to positions 0..2 of a longer list.
    const float three[] = {7, 8, 9};
    _from->floats.setValues(0, 3, three);
    _from->floats.setNum(3);
    ASSERT_TRUE(_to->vec.connectFrom(&_from->floats));
    EXPECT_EQ(_to->vec.getValue(), SbVec3f(7, 8, 9));
    back->floats.disconnect();
    const float four[] = {0, 0, 0, 42};
    back->floats.setValues(0, 4, four);
    back->floats.setNum(4);
    ASSERT_TRUE(back->floats.connectFrom(&_to->vec));
    ASSERT_EQ(back->floats.getNum(), 4);
    EXPECT_EQ(back->floats[0], 7);
    EXPECT_EQ(back->floats[2], 9);
    EXPECT_EQ(back->floats[3], 42);
    back->unref();
}

TEST_F(DgConvertersTest, VectorFromWrongCountStops)
{
    const float two[] = {1, 2};
    _from->floats.setValues(0, 2, two);
    EXPECT_DEATH(
        {
            _to->vec.connectFrom(&_from->floats);
            _to->vec.getValue();
        },
        "input.getNum\\(\\) == 3");
    EXPECT_DEATH(
        {
            _to->vecs.connectFrom(&_from->floats);
            _to->vecs.getNum();
        },
        "n\\*3 == input.getNum\\(\\)");
}

TEST_F(DgConvertersTest, TablesBothWays)
{
    DvTable* a = new DvTable(DvName("A"), 0);
    DvTable* b = new DvTable(DvName("B"), 0);
    a->ref();
    b->ref();
    DvTable* ab[] = {a, b};

    // A list converts to its first table, an empty list to null.
    _from->tables.setValues(0, 2, ab);
    ASSERT_TRUE(_to->table.connectFrom(&_from->tables));
    EXPECT_EQ(_to->table.getValue(), a);
    _from->tables.setValue();
    EXPECT_EQ(_to->table.getValue(), nullptr);

    // A single table converts to the list of it, null to an empty list.
    DgConvertProbe* other = new DgConvertProbe;
    other->ref();
    other->table.setValue(a);
    _from->tables.disconnect();
    ASSERT_TRUE(_from->tables.connectFrom(&other->table));
    ASSERT_EQ(_from->tables.getNum(), 1);
    EXPECT_EQ(_from->tables[0], a);
    other->table.setValue(b);
    ASSERT_EQ(_from->tables.getNum(), 1);
    EXPECT_EQ(_from->tables[0], b);
    other->table.setValue(nullptr);
    EXPECT_EQ(_from->tables.getNum(), 0);

    _from->tables.disconnect();
    _to->table.disconnect();
    other->unref();
    _from->tables.setValue();
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(b->getRefCount(), 1);
    a->unref();
    b->unref();
}

}  // namespace
