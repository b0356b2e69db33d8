// mvOptimize over the library's own media.
#include <fcntl.h>

#include "movie/api/MVoptimize.h"
#include "tests/movie/api/OwnMediaFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads a track's chunks back through the public data index calls, so the tests can judge where
// the optimizer put the data in the file and not only what it copied.
class Optimize : public OwnMediaFixture {
protected:
    struct Chunk {
        int64_t offset;
        int32_t frames;
    };
    // Lists the chunks in index order, one per data index entry. Size, entry and key are fetched
    // only because the call fills them in; offset and frame count come from two separate calls, so
    // each chunk starts zeroed and is filled in two steps.
    static std::vector<Chunk> chunks(MVid track)
    {
        std::vector<Chunk> out;
        for (int i = 0; i < mvGetTrackNumDataIndex(track); ++i) {
            uint32_t size = 0;
            int entry = 0, key = 0;
            Chunk c{};
            mvGetTrackDataInfo(track, i, &size, &entry, &key, &c.frames);
            mvGetTrackDataOffset(track, i, &c.offset);
            out.push_back(c);
        }
        return out;
    }
};

// Optimizes three pictures and 2000 audio frames into a new movie, then checks the settings, the
// chunk sizes, their order in the file and the picture bytes.
TEST_F(Optimize, EachImageFramesAudioLiesJustBeforeIt)
{
    MVid source = create("source.mv");
    addImage(source, 3);
    addAudio(source, 2000);
    mvSetTitle(source, "kept");
    MVid destination = create("optimized.mv");
    ASSERT_EQ(mvOptimize(source, destination), 0) << mvGetErrno();
    EXPECT_EQ(mvGetOptimized(destination), 1);
    EXPECT_STREQ(mvGetTitle(destination), "kept");
    MVid image = 0, audio = 0;
    ASSERT_EQ(mvFindTrackByMedium(destination, DM_IMAGE, &image), 0);
    ASSERT_EQ(mvFindTrackByMedium(destination, DM_AUDIO, &audio), 0);
    std::vector<Chunk> pictures = chunks(image), sound = chunks(audio);
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_EQ(sound.size(), 4u);
    // The first three chunks share 1600 audio frames among three pictures. That is 533.33 each,
    // with ends at 533, 1067 and 1600 after rounding, hence 533, 534 and 533. The 400 frames after
    // the last picture make the fourth chunk, and the four add up to 2000.
    const int32_t counts[] = {533, 534, 533, 400};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sound[size_t(i)].frames, counts[i]) << i;
    // Audio 0, frame 0, audio 1, frame 1, audio 2, frame 2, the rest.
    for (int i = 0; i < 3; ++i) {
        // Only the starts of the chunks are compared, so padding between them is allowed.
        EXPECT_LT(sound[size_t(i)].offset, pictures[size_t(i)].offset) << i;
        EXPECT_LT(pictures[size_t(i)].offset, sound[size_t(i) + 1].offset) << i;
    }
    // Room for the source's header and directories was kept first.
    EXPECT_GT(sound[0].offset, 8);
    // Three pictures of 32 bytes each are read from both movies, so the copy is compared with its
    // source and not with a fixed pattern.
    Bytes frames(96), original(96);
    ASSERT_EQ(mvReadFrames(image, 0, 3, 96, frames.data()), 0);
    MVid sourceImage = 0;
    mvFindTrackByMedium(source, DM_IMAGE, &sourceImage);
    ASSERT_EQ(mvReadFrames(sourceImage, 0, 3, 96, original.data()), 0);
    EXPECT_EQ(frames, original);
}

// With no pictures to interleave with, all 1000 audio frames must land in a single chunk.
TEST_F(Optimize, AudioAloneGoesInOnePaste)
{
    MVid source = create("sound.mv");
    addAudio(source, 1000);
    MVid destination = create("sound-optimized.mv");
    ASSERT_EQ(mvOptimize(source, destination), 0) << mvGetErrno();
    MVid audio = 0;
    ASSERT_EQ(mvFindTrackByMedium(destination, DM_AUDIO, &audio), 0);
    ASSERT_EQ(chunks(audio).size(), 1u);
    EXPECT_EQ(chunks(audio)[0].frames, 1000);
    EXPECT_EQ(mvGetOptimized(destination), 1);
    // Looking for the missing image track left its error behind.
    EXPECT_EQ(mvGetErrno(), MV_NO_TRACK);
}

TEST_F(Optimize, Refusals)
{
    MVid source = create("refusing.mv");
    MVid image = addImage(source, 2);
    MVid full = create("full.mv");
    // One audio track is enough to make this destination count as not empty.
    addAudio(full, 10);
    EXPECT_EQ(mvOptimize(source, full), -1);
    EXPECT_EQ(mvGetErrno(), MV_OPTIMIZE_NOT_EMPTY);
    EXPECT_EQ(mvGetNumTracks(full), 1);
    MVid empty = create("empty.mv");
    // A track is no movie, for the source as for the destination.
    EXPECT_EQ(mvOptimize(image, empty), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    EXPECT_EQ(mvOptimize(0, empty), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    EXPECT_EQ(mvOptimize(source, image), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    // None of the refused calls above may have left a track in the destination.
    EXPECT_EQ(mvGetNumTracks(empty), 0);
    // Puts the source into its file so that the same file can be opened a second time, read-only.
    ASSERT_EQ(mvWrite(source), 0);
    MVid readOnly = 0;
    ASSERT_EQ(mvOpenFile(temp.file("refusing.mv").c_str(), O_RDONLY, &readOnly), 0);
    EXPECT_EQ(mvOptimize(readOnly, empty), -1);
    EXPECT_EQ(mvGetErrno(), MV_READONLY);
    mvDestroyMovie(readOnly);
}

}  // namespace
