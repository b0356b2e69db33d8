// With an application object the document's failure texts come from the
// application's resources.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include "VkTestSupport.h"
#include "Vk/VkMsgApp.h"
#include "kinetrope/document/Composition.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// Puts two texts into the display's resource database before the document is made, then opens a
// missing path and a folder and expects exactly those texts as the failure messages.
TEST(CompositionMessagesTest, FailureTextsComeFromResources)
{
    XrmDatabase db = XtDatabase(testApp()->display());
    XrmPutLineResource(&db, "*file_does_not_exist: Nothing by that name");
    XrmPutLineResource(&db, "*file_is_directory: That is a folder");
    TempDir temp;
    // The new document creates a scratch movie; this sends it to the test's own folder.
    setenv("TMPDIR", temp.path().c_str(), 1);
    Composition doc;
    const char* message = nullptr;
    EXPECT_EQ(doc.openFile(temp.file("missing").c_str(), 0, &message), -1);
    EXPECT_STREQ(message, "Nothing by that name");
    EXPECT_EQ(doc.openFile(temp.path().c_str(), 0, &message), -1);
    EXPECT_STREQ(message, "That is a folder");
    unsetenv("TMPDIR");
}

}  // namespace
