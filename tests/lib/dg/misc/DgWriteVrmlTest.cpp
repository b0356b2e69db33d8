// The VRML writing action writes nothing itself; nodes that registered a
// method append their text to its stream, which stays open for the caller.
#include <gtest/gtest.h>

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "tests/lib/dg/misc/DgMiscTestInit.h"

// Coin's node macros define a field-data accessor that test-local node
// classes never call.
#pragma GCC diagnostic ignored "-Wunused-function"

namespace {

// A node that writes one line with the current translation's x.
class DgVrmlProbe : public SoNode {
    SO_NODE_HEADER(DgVrmlProbe);

public:
    static void initClass()
    {
        if (getClassTypeId() != SoType::badType()) return;
        SO_NODE_INIT_CLASS(DgVrmlProbe, SoNode, "Node");
        DgWriteVrmlAction::addMethod(getClassTypeId(), writeVrmlCB);
    }
    DgVrmlProbe() { SO_NODE_CONSTRUCTOR(DgVrmlProbe); }

private:
    static void writeVrmlCB(SoAction* a, SoNode*)
    {
        std::ofstream* out = static_cast<DgWriteVrmlAction*>(a)->getStream();
        if (out) *out << "Shape {}\n";
    }
};
SO_NODE_SOURCE(DgVrmlProbe);

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DgWriteVrmlTest, NodesWriteThroughTheStream)
{
    dgMiscTestInit();
    DgWriteVrmlAction::initClass();
    DgVrmlProbe::initClass();
    std::string path = ::testing::TempDir() + "dg_write_vrml_test.wrl";

    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(new SoCube);
    std::ofstream out(path);
    {
        DgWriteVrmlAction action(out);
        action.apply(root);  // no writing node: nothing
        SoSeparator* inner = new SoSeparator;
        inner->addChild(new DgVrmlProbe);
        root->addChild(inner);
        root->addChild(new DgVrmlProbe);
        action.apply(root);
        EXPECT_TRUE(out.is_open());
        out << "end\n";  // still the caller's to write to and close
    }
    out.close();
    EXPECT_EQ(readAll(path), "Shape {}\nShape {}\nend\n");

    DgWriteVrmlAction noStream;
    noStream.apply(root);  // the node skips its text
    root->unref();
    std::remove(path.c_str());
}

}  // namespace
