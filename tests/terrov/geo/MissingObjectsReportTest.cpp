// The missing-objects report is written through a private temporary file
// renamed over the report's name: a planted link is replaced, never
// followed, and a report that cannot be written leaves nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "terrov/geo/MissingObjectsReport.h"
#include "tests/terrov/geo/GeoTestSupport.h"

namespace {

class MissingObjectsReportTest : public GeoTest {
protected:
    // Names of the folder's entries other than except.
    std::vector<std::string> others(const std::string& except = "")
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename() != except) names.push_back(entry.path().filename());
        return names;
    }
};

TEST_F(MissingObjectsReportTest, PlantedLinkIsReplacedNotFollowed)
{
    const std::string victim = write("victim", "precious\n");
    ASSERT_EQ(symlink(victim.c_str(), reportPath.c_str()), 0);
    mode_t previous = umask(027);
    bool written = MissingObjectsReport::write({"a", "b"});
    umask(previous);
    ASSERT_TRUE(written);

    EXPECT_EQ(geoReadFile(victim), "precious\n");
    struct stat st;
    ASSERT_EQ(lstat(reportPath.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mode a plain open of the report would have given.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(missingReport(), "a\nb\n");
    EXPECT_EQ(others(",terrov.missing.gfx"), std::vector<std::string>{"victim"});
}

TEST_F(MissingObjectsReportTest, ReportThatCannotReplaceTheFileIsSkippedAndSaidSo)
{
    // A name the rename cannot take over (as another user's file in a
    // sticky folder would be).
    write(",terrov.missing.gfx/kept", "x");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(MissingObjectsReport::write({"a"}));
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("Missing objects not reported: cannot replace '" + reportPath + "' (", 0), 0u) << said;
    EXPECT_EQ(others(), std::vector<std::string>{",terrov.missing.gfx"});
}

TEST_F(MissingObjectsReportTest, ReportThatCannotBeWrittenIsSkippedSilently)
{
    const std::string elsewhere = dir + "/no/such/folder/report";
    MissingObjectsReport::setPath(elsewhere.c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(MissingObjectsReport::write({"a"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(geoReadFile(elsewhere), "(absent)");
}

}  // namespace
