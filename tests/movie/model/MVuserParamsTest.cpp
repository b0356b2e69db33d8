/*
 * Checks how user parameter names are registered and how values are copied from one DMparams list
 * into one or two others. The tests share a fixture that builds a source and two targets, so the
 * same copy can be checked in both. Registered names live outside these lists and the fixture does
 * not clear them, so each test uses names of its own.
 */
#include <gtest/gtest.h>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVuserParams.h"

namespace {

struct UserParams : ::testing::Test {
    DMparams* source = nullptr;
    DMparams* first = nullptr;
    DMparams* second = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(dmParamsCreate(&source), DM_SUCCESS);
        ASSERT_EQ(dmParamsCreate(&first), DM_SUCCESS);
        ASSERT_EQ(dmParamsCreate(&second), DM_SUCCESS);
        // A zero from mvGetErrno then speaks for the call under test, not for an earlier failure.
        mvClearErrno();
    }
    void TearDown() override
    {
        dmParamsDestroy(source);
        dmParamsDestroy(first);
        dmParamsDestroy(second);
    }
};

TEST_F(UserParams, NamesAreRegisteredOnceAndCaseSensitive)
{
    EXPECT_EQ(__mvUP_Present("Studio"), 0);
    EXPECT_EQ(__mvUP_Add("Studio"), 0);
    EXPECT_EQ(__mvUP_Add("Studio"), 0);
    EXPECT_EQ(__mvUP_Present("Studio"), 1);
    EXPECT_EQ(__mvUP_Present("studio"), 0);
}

TEST_F(UserParams, TextValuesOfRegisteredKeysAreCopiedInSourceOrder)
{
    __mvUP_Add("reel");
    __mvUP_Add("take");
    // Set in the opposite order to the registration, so take at index 0 shows that the source's
    // order decides.
    dmParamsSetString(source, "take", "3");
    dmParamsSetString(source, "unregistered", "x");
    dmParamsSetString(source, "reel", "A7");
    ASSERT_EQ(__mvUP_SetUserParams(source, first, second), 0);
    EXPECT_EQ(mvGetErrno(), 0);
    for (DMparams* to : {first, second}) {
        ASSERT_EQ(dmParamsGetNumElems(to), 2);
        EXPECT_STREQ(dmParamsGetElem(to, 0), "take");
        EXPECT_STREQ(dmParamsGetString(to, "reel"), "A7");
        EXPECT_FALSE(dmParamsIsPresent(to, "unregistered"));
    }
    EXPECT_EQ(__mvUP_SetUserParams(source, nullptr, nullptr), 0);
}

TEST_F(UserParams, NonTextUserValueIsRefusedWithTheKeyAsDetail)
{
    __mvUP_Add("a-first");
    __mvUP_Add("counter");
    dmParamsSetString(source, "a-first", "copied before the failure");
    dmParamsSetInt(source, "counter", 4);
    // The source is copied in order: a-first is already in the target when counter fails, and it
    // is not taken out again.
    EXPECT_EQ(__mvUP_SetUserParams(source, first, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_USERPARAM_NOT_STRING);
    EXPECT_STREQ(mvGetErrorStr(mvGetErrno()), "Values for user parameters must be strings: counter");
    EXPECT_TRUE(dmParamsIsPresent(first, "a-first"));
}

TEST_F(UserParams, CopyParamChecksTheElementType)
{
    dmParamsSetInt(source, "TITLE", 12);
    EXPECT_EQ(__mvUP_CopyParam("TITLE", DM_TYPE_STRING, source, first, second), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_WRONG_TYPE);
    EXPECT_STREQ(__mvErrorDetail(), "TITLE");
    // The wrong type is found before anything is written, so the target stays empty.
    EXPECT_EQ(dmParamsGetNumElems(first), 0);

    EXPECT_EQ(__mvUP_CopyParam("TITLE", DM_TYPE_INT, source, first, nullptr), 0);
    EXPECT_EQ(dmParamsGetInt(first, "TITLE"), 12);
    EXPECT_EQ(dmParamsGetNumElems(second), 0);
    // A key the source lacks is no error and copies nothing.
    EXPECT_EQ(__mvUP_CopyParam("COMMENT", DM_TYPE_STRING, source, first, second), 0);
    EXPECT_EQ(__mvUP_CheckValue("TITLE", DM_TYPE_FLOAT, source), -1);
}

}  // namespace
