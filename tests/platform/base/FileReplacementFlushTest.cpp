// A replacement flushes the folder once the new name is in it, so a crash
// right after a save cannot lose the name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/FileReplacement.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/FlushRecorder.h"
#include "tests/support/FolderContents.h"

namespace {

TEST(FileReplacementFlushTest, TheFolderIsFlushedWithTheNewNameInIt)
{
    TempDir temp;
    std::string name = temp.file("saved");
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing" : "new");
        if (existed) put(name, "old");
        watchFlushes([&] { return contents(name) == "new"; });
        FileReplacement file(name);
        ASSERT_GE(file.fd(), 0);
        ASSERT_TRUE(file.write("new", 3));
        ASSERT_EQ(file.commit(), 0);
        EXPECT_TRUE(folderFlushedWhenTrue(temp.path()));
    }
    watchFlushes(nullptr);
}

TEST(FileReplacementFlushTest, TheFolderIsFlushedWithAStaleFileGone)
{
    TempDir temp;
    std::string name = temp.file("stale");
    put(name, "s");
    watchFlushes([&] { return !std::filesystem::exists(name); });
    EXPECT_EQ(FileReplacement::remove(name), 0);
    EXPECT_TRUE(folderFlushedWhenTrue(temp.path()));
    watchFlushes(nullptr);
    EXPECT_EQ(FileReplacement::remove(name), 0);  // gone already: no error
}

}  // namespace
