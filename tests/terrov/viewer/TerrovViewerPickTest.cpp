// Pointing at the map and clicking it as a person does, in pick mode: the
// highlight text, the selection, the command of a double click and the
// moves up and down the hierarchy.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include <Vk/VkQuestionDialog.h>

#include "lib/dg/nodes/DgGeography.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/terrov/viewer/MapUser.h"
#include "tests/terrov/viewer/ViewerTestFixture.h"

using namespace terrovtest;

namespace {

const char* kMessage = "message \"name %s\\nheight %g\", name, h;\n";

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

class PickTest : public ViewerTest {
protected:
    bool openInPickMode(const GridMap& map, const std::string& viewMap)
    {
        if (!open(map, viewMap)) return false;
        _user.reset(new MapUser(_viewer));
        return _user->pickMode();
    }

    std::unique_ptr<MapUser> _user;
};

TEST_F(PickTest, HighlightShowsTheNameAndTheMessageLines)
{
    ASSERT_TRUE(openInPickMode(GridMap(), kMessage));
    ASSERT_TRUE(_user->pointAt(1, "Pointer is over:  Region 1"));
    EXPECT_EQ(_user->overlay(),
              (std::vector<std::string>{"Pointer is over:  Region 1", "name r1", "height 2"}));
    ASSERT_TRUE(_user->pointAt(0, "Pointer is over:  Region 0"));
    EXPECT_EQ(_user->overlay().size(), 3u);

    // Off every region: the overlay is empty.
    _user->pointTo(2, 2);
    EXPECT_TRUE(ovktest::runUntil([&] {
        auto lines = _user->overlay();
        return lines.empty() || (lines.size() == 1 && lines[0].empty());
    }));

    // Button 1 selects: the message's lines joined by a blank.
    ASSERT_TRUE(_user->pointAt(1));
    _user->click(1);
    EXPECT_TRUE(ovktest::runUntil([&] { return _user->selectedName() == "Region 1"; }));
    EXPECT_EQ(_user->selectedMessage(), "name r1 height 2");
}
