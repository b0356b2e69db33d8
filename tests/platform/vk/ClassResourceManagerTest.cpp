// Writing resource values back into the user's defaults file of a class.
#include <gtest/gtest.h>

#include <X11/Xresource.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Vk/ClassResourceManager.h"
#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test an empty folder of its own as the user's resource folder and puts XAPPLRESDIR
// back afterwards, so the defaults files of whoever runs the tests are neither read nor changed.
class ClassResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char dir[] = "/tmp/crm-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
        const char* old = std::getenv("XAPPLRESDIR");
        // Copied before the setenv below, which may invalidate the pointer from getenv. hadDir
        // tells a variable that was unset from one set to an empty string.
        if (old) savedDir = old;
        hadDir = old != nullptr;
        setenv("XAPPLRESDIR", folder.c_str(), 1);
        // Xt prefers this path to XAPPLRESDIR when it is set, which would lead the manager away
        // from the test folder.
        unsetenv("XUSERFILESEARCHPATH");
    }
    void TearDown() override
    {
        if (hadDir) {
            setenv("XAPPLRESDIR", savedDir.c_str(), 1);
        } else {
            unsetenv("XAPPLRESDIR");
        }
        std::string cmd = "rm -rf '" + folder + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string folder, savedDir;
    bool hadDir = false;
};

TEST(ClassResourceManagerText, ReplacesTheLineOfTheSpecifierAndKeepsTheOthers)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "*autoPlay: True\n"},
        {"*x: 1\n", "*x: 1\n*autoPlay: True\n"},
        {"! note\n*autoPlay: False\n*y: 2\n", "! note\n*autoPlay: True\n*y: 2\n"},
        {"  *autoPlay :False\n", "*autoPlay: True\n"},
        {"*autoPlay: a\\\n  b\n*z: 3", "*autoPlay: True\n*z: 3\n"},
        {"*autoPlay: 1\n*autoPlay: 2\n", "*autoPlay: True\n"},
        {"*autoPlayer: 1\n", "*autoPlayer: 1\n*autoPlay: True\n"},
        // A last line left continuing is ended by an empty line first: the
        // appended value must not become its continuation.
        {"*x: 1\\\n", "*x: 1\\\n\n*autoPlay: True\n"},
        {"*x: 1\\", "*x: 1\\\n\n*autoPlay: True\n"},
    };
    // The table shows what counts as the specifier's line: blanks before it or before the colon do
    // not matter, continuation lines go with it and doubles shrink to one. A longer name such as
    // *autoPlayer is another resource and stays.
    for (const auto& c : cases) {
        EXPECT_EQ(ClassResourceManager::withValue(c.before, "*autoPlay", "True"), c.after)
            << c.before;
    }
}

TEST_F(ClassResourceManagerTest, WritesIntoTheFileTheToolkitReadsAndTheLiveDatabase)
{
    Display* display = testApp()->display();
    const std::string file = folder + "/Kinetrope";
    {
        std::ofstream out(file);
        out << "*title: mine\n*defaultLoopMode: Swing\n";
    }
    // A mode narrower than the usual default, so the check below notices if writing replaces the
    // file with one of ordinary permissions.
    chmod(file.c_str(), 0600);
    ClassResourceManager manager(display, 0, "Kinetrope", true, true);
    EXPECT_EQ(manager.fileName(), file);
    ASSERT_TRUE(manager.setValue("*defaultLoopMode", "Loop")) << manager.errorText();
    ASSERT_TRUE(manager.setValue("*autoPlay", "False")) << manager.errorText();
    EXPECT_EQ(readAll(file), "*title: mine\n*defaultLoopMode: Loop\n*autoPlay: False\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The value is asked of the display's live database, without loading the file again. The full
    // name and class match the loose binding *defaultLoopMode.
    XrmDatabase db = XrmGetDatabase(display);
    char* type = nullptr;
    XrmValue value{};
    ASSERT_TRUE(XrmGetResource(db, "kinetrope.defaultLoopMode", "Kinetrope.DefaultLoopMode",
                               &type, &value));
    EXPECT_STREQ(static_cast<const char*>(value.addr), "Loop");

    // Nothing but the defaults file is left in the folder.
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    std::string names;
    while (dirent* e = readdir(dir)) {
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names += e->d_name;
    }
    closedir(dir);
    EXPECT_EQ(names, "Kinetrope");
}

TEST_F(ClassResourceManagerTest, NewFileInTheResourceFolderAndAFailedWriteLeavesNoTrace)
{
    Display* display = testApp()->display();
    ClassResourceManager manager(display, 0, "Kinetrope", true, false);
    EXPECT_EQ(manager.fileName(), folder + "/Kinetrope");
    ASSERT_TRUE(manager.setValue("*autoPlay", "True"));
    EXPECT_EQ(readAll(folder + "/Kinetrope"), "*autoPlay: True\n");

    // A folder that cannot take the file: the failure is told, naming it.
    const std::string missing = folder + "/gone";
    // The variable is changed before the second manager is made, and the folder it names is never
    // created, so the write has nowhere to go. The file of the first manager must come through
    // unchanged.
    setenv("XAPPLRESDIR", missing.c_str(), 1);
    ClassResourceManager lost(display, 0, "Kinetrope", true, false);
    EXPECT_FALSE(lost.setValue("*autoPlay", "False"));
    EXPECT_NE(lost.errorText().find(missing), std::string::npos) << lost.errorText();
    EXPECT_EQ(readAll(folder + "/Kinetrope"), "*autoPlay: True\n");
}

}  // namespace
