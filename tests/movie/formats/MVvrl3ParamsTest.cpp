// Parameter blocks of version-3 files: the key tables' converters both
// ways, user parameters, and records that lie.
#include <gtest/gtest.h>

#include <cstring>

#include "movie/api/MVerrors.h"
#include "movie/formats/maker3/MVvrl3Params.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVuserParams.h"
#include "movie/internal/MVmaker3.h"
#include "platform/mediaparams/AudioParams.h"
#include "tests/movie/formats/Vrl3Bytes.h"

namespace {

// Reads `count` records of `bytes` with `table`; the list (caller frees)
// or null with the error set.
DMparams* readBlock(Bytes bytes, int count, const Vrl3Table& table)
{
    // bytes is taken by value, so the buffer behind the storage stays alive until the function
    // returns, which is after the storage is destroyed.
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithMem(bytes.data(), uint32_t(bytes.size()), &storage) != 0) return nullptr;
    Vrl3Reader in(storage);
    DMparams* params = nullptr;
    // start() has to succeed before any record is read, and the || stops at the first failure.
    // Either way control goes on to __mvS_Destroy, so the callers look at mvGetErrno only once the
    // storage is gone.
    if (in.start() != 0 || __mvVrl3_ReadParams(in, count, table, &params) != 0) params = nullptr;
    __mvS_Destroy(storage);
    return params;
}

TEST(Vrl3Params, ReadingTurnsFileValuesIntoLibraryValues)
{
    // Each row is a single record, the table that reads it, and the key, type and value expected
    // in the list. A null text means number holds the expected value. Raw values are big-endian
    // words: {0, 0, 1, 0} reads as 256, and of the six bytes in the loop mode row only the first
    // four count, giving 2. Sample widths change unit on the way in, from bytes in the file to
    // bits in the list, so "2" becomes 16.
    const struct {
        const char* what;
        Vrl3Table table;
        Vrl3Bytes record;
        const char* key;
        int type;
        const char* text;  // string values
        double number;     // numeric values
    } cases[] = {
        {"old-style track count", __mvVrl3_MovieKeys(),
         Vrl3Bytes().rawRecord("MV_NUMATRACKS", {0, 0, 0, 1}, 4), MV_NUM_ATRACKS, DM_TYPE_INT,
         nullptr, 1},
        {"old-style loop mode", __mvVrl3_MovieKeys(),
         Vrl3Bytes().rawRecord("MV_MVLOOP_MODE", {0, 0, 0, 2, 9, 9}, 6), MV_LOOP_MODE, DM_TYPE_ENUM,
         nullptr, 2},
        {"JPEG is stored as 10", __mvVrl3_ImageKeys(), Vrl3Bytes().record("COMPRESSION", "10"),
         DM_IMAGE_COMPRESSION, DM_TYPE_STRING, "JPEG", 0},
        {"9 stays 9", __mvVrl3_ImageKeys(), Vrl3Bytes().record("COMPRESSION", "9"),
         DM_IMAGE_COMPRESSION, DM_TYPE_STRING, "9", 0},
        {"old compression", __mvVrl3_ImageKeys(), Vrl3Bytes().record("MV_COMPRESSION", "7"),
         DM_IMAGE_COMPRESSION, DM_TYPE_STRING, "Apple Animation", 0},
        {"frame rate", __mvVrl3_ImageKeys(), Vrl3Bytes().record("FPS", "29.970000"), DM_IMAGE_RATE,
         DM_TYPE_FLOAT, nullptr, 29.97},
        {"packing", __mvVrl3_ImageKeys(), Vrl3Bytes().record("PACKING", "1005"), DM_IMAGE_PACKING,
         DM_TYPE_ENUM, nullptr, 1005},
        {"old directory count", __mvVrl3_ImageKeys(),
         Vrl3Bytes().rawRecord("MV_FRAME_COUNT", {0, 0, 1, 0}, 4), MV_DIR_COUNT, DM_TYPE_INT,
         nullptr, 256},
        {"bytes per sample", __mvVrl3_AudioKeys(), Vrl3Bytes().record("SAMPLE_WIDTH", "2"),
         DM_AUDIO_WIDTH, DM_TYPE_INT, nullptr, 16},
        {"old bytes per sample", __mvVrl3_AudioKeys(),
         Vrl3Bytes().rawRecord("MV_ASAMPLE_SIZE", {0, 0, 0, 1}, 4), DM_AUDIO_WIDTH, DM_TYPE_INT,
         nullptr, 8},
        {"audio compression", __mvVrl3_AudioKeys(), Vrl3Bytes().record("COMPRESSION", "100"),
         DM_AUDIO_COMPRESSION, DM_TYPE_STRING, DM_AUDIO_UNCOMPRESSED, 0},
        {"unknown name", __mvVrl3_ImageKeys(), Vrl3Bytes().record("CAMERA_NOTE", "take 3"),
         "CAMERA_NOTE", DM_TYPE_STRING, "take 3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The count of 1 matches the single record in each row; asking for more records than the
        // block holds is a read failure.
        DMparams* p = readBlock(c.record.b, 1, c.table);
        ASSERT_NE(p, nullptr) << mvGetErrno();
        // Exactly one element shows that a renamed key replaces the file's name instead of being
        // stored next to it.
        ASSERT_EQ(dmParamsGetNumElems(p), 1);
        EXPECT_STREQ(dmParamsGetElem(p, 0), c.key);
        EXPECT_EQ(dmParamsGetElemType(p, 0), c.type);
        if (c.text) {
            EXPECT_STREQ(dmParamsGetString(p, c.key), c.text);
        } else if (c.type == DM_TYPE_FLOAT) {
            EXPECT_DOUBLE_EQ(dmParamsGetFloat(p, c.key), c.number);
        } else {
            // Int and enum values have separate getters, so the row's type picks the one to call.
            int value =
                c.type == DM_TYPE_INT ? dmParamsGetInt(p, c.key) : dmParamsGetEnum(p, c.key);
            EXPECT_EQ(value, int(c.number));
        }
        dmParamsDestroy(p);
    }
    // Reading the CAMERA_NOTE row also registered the name as a user parameter. The registration
    // is kept apart from the list, which has already been destroyed here.
    EXPECT_EQ(__mvUP_Present("CAMERA_NOTE"), 1);
}

TEST(Vrl3Params, SkippedRecordsAndTheValuesZeroByte)
{
    // Known but skipped names are dropped; a value ends at its zero byte
    // and never runs past its length; the name's byte 15 is forced to 0.
    Bytes block = Vrl3Bytes().record("MV_MAXWIDTH", "640").record("TITLE", "Dog").b;
    // The second TITLE comes after "Dog" and replaces it. Its length of 4 covers 'A', 0, 'B', 0,
    // yet the value stops at the first zero and reads "A".
    Bytes title = Vrl3Bytes().rawRecord("TITLE", {'A', 0, 'B', 0}, 4).b;
    block.insert(block.end(), title.begin(), title.end());
    Bytes longName = Vrl3Bytes().rawRecord("COMMENT", {'x', 0}, 2).b;
    // This overwrites only the 16-byte name field; the length and value after it stay as rawRecord
    // built them. The name fills the field with no terminator, and its last character, 'Y' at byte
    // 15, is the one lost.
    std::memcpy(longName.data(), "COMMENTCOMMENTXY", 16);
    block.insert(block.end(), longName.begin(), longName.end());
    DMparams* p = readBlock(block, 4, __mvVrl3_MovieKeys());
    ASSERT_NE(p, nullptr);
    // Four records leave two elements: MV_MAXWIDTH is dropped and the two TITLE records share one
    // key.
    EXPECT_EQ(dmParamsGetNumElems(p), 2);
    EXPECT_STREQ(dmParamsGetString(p, MV_TITLE), "A");
    EXPECT_STREQ(dmParamsGetString(p, "COMMENTCOMMENTX"), "x");
    dmParamsDestroy(p);
}

TEST(Vrl3Params, RecordsThatLieAreRefused)
{
    // The name matches the record, so reading gets as far as the value type 99, which gives
    // MV_BAD_FILE_FORMAT where the other rows give MV_READ_FAILED.
    static const Vrl3Key odd[] = {{"ODD", "ODD", 99, Vrl3Convert::Text, Vrl3Convert::Text}};
    const struct {
        const char* what;
        Bytes block;
        int count;
        Vrl3Table table;
        int error;
    } cases[] = {
        // A length near 2^32 would wrap a 32-bit buffer size.
        {"length beyond the file", Vrl3Bytes().rawRecord("TITLE", {'a', 0}, 0xFFFFFFF0u).b, 1,
         __mvVrl3_MovieKeys(), MV_READ_FAILED},
        {"raw value under 4 bytes", Vrl3Bytes().rawRecord("MV_NUMITRACKS", {0, 1}, 2).b, 1,
         __mvVrl3_MovieKeys(), MV_READ_FAILED},
        {"more records than bytes", Vrl3Bytes().record("TITLE", "a").b, 2, __mvVrl3_MovieKeys(),
         MV_READ_FAILED},
        {"value type unknown", Vrl3Bytes().record("ODD", "1").b, 1, {odd, 1}, MV_BAD_FILE_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Several rows expect the same error, so without this an error left by the row before
        // could satisfy the check.
        mvClearErrno();
        EXPECT_EQ(readBlock(c.block, c.count, c.table), nullptr);
        EXPECT_EQ(mvGetErrno(), c.error);
    }
    // The detail belongs to the last failure, so the ODD row has to stay last in the table.
    EXPECT_NE(std::string(__mvErrorDetail()).find("ODD"), std::string::npos);
}

TEST(Vrl3Params, WritingTurnsLibraryValuesIntoFileValues)
{
    // User parameters are written only when their name is registered: SHOT is, so it reaches the
    // file, while UNREGISTERED is left out.
    ASSERT_EQ(__mvUP_Add("SHOT"), 0);
    DMparams* p = nullptr;
    dmParamsCreate(&p);
    dmParamsSetString(p, DM_IMAGE_COMPRESSION, "JPEG");
    dmParamsSetFloat(p, DM_IMAGE_RATE, 29.97);
    dmParamsSetEnum(p, DM_IMAGE_PACKING, DM_PACKING_CbYCrY);
    dmParamsSetString(p, "SHOT", "wide");
    dmParamsSetString(p, "UNREGISTERED", "dropped");
    dmParamsSetEnum(p, DM_MEDIUM, DM_IMAGE);
    dmParamsSetInt(p, MV_DIR_COUNT, 150);
    Vrl3Writer out;
    __mvVrl3_WriteParams(out, p, __mvVrl3_ImageKeys());
    // Seven parameters are set and five count: UNREGISTERED and DM_MEDIUM are not written. The
    // count has to agree with the records __mvVrl3_WriteParams produces, since a reader is told
    // how many to expect.
    EXPECT_EQ(__mvVrl3_CountParams(p, __mvVrl3_ImageKeys()), 5);
    // Records come in the order the parameters were set, and the comparison covers padding too.
    // SHOT, for example, takes 25 bytes: the name, a zero and 11 spaces, then the length 5, then
    // "wide" and its zero byte.
    Bytes expected = Vrl3Bytes()
                         .record("COMPRESSION", "10")
                         .record("FPS", "29.970000")
                         .record("PACKING", "1008")
                         .record("SHOT", "wide")
                         .record("__DIR_COUNT", "150")
                         .b;
    EXPECT_EQ(out.bytes(), expected);
    dmParamsDestroy(p);

    dmParamsCreate(&p);
    // The reverse of the reading conversion: 8 bits are written as 1 byte per sample.
    dmParamsSetInt(p, DM_AUDIO_WIDTH, 8);
    dmParamsSetFloat(p, DM_AUDIO_RATE, 44100.0);
    dmParamsSetString(p, DM_AUDIO_COMPRESSION, DM_AUDIO_UNCOMPRESSED);
    Vrl3Writer audio;
    __mvVrl3_WriteParams(audio, p, __mvVrl3_AudioKeys());
    EXPECT_EQ(audio.bytes(), Vrl3Bytes()
                                 .record("SAMPLE_WIDTH", "1")
                                 .record("SAMPLE_RATE", "44100.000000")
                                 .record("COMPRESSION", "100")
                                 .b);
    dmParamsDestroy(p);
}

TEST(Vrl3Params, ImageSettingsTheFormatHolds)
{
    // The After fields matter only in rows whose result is 0. The two MVC2 rows sit on either side
    // of the width limit, with 3 refused and 4 accepted.
    const struct {
        const char* what;
        const char* compression;  // null: absent
        int packing;              // 0: absent
        int width;
        int result;
        const char* compressionAfter;
        int packingAfter;
        int orientationAfter;  // 0: not set
    } cases[] = {
        {"none", nullptr, 0, 8, 0, DM_IMAGE_UNCOMPRESSED, DM_PACKING_RGBX, 0},
        {"JPEG", "JPEG", DM_PACKING_RGBX, 8, 0, "JPEG", DM_PACKING_CbYCrY, DM_TOP_TO_BOTTOM},
        {"grey kept", "RLE", DM_PACKING_LUMINANCE, 8, 0, "RLE", DM_PACKING_LUMINANCE, 0},
        {"other packing", "RLE24", DM_PACKING_XRGB, 8, 0, "RLE24", DM_PACKING_RGBX, 0},
        {"MVC2 too narrow", "MVC2", DM_PACKING_RGBX, 3, -1, nullptr, 0, 0},
        {"MVC2 wide enough", "MVC2", DM_PACKING_RGBX, 4, 0, "MVC2", DM_PACKING_RGBX, 0},
        {"not held", "Apple Video", DM_PACKING_RGBX, 8, -1, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DMparams* p = nullptr;
        dmParamsCreate(&p);
        // Absent settings are left out of the list altogether, so the "none" row shows the check
        // filling in uncompressed and RGBX itself.
        if (c.compression) dmParamsSetString(p, DM_IMAGE_COMPRESSION, c.compression);
        if (c.packing) dmParamsSetEnum(p, DM_IMAGE_PACKING, c.packing);
        dmParamsSetInt(p, DM_IMAGE_WIDTH, c.width);
        dmParamsSetInt(p, DM_IMAGE_HEIGHT, 8);
        // Starting from 1 makes a reset to 0 visible.
        dmParamsSetEnum(p, DM_IMAGE_INTERLACING, 1);
        EXPECT_EQ(__mvCheckImageParamsVrl3(p), c.result);
        if (c.result != 0) {
            EXPECT_EQ(mvGetErrno(), MV_BAD_IMAGE_SETTINGS);
        } else {
            EXPECT_STREQ(dmParamsGetString(p, DM_IMAGE_COMPRESSION), c.compressionAfter);
            EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_PACKING), c.packingAfter);
            // orientationAfter also selects the interlacing expected: the JPEG row gets an
            // orientation and keeps its 1, while the other accepted rows have interlacing set to
            // 0.
            if (c.orientationAfter) {
                EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_ORIENTATION), c.orientationAfter);
                EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_INTERLACING), 1);
            } else {
                EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_INTERLACING), 0);
            }
        }
        dmParamsDestroy(p);
    }
}

}  // namespace
