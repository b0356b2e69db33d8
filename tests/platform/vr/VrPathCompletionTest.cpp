// File-name completion of the enhanced file-selection box.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "Vr/VrPathCompletion.h"

// The candidates stand in for a directory listing, "." and ".." included. "cl" fits two names that
// part after "clip" ('.' against '2'), so the loose mode stops there and the exact mode leaves the
// text as typed.
TEST(VrPathCompletion, CompletesUniqueNamesAndCommonPrefixes)
{
    std::vector<std::string> names = {".", "..", "clip.mov", "clip2.mov", "credits.mov", ".hidden", "movies"};
    struct Case {
        const char* typed;
        bool exact;
        const char* expected;
    } cases[] = {
        {"cr", false, "credits.mov"},
        {"cl", false, "clip"},        // shared by clip.mov and clip2.mov
        {"cl", true, "cl"},           // exact completes only to one name
        {"clip.mov", true, "clip.mov"},
        {"m", true, "movies"},
        {"x", false, "x"},
        {".h", false, ".hidden"},
        {"", false, ""},              // hidden names do not join "everything"
    };
    for (const Case& c : cases) EXPECT_EQ(VrCompleteName(names, c.typed, c.exact), c.expected) << c.typed;
}

TEST(VrPathCompletion, CompletesAgainstTheDirectoryOnDisk)
{
    // mkdtemp writes the final name over the six X's, so this must be a writable array and not a
    // literal.
    char dir[] = "/tmp/vrcompleteXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string d = dir;
    std::ofstream(d + "/clip.mov") << "x";
    ASSERT_EQ(mkdir((d + "/movies").c_str(), 0700), 0);
    EXPECT_EQ(VrCompletePath(d + "/cl", "", true), d + "/clip.mov");
    // A completed directory gets a trailing slash; a file does not.
    EXPECT_EQ(VrCompletePath(d + "/mo", "", true), d + "/movies/");
    EXPECT_EQ(VrCompletePath("cl", d, true), "clip.mov");  // relative to the box's directory
    // With no match, or a directory that does not exist, the typed text comes back unchanged.
    EXPECT_EQ(VrCompletePath(d + "/zz", "", false), d + "/zz");
    EXPECT_EQ(VrCompletePath("/no/such/dir/a", "", false), "/no/such/dir/a");
    // rmdir removes only empty directories, so what is inside goes first.
    unlink((d + "/clip.mov").c_str());
    rmdir((d + "/movies").c_str());
    rmdir(dir);
}
