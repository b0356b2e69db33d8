/*
 * Checks how handles are told apart and refused. A handle is the address of a record, and it
 * counts only while that address is registered; then the kind tag at the front of the record
 * decides what it is. Small stand-alone records are registered, queried and unregistered, so no
 * real movie is needed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVhandles.h"

namespace {

// The kind comes first because the checks read the tag from the start of the record.
struct FakeRecord {
    int32_t _kind;
    int32_t _payload;
};

MVid idOf(const void* p)
{
    return reinterpret_cast<MVid>(p);
}

TEST(MVhandles, KindTagsOfLiveRecords)
{
    FakeRecord movie{MV_KIND_MOVIE, 0}, track{MV_KIND_TRACK, 0}, dir{MV_KIND_DIRLIST, 0};
    for (FakeRecord* r : {&movie, &track, &dir}) ASSERT_EQ(__mvRegisterHandle(r), 0);
    EXPECT_EQ(__mvIsMovieID(idOf(&movie)), 1);
    EXPECT_EQ(__mvIsTrackID(idOf(&movie)), 0);
    EXPECT_EQ(__mvIsTrackID(idOf(&track)), 1);
    EXPECT_EQ(__mvIsMovieID(idOf(&track)), 0);
    EXPECT_EQ(__mvIsMovieID(idOf(&dir)), 0);
    EXPECT_EQ(__mvIsTrackID(idOf(&dir)), 0);
    EXPECT_EQ(__mvIsMovieID(0), 0);

    mvClearErrno();
    EXPECT_EQ(__mvCheckID(idOf(&track), MV_KIND_TRACK), 0);
    EXPECT_EQ(mvGetErrno(), 0);
    // A zero handle and live records of another kind fail alike. The error number is cleared in
    // each round so that an earlier failure can't satisfy the check.
    for (MVid bad : {MVid(0), idOf(&movie), idOf(&dir)}) {
        mvClearErrno();
        EXPECT_EQ(__mvCheckID(bad, MV_KIND_TRACK), -1);
        EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    }
    // The records live on this stack frame, so they have to leave the registry before the test
    // returns.
    for (FakeRecord* r : {&movie, &track, &dir}) __mvUnregisterHandle(r);
}

TEST(MVhandles, StaleAndForgedHandlesAreRefusedWithoutBeingRead)
{
    auto record = std::make_unique<FakeRecord>(FakeRecord{MV_KIND_MOVIE, 0});
    MVid id = idOf(record.get());
    ASSERT_EQ(__mvRegisterHandle(record.get()), 0);
    EXPECT_EQ(__mvIsMovieID(id), 1);
    // Unregistering comes before freeing, so the registry never holds the address of a dead
    // record. The handle was saved as a number and stays usable for the checks below.
    __mvUnregisterHandle(record.get());
    record.reset();
    // Reading a freed record here would be caught by the address sanitizer.
    EXPECT_EQ(__mvIsMovieID(id), 0);
    EXPECT_EQ(__mvHandleKind(id), 0);
    // Neither value was ever registered, so the answer comes without touching memory at that
    // address.
    EXPECT_EQ(__mvIsMovieID(static_cast<MVid>(0x10)), 0);
    EXPECT_EQ(__mvIsTrackID(static_cast<MVid>(-1)), 0);
}

}  // namespace
