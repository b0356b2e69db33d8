// The image settings a QuickTime movie holds: completed by codec, refused
// with their details, and settings updates that carry no size.
#include <gtest/gtest.h>

#include <string>

#include "movie/api/MVerrors.h"
#include "movie/api/MVtypes.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVquickTime.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

// Runs __mvCheckImageParamsQT on parameter sets built by hand, with no movie behind them. The
// first test sends a table of settings through one loop, where each row either comes back with
// packing, orientation and interlacing filled in or fails with an error code. The second looks at
// the colour size and the compression name that the same check adds. The error number outlives a
// call, so the loop clears it before each check.
TEST(QtImageCheck, CompletesOrRefusesByCompression)
{
    struct Case {
        const char* compression;  //!< null: none given
        int width, height;        //!< 0: not given
        int interlacing;          //!< -1: not given
        int error;
        const char* detail;
        // Expected after a successful check. Refused rows never reach these comparisons, and an
        // interlacingAfter of -1 skips the interlacing one.
        int packing, orientation, interlacingAfter;
    } cases[] = {
        {nullptr, 8, 8, -1, 0, "", DM_PACKING_XRGB, DM_TOP_TO_BOTTOM, -1},
        {"Apple Animation", 8, 8, 1, 0, "", DM_PACKING_XRGB, DM_TOP_TO_BOTTOM, 0},
        {"JPEG", 8, 8, 1, 0, "", DM_PACKING_CbYCrY, DM_TOP_TO_BOTTOM, 1},
        {"MVC1", 8, 8, -1, 0, "", DM_PACKING_RGBX, DM_BOTTOM_TO_TOP, -1},
        {"Apple Video", 322, 240, -1, MV_BAD_IMAGE_SETTINGS,
         "QT_VIDEO requires that image size be a multiple of 4", 0, 0, -1},
        {"Apple Compact Video", 320, 242, -1, MV_BAD_IMAGE_SETTINGS,
         "Compact Video requires that image size be a multiple of 4", 0, 0, -1},
        {"Bogus", 8, 8, -1, MV_BAD_IMAGE_SETTINGS,
         "Unsupported compression format for Quicktime file format\n", 0, 0, -1},
        {"JPEG", 8, 0, -1, MV_BAD_PARAM, nullptr, 0, 0, -1},
        // A settings update without a size passes.
        {"Apple Video", 0, 0, -1, 0, "", DM_PACKING_XRGB, DM_TOP_TO_BOTTOM, -1},
    };
    for (const Case& c : cases) {
        Params p;
        std::string what = c.compression ? c.compression : "(none)";
        if (c.compression) dmParamsSetString(p, DM_IMAGE_COMPRESSION, c.compression);
        // A zero leaves the setting out instead of storing 0. The JPEG row of width 8 and height 0
        // therefore carries a width alone, which is refused, while the last row with neither
        // passes.
        if (c.width) dmParamsSetInt(p, DM_IMAGE_WIDTH, c.width);
        if (c.height) dmParamsSetInt(p, DM_IMAGE_HEIGHT, c.height);
        if (c.interlacing >= 0) dmParamsSetEnum(p, DM_IMAGE_INTERLACING, c.interlacing);
        mvClearErrno();
        // A refusal prints its detail on stdout, so the capture has to start before the call.
        testing::internal::CaptureStdout();
        int answer = __mvCheckImageParamsQT(p);
        std::string printed = testing::internal::GetCapturedStdout();
        if (c.error) {
            EXPECT_EQ(answer, -1) << what;
            EXPECT_EQ(mvGetErrno(), c.error) << what;
            if (c.detail) {
                EXPECT_STREQ(__mvErrorDetail(), c.detail) << what;
                // The printed line adds its own newline. The detail of "Bogus" already ends in
                // one, so two are expected there.
                EXPECT_EQ(printed, std::string("error detail: ") + c.detail + "\n") << what;
            }
            continue;
        }
        ASSERT_EQ(answer, 0) << what << " " << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_PACKING), c.packing) << what;
        EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_ORIENTATION), c.orientation) << what;
        if (c.interlacingAfter >= 0) {
            EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_INTERLACING), c.interlacingAfter) << what;
        }
    }
}

TEST(QtImageCheck, AnimationGetsItsColourSize)
{
    Params p;
    dmParamsSetString(p, DM_IMAGE_COMPRESSION, "Apple Animation");
    dmParamsSetInt(p, DM_IMAGE_WIDTH, 8);
    dmParamsSetInt(p, DM_IMAGE_HEIGHT, 8);
    ASSERT_EQ(__mvCheckImageParamsQT(p), 0);
    EXPECT_EQ(dmParamsGetInt(p, MV_IMAGE_CSIZE), 24);
    // Empty settings pass too, and the check names a compression itself.
    Params none;
    ASSERT_EQ(__mvCheckImageParamsQT(none), 0);
    EXPECT_STREQ(dmParamsGetString(none, DM_IMAGE_COMPRESSION), "Uncompressed Video");
}

}  // namespace
