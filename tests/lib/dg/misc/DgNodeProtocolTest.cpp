// The registration protocol the library's node classes share: a class is
// registered once under its parent's type name, takes the next action
// method index, builds its field data with the first instance, and can be
// created by name (also from scene text).
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/nodes/DgGeography.h"

// A node class with fields, registered under a toolkit group.
class DgProtocolProbe : public SoGroup {
    SO_NODE_HEADER(DgProtocolProbe);

public:
    static void initClass() { DG_NODE_INIT_CLASS(DgProtocolProbe, SoGroup, "Group"); }
    DgProtocolProbe()
    {
        SO_NODE_CONSTRUCTOR(DgProtocolProbe);
        SO_NODE_ADD_FIELD(size, (2.5f));
        SO_NODE_ADD_FIELD(count, (7));
    }
    SoSFFloat size;
    SoSFInt32 count;

protected:
    ~DgProtocolProbe() override {}
};

SO_NODE_SOURCE(DgProtocolProbe);

// A library class registered under another library class by name.
class DgProtocolChild : public DgProtocolProbe {
    SO_NODE_HEADER(DgProtocolChild);

public:
    static void initClass() { DG_NODE_INIT_CLASS(DgProtocolChild, DgProtocolProbe, "DgProtocolProbe"); }
    DgProtocolChild() { SO_NODE_CONSTRUCTOR(DgProtocolChild); }

private:
    ~DgProtocolChild() override {}
};

SO_NODE_SOURCE(DgProtocolChild);

namespace {

const SoFieldData* fieldData(const SoFieldContainer* node) { return node->getFieldData(); }

}  // namespace

TEST(DgNodeProtocol, RegistersOnceUnderTheParentAndTakesOneMethodIndex)
{
    SoDB::init();
    const int types = SoType::getNumTypes();
    DgProtocolProbe::initClass();
    EXPECT_EQ(SoType::getNumTypes(), types + 1);
    // A second registration (a repeated test set-up) changes nothing.
    DgProtocolProbe::initClass();
    EXPECT_EQ(SoType::getNumTypes(), types + 1);
    DgProtocolChild::initClass();
    // Each class took the next action method index (the type's data).
    EXPECT_EQ(DgProtocolChild::getClassTypeId().getData(), DgProtocolProbe::getClassTypeId().getData() + 1);

    SoType probe = SoType::fromName("DgProtocolProbe");
    ASSERT_NE(probe, SoType::badType());
    EXPECT_EQ(probe, DgProtocolProbe::getClassTypeId());
    EXPECT_EQ(probe.getParent(), SoGroup::getClassTypeId());
    EXPECT_EQ(SoType::fromName("DgProtocolChild").getParent(), probe);
    EXPECT_TRUE(SoType::fromName("DgProtocolChild").isDerivedFrom(SoGroup::getClassTypeId()));
}

TEST(DgNodeProtocol, FirstInstanceBuildsTheFieldDataForAll)
{
    SoDB::init();
    DgProtocolProbe::initClass();
    DgProtocolChild::initClass();
    SoNode* a = static_cast<SoNode*>(SoType::fromName("DgProtocolProbe").createInstance());
    a->ref();
    ASSERT_TRUE(a->isOfType(DgProtocolProbe::getClassTypeId()));
    const SoFieldData* data = fieldData(a);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getNumFields(), 2);
    EXPECT_EQ(data->getFieldName(0), SbName("size"));
    EXPECT_EQ(data->getFieldName(1), SbName("count"));

    DgProtocolProbe* b = new DgProtocolProbe;
    b->ref();
    EXPECT_EQ(fieldData(b), data);
    EXPECT_EQ(data->getNumFields(), 2);
    EXPECT_FLOAT_EQ(b->size.getValue(), 2.5f);
    EXPECT_EQ(b->count.getValue(), 7);
    EXPECT_EQ(b->size.getContainer(), b);

    // The subclass starts from its parent's descriptions.
    DgProtocolChild* c = new DgProtocolChild;
    c->ref();
    EXPECT_EQ(fieldData(c)->getNumFields(), 2);
    EXPECT_NE(fieldData(c), data);
    c->unref();
    b->unref();
    a->unref();
}

TEST(DgNodeProtocol, GeographyIsCreatedByNameAndFromSceneText)
{
    SoDB::init();
    DgGeography::initClass();
    SoType type = SoType::fromName("DgGeography");
    ASSERT_NE(type, SoType::badType());
    EXPECT_EQ(type.getParent(), SoNode::getClassTypeId());
    EXPECT_TRUE(type.canCreateInstance());
    SoNode* node = static_cast<SoNode*>(type.createInstance());
    node->ref();
    EXPECT_EQ(node->getTypeId(), DgGeography::getClassTypeId());
    EXPECT_NE(fieldData(node), nullptr);
    EXPECT_EQ(fieldData(node)->getNumFields(), 0);
    node->unref();

    static const char scene[] = "#Inventor V2.1 ascii\n Separator { DgGeography { } }\n";
    SoInput in;
    in.setBuffer(scene, sizeof scene - 1);
    SoSeparator* root = SoDB::readAll(&in);
    ASSERT_NE(root, nullptr);
    root->ref();
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_TRUE(root->getChild(0)->isOfType(DgGeography::getClassTypeId()));
    root->unref();
}
