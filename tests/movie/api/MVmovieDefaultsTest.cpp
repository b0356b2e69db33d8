/*
 * Checks the defaults for a new movie's parameter list and the registering of user parameter
 * names.
 */
#include <gtest/gtest.h>

#include "movie/api/MVerrors.h"
#include "movie/api/MVparams.h"
#include "movie/internal/MVuserParams.h"

namespace {

TEST(MVmovieDefaults, FillsTheFourKeysReplacingEarlierValues)
{
    DMparams* list = nullptr;
    ASSERT_EQ(dmParamsCreate(&list), DM_SUCCESS);
    dmParamsSetInt(list, MV_LOOP_LIMIT, 9);
    dmParamsSetEnum(list, MV_LOOP_MODE, MV_LOOP_SWINGING);
    // A key outside the four defaults must survive; it makes the count below 4 + 1 = 5.
    dmParamsSetString(list, MV_TITLE, "kept");
    ASSERT_EQ(mvSetMovieDefaults(list, MV_FORMAT_AVI), DM_SUCCESS);
    EXPECT_EQ(dmParamsGetEnum(list, MV_FILE_FORMAT), 5);
    EXPECT_EQ(dmParamsGetInt(list, MV_LOOP_LIMIT), 0);
    EXPECT_EQ(dmParamsGetEnum(list, MV_LOOP_MODE), 0);
    EXPECT_EQ(dmParamsGetInt(list, MV_OPTIMIZED), 0);
    EXPECT_STREQ(dmParamsGetString(list, MV_TITLE), "kept");
    EXPECT_EQ(dmParamsGetNumElems(list), 5);
    dmParamsDestroy(list);
}

TEST(MVmovieDefaults, NoListIsOutOfMemoryError)
{
    // Cleared first, so that the number read below can only come from the failing call.
    mvClearErrno();
    EXPECT_EQ(mvSetMovieDefaults(nullptr, 2), DM_FAILURE);
    EXPECT_EQ(mvGetErrno(), MV_NOMEM);
}

TEST(MVmovieDefaults, AddUserParamRegistersOnce)
{
    EXPECT_EQ(mvAddUserParam("director"), DM_SUCCESS);
    // A second registration of the same name is no error.
    EXPECT_EQ(mvAddUserParam("director"), DM_SUCCESS);
    EXPECT_EQ(__mvUP_Present("director"), 1);
}

}  // namespace
