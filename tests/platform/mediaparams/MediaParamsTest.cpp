/*
 * Checks a list of typed parameters, the frame sizes worked out from it, and a clock. The fixture
 * gives each list test a new, empty list and destroys it afterwards, so no test sees another's
 * keys. Values go in under a key with a type and are read back by key or by position. The image
 * and audio helpers fill the same list with defaults, and the frame size calls read their numbers
 * from there, so a later change to one key changes the size. A size that can't be given is 0.
 */
#include <gtest/gtest.h>
#include <string>
#include <time.h>

#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"
#include "platform/mediaparams/MediaStatus.h"

namespace {

// The ASSERT in SetUp keeps the test body from running when no list could be made.
struct ParamsFixture : ::testing::Test {
    DMparams* list = nullptr;
    void SetUp() override { ASSERT_EQ(dmParamsCreate(&list), DM_SUCCESS); }
    void TearDown() override { dmParamsDestroy(list); }
};

TEST_F(ParamsFixture, TypedValuesKeepTheirTypesAndOrder)
{
    EXPECT_EQ(dmParamsSetInt(list, "W", 640), DM_SUCCESS);
    EXPECT_EQ(dmParamsSetEnum(list, "M", 200), DM_SUCCESS);
    EXPECT_EQ(dmParamsSetFloat(list, "R", 29.97), DM_SUCCESS);
    std::string text = "JPEG";
    EXPECT_EQ(dmParamsSetString(list, "C", text.c_str()), DM_SUCCESS);
    text = "changed";  // the list keeps its own copy

    ASSERT_EQ(dmParamsGetNumElems(list), 4);
    const char* keys[] = {"W", "M", "R", "C"};
    const int types[] = {DM_TYPE_INT, DM_TYPE_ENUM, DM_TYPE_FLOAT, DM_TYPE_STRING};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(dmParamsGetElem(list, i), keys[i]);
        EXPECT_EQ(dmParamsGetElemType(list, i), types[i]);
    }
    EXPECT_EQ(dmParamsGetInt(list, "W"), 640);
    EXPECT_EQ(dmParamsGetEnum(list, "M"), 200);
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(list, "R"), 29.97);
    EXPECT_STREQ(dmParamsGetString(list, "C"), "JPEG");
    // Positions run from 0 to 3 here. One past the end gives a null key and a negative one the
    // type -1, so a loop that goes too far gets an answer it can test for.
    EXPECT_EQ(dmParamsGetElem(list, 4), nullptr);
    EXPECT_EQ(dmParamsGetElemType(list, -1), -1);
}

TEST_F(ParamsFixture, AbsentKeysReadAsZeroOrNull)
{
    EXPECT_FALSE(dmParamsIsPresent(list, "X"));
    // A stored 0 reads the same as an absent key, so only dmParamsIsPresent tells the two apart.
    EXPECT_EQ(dmParamsGetInt(list, "X"), 0);
    EXPECT_EQ(dmParamsGetFloat(list, "X"), 0.0);
    EXPECT_EQ(dmParamsGetString(list, "X"), nullptr);
}

TEST_F(ParamsFixture, SettingAgainReplacesInPlaceWithTheNewType)
{
    dmParamsSetInt(list, "A", 1);
    dmParamsSetInt(list, "B", 2);
    // "A" turns from a number into text but stays at position 0, and the count stays 2.
    dmParamsSetString(list, "A", "text");
    ASSERT_EQ(dmParamsGetNumElems(list), 2);
    EXPECT_STREQ(dmParamsGetElem(list, 0), "A");
    EXPECT_EQ(dmParamsGetElemType(list, 0), DM_TYPE_STRING);
    EXPECT_STREQ(dmParamsGetString(list, "A"), "text");
}

TEST_F(ParamsFixture, CopyingKeepsTypesAndReplacesExistingKeys)
{
    DMparams* to = nullptr;
    ASSERT_EQ(dmParamsCreate(&to), DM_SUCCESS);
    dmParamsSetFloat(list, "F", 2.5);
    dmParamsSetString(list, "S", "s");
    // The target starts with "S" as a number at position 0. Copying "F" adds it at position 1, the
    // missing key adds nothing, and copying everything then replaces both, so two elements remain
    // and "S" is now text.
    dmParamsSetInt(to, "S", 7);
    EXPECT_EQ(dmParamsCopyElem(list, "F", to), DM_SUCCESS);
    EXPECT_EQ(dmParamsCopyElem(list, "missing", to), DM_FAILURE);
    EXPECT_EQ(dmParamsCopyAllElems(list, to), DM_SUCCESS);
    EXPECT_EQ(dmParamsGetNumElems(to), 2);
    EXPECT_EQ(dmParamsGetElemType(to, 0), DM_TYPE_STRING);  // "S" kept its place
    EXPECT_STREQ(dmParamsGetString(to, "S"), "s");
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(to, "F"), 2.5);
    dmParamsDestroy(to);
}

TEST_F(ParamsFixture, ImageFrameSizeFollowsPacking)
{
    EXPECT_EQ(dmImageFrameSize(list), 0);  // no size yet
    struct Case {
        int packing;
        int bytes;
    } cases[] = {{DM_PACKING_RGBX, 4}, {DM_PACKING_XRGB, 4}, {DM_PACKING_RGBX_BYTES, 4},
                 {DM_PACKING_RGB555, 2}, {DM_PACKING_LUMINANCE, 1}};
    for (const Case& c : cases) {
        // The same list is filled again each time, so the new packing must replace the last one.
        // 160 x 120 is 19200 pixels: 76800 bytes at four a pixel, 38400 at two.
        ASSERT_EQ(dmSetImageDefaults(list, 160, 120, c.packing), DM_SUCCESS);
        EXPECT_EQ(dmImageFrameSize(list), 160 * 120 * c.bytes) << c.packing;
    }
    EXPECT_EQ(dmParamsGetEnum(list, DM_MEDIUM), DM_IMAGE);
    EXPECT_STREQ(dmParamsGetString(list, DM_IMAGE_COMPRESSION), DM_IMAGE_UNCOMPRESSED);
    EXPECT_EQ(dmParamsGetEnum(list, DM_IMAGE_ORIENTATION), DM_BOTTOM_TO_TOP);
}

TEST_F(ParamsFixture, AudioDefaultsAndFrameSize)
{
    ASSERT_EQ(dmSetAudioDefaults(list, 16, 44100.0, 2), DM_SUCCESS);
    EXPECT_EQ(dmParamsGetEnum(list, DM_MEDIUM), DM_AUDIO);
    EXPECT_EQ(dmParamsGetEnum(list, DM_AUDIO_FORMAT), DM_AUDIO_TWOS_COMPLEMENT);
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(list, DM_AUDIO_RATE), 44100.0);
    // One sample for each channel: 16 bits are 2 bytes, times 2 channels is 4. With 8 bits and one
    // channel it is 1. The rate plays no part.
    EXPECT_EQ(dmAudioFrameSize(list), 4);
    dmParamsSetInt(list, DM_AUDIO_WIDTH, 8);
    dmParamsSetInt(list, DM_AUDIO_CHANNELS, 1);
    EXPECT_EQ(dmAudioFrameSize(list), 1);
}

// Sizes from a file's numbers that a 32-bit answer cannot hold are no size.
TEST_F(ParamsFixture, FrameSizesThatOverflowAreZero)
{
    // Two bytes times 0x60000001 channels is 3221225474, more than a signed 32-bit number can
    // hold.
    ASSERT_EQ(dmSetAudioDefaults(list, 16, 44100.0, 0x60000001), DM_SUCCESS);
    EXPECT_EQ(dmAudioFrameSize(list), 0);
    // The true size is 17180393476 bytes. Its low 32 bits alone are 524292, which would pass for a
    // real but far too small size, so testing for a negative result would not be enough.
    ASSERT_EQ(dmSetImageDefaults(list, 0x10001, 0x10001, DM_PACKING_RGBX), DM_SUCCESS);
    EXPECT_EQ(dmImageFrameSize(list), 0);
    ASSERT_EQ(dmSetImageDefaults(list, 0x7fffffff, 0x7fffffff, DM_PACKING_LUMINANCE), DM_SUCCESS);
    EXPECT_EQ(dmImageFrameSize(list), 0);
    // The largest sides at four and two bytes a pixel pass 64 bits.
    for (int packing : {DM_PACKING_RGBX, DM_PACKING_RGB555}) {
        ASSERT_EQ(dmSetImageDefaults(list, 0x7fffffff, 0x7fffffff, packing), DM_SUCCESS);
        EXPECT_EQ(dmImageFrameSize(list), 0) << packing;
    }
}

TEST(DMclock, UstIsNanosecondsAndNeverGoesBack)
{
    int64_t a = 0, b = 0;
    ASSERT_EQ(dmGetUST(&a), DM_SUCCESS);
    // Two million nanoseconds are 2 ms. A clock counting microseconds would move by only about
    // 2000 and fail the lower bound; the upper bound of 2 s leaves time for a busy machine.
    struct timespec pause = {0, 2000000};
    nanosleep(&pause, nullptr);
    ASSERT_EQ(dmGetUST(&b), DM_SUCCESS);
    EXPECT_GE(b - a, 2000000);
    EXPECT_LT(b - a, 2000000000);
}

}  // namespace
