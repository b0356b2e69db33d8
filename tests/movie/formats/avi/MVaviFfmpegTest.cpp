// AVI files ffmpeg writes open with the library's own media: their frames
// and samples agree with what ffmpeg decodes from them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tests/support/FrameCompare.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "tests/movie/formats/avi/AviFixture.h"
#include "tests/movie/storage/ResourceForkBuilder.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/FileSizeLimit.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using framecompare::colours;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kFrameBytes = kWidth * kHeight * 4;
constexpr int kFrame = 10;

struct Source {
    const char* what;
    std::vector<std::string> video;  //!< ffmpeg options of the video stream
    const char* audioCodec;
    int bytesPerSample;
    bool exact;  //!< frames equal ffmpeg's decode in B, G, R
};

const Source sources[] = {
    {"cinepak with 8-bit sound", {"-c:v", "cinepak"}, "pcm_u8", 1, true},
    {"JPEG with 16-bit sound", {"-c:v", "mjpeg", "-vtag", "JPEG", "-q:v", "3"}, "pcm_s16le", 2, false},
};

struct AviFfmpeg : AviFixture {
    //! A second of 30 frames with mono 22050 Hz sound.
    std::string make(const std::vector<std::string>& video, const char* audioCodec)
    {
        std::string path = temp.file("made" + std::to_string(++_made) + ".avi");
        std::vector<std::string> args = {
            "-f", "lavfi", "-i", "testsrc=size=160x120:rate=30", "-f", "lavfi",
            "-i", "sine=frequency=440:sample_rate=22050", "-t", "1"};
        args.insert(args.end(), video.begin(), video.end());
        for (const char* a : {"-c:a", audioCodec, "-f", "avi"}) args.push_back(a);
        args.push_back(path);
        EXPECT_TRUE(runFfmpeg(args));
        return path;
    }

    Bytes decoded(const std::string& path, const char* map, std::vector<std::string> format)
    {
        std::string out = temp.file("decoded.raw");
        std::vector<std::string> args = {"-i", path, "-map", map};
        args.insert(args.end(), format.begin(), format.end());
        args.push_back(out);
        EXPECT_TRUE(runFfmpeg(args));
        return ::readBytes(out);
    }
};

TEST_F(AviFfmpeg, FilesOpenWithTheirFramesAndSamples)
{
    for (const Source& s : sources) {
        SCOPED_TRACE(s.what);
        std::string path = make(s.video, s.audioCodec);
        MVid movie = 0;
        ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_TRUE(mvIsReadOnly(movie));
        MVid image = 0, sound = 0;
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_AUDIO, &sound), DM_SUCCESS);
        EXPECT_EQ(mvGetTrackLength(image), 30);

        Bytes run(size_t(kFrameBytes) * (kFrame + 1));
        ASSERT_EQ(mvReadFrames(image, 0, kFrame + 1, uint32_t(run.size()), run.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        Bytes frame(run.end() - kFrameBytes, run.end());
        Bytes all = decoded(path, "0:v", {"-f", "rawvideo", "-pix_fmt", "abgr"});
        ASSERT_GE(all.size(), size_t(kFrameBytes) * (kFrame + 1));
        Bytes expected = framecompare::flipRows(
            Bytes(all.begin() + long(kFrameBytes) * kFrame, all.begin() + long(kFrameBytes) * (kFrame + 1)),
            kWidth, kHeight);
        if (s.exact)
            EXPECT_EQ(colours(frame), colours(expected));
        else
            EXPECT_GE(framecompare::psnrOfPixels(frame, expected), 40.0);

        Bytes samples = decoded(path, "0:a", {"-f", s.bytesPerSample == 1 ? "u8" : "s16be"});
        int count = int(samples.size()) / s.bytesPerSample;
        ASSERT_GT(count, 0);
        EXPECT_EQ(mvGetTrackLength(sound), count);
        Bytes ours(samples.size());
        ASSERT_EQ(mvReadFrames(sound, 0, count, uint32_t(ours.size()), ours.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        // Reads answer two's complement; ffmpeg's 8-bit samples are unsigned.
        if (s.bytesPerSample == 1)
            for (unsigned char& b : samples) b ^= 0x80;
        EXPECT_EQ(ours, samples);
        mvClose(movie);
    }
}

// A QuickTime file describes its 16-bit sound as big-endian only: the AVI's
// little-endian samples copied into one are stored swapped.
TEST_F(AviFfmpeg, SixteenBitSoundCopiedIntoAQuickTimeFileKeepsItsSamples)
{
    std::string path = make(sources[0].video, "pcm_s16le");
    Bytes expected = decoded(path, "0:a", {"-f", "s16be"});
    int count = int(expected.size()) / 2;
    ASSERT_GT(count, 0);
    MVid avi = 0, sound = 0;
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &avi), DM_SUCCESS);
    ASSERT_EQ(mvFindTrackByMedium(avi, DM_AUDIO, &sound), DM_SUCCESS);

    std::string copyPath = temp.file("copy.mov");
    DMparams* params = nullptr;
    ASSERT_EQ(dmParamsCreate(&params), DM_SUCCESS);
    MVid copy = 0, target = 0;
    ASSERT_EQ(mvSetMovieDefaults(params, MV_FORMAT_QT), DM_SUCCESS);
    ASSERT_EQ(mvCreateFile(copyPath.c_str(), params, nullptr, &copy), DM_SUCCESS);
    dmParamsDestroy(params);
    ASSERT_EQ(mvAddTrack(copy, DM_AUDIO, mvGetParams(sound), nullptr, &target), DM_SUCCESS);
    int32_t scale = int32_t(mvGetAudioRate(sound));
    ASSERT_EQ(mvCopyFramesAtTime(sound, 0, count, scale, target, 0, scale, 0), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(mvWrite(copy), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(mvClose(copy), DM_SUCCESS);
    mvClose(avi);

    ASSERT_EQ(mvOpenFile(copyPath.c_str(), O_RDONLY, &copy), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(mvFindTrackByMedium(copy, DM_AUDIO, &target), DM_SUCCESS);
    ASSERT_EQ(mvGetTrackLength(target), count);
    Bytes ours(expected.size());
    ASSERT_EQ(mvReadFrames(target, 0, count, uint32_t(ours.size()), ours.data()), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    mvClose(copy);
    EXPECT_EQ(ours, expected);
    // The file itself, as another reader decodes it.
    EXPECT_EQ(decoded(copyPath, "0:a", {"-f", "s16be"}), expected);
}

// A QuickTime movie into which the AVI's sound is pasted: frames from
// `referenced` on refer to the AVI file, those before are copied.
struct PastedSound {
    const char* what;
    int referenced;  //!< in halves of the sound; 2: none referenced
    bool sideFile;   //!< the movie atom goes into a side file's resource
    int format = MV_FORMAT_QT;
};

const PastedSound pastes[] = {
    {"all referenced", 0, false},
    {"half copied, half referenced", 1, false},
    {"all referenced, movie atom in a side file", 0, true},
};

struct AviSoundSave : AviFfmpeg {
    std::string avi, mov;
    Bytes expected;  //!< ffmpeg's big-endian decode of the AVI's sound
    int count = 0;
    MVid source = 0, sound = 0;

    //! A new AVI file with 16-bit sound, open.
    void openSource()
    {
        avi = make(sources[0].video, "pcm_s16le");
        expected = decoded(avi, "0:a", {"-f", "s16be"});
        count = int(expected.size()) / 2;
        ASSERT_GT(count, 1);
        ASSERT_EQ(mvOpenFile(avi.c_str(), O_RDONLY, &source), DM_SUCCESS);
        ASSERT_EQ(mvFindTrackByMedium(source, DM_AUDIO, &sound), DM_SUCCESS);
    }
    void TearDown() override
    {
        if (source) mvClose(source);
        AviFfmpeg::TearDown();
    }

    MVid paste(const PastedSound& p, MVid* target)
    {
        if (p.sideFile) {
            std::filesystem::create_directory(temp.file(".HSResource"));
            writeBytes(temp.file(".HSResource/pasted.mov"),
                       buildResourceFile({{MV_FOURCC('T', 'E', 'X', 'T'), 1, true, "Note", {1}, 0}}));
        }
        mov = temp.file("pasted.mov");
        std::remove(mov.c_str());
        DMparams* params = nullptr;
        EXPECT_EQ(dmParamsCreate(&params), DM_SUCCESS);
        MVid movie = 0;
        EXPECT_EQ(mvSetMovieDefaults(params, p.format), DM_SUCCESS);
        EXPECT_EQ(mvCreateFile(mov.c_str(), params, nullptr, &movie), DM_SUCCESS);
        dmParamsDestroy(params);
        EXPECT_EQ(mvAddTrack(movie, DM_AUDIO, mvGetParams(sound), nullptr, target), DM_SUCCESS);
        int32_t scale = int32_t(mvGetAudioRate(sound));
        int split = p.referenced >= 2 ? count : count / 2 * p.referenced;
        if (split > 0) {
            EXPECT_EQ(mvCopyFramesAtTime(sound, 0, split, scale, *target, 0, scale, 0), DM_SUCCESS)
                << mvGetErrorStr(mvGetErrno());
        }
        if (split < count) {
            EXPECT_EQ(
                mvCopyFramesAtTime(sound, split, count - split, scale, *target, split, scale, 1),
                DM_SUCCESS)
                << mvGetErrorStr(mvGetErrno());
        }
        return movie;
    }

    //! The sound of a movie as the library reads it.
    Bytes samples(MVid movie)
    {
        MVid track = 0;
        if (mvFindTrackByMedium(movie, DM_AUDIO, &track) != DM_SUCCESS ||
            mvGetTrackLength(track) != count)
            return {};
        Bytes out(expected.size());
        if (mvReadFrames(track, 0, count, uint32_t(out.size()), out.data()) != DM_SUCCESS)
            return {};
        return out;
    }

    //! The saved movie's sound, read back once the AVI file is gone.
    void expectSavedSound(bool sideFile, int format = MV_FORMAT_QT)
    {
        mvClose(source);
        source = 0;
        ASSERT_EQ(std::rename(avi.c_str(), (avi + ".gone").c_str()), 0);
        MVid back = 0;
        ASSERT_EQ(mvOpenFile(mov.c_str(), O_RDONLY, &back), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_TRUE(samples(back) == expected);
        EXPECT_EQ(mvGetFileFormat(back), format);
        mvClose(back);
        // The file itself, as another reader decodes it.
        if (!sideFile && format == MV_FORMAT_QT) {
            EXPECT_TRUE(decoded(mov, "0:a", {"-f", "s16be"}) == expected);
        }
    }

    //! Saves of the pasted sound that a full disk stops at several places,
    //! then one with room.
    void failSavesThenSave(const PastedSound& p)
    {
        openSource();
        // The same save with room: how far it grows the file.
        MVid target = 0;
        MVid movie = paste(p, &target);
        size_t pasted = ::readBytes(mov).size();
        ASSERT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        size_t saved = ::readBytes(mov).size();
        ASSERT_GT(saved, pasted);
        for (int part : {0, 1, 2, 3}) {
            SCOPED_TRACE(part);
            movie = paste(p, &target);
            Bytes before = ::readBytes(mov);
            ASSERT_EQ(before.size(), pasted);
            {
                FileSizeLimit full(pasted + (saved - 1 - pasted) * size_t(part) / 3);
                EXPECT_EQ(mvClose(movie), DM_FAILURE);
            }
            EXPECT_TRUE(::readBytes(mov) == before);
            EXPECT_TRUE(samples(movie) == expected);
            if (part < 3) mvDestroyMovie(movie);
        }
        ASSERT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        expectSavedSound(false, p.format);
    }
};

// The file describes 16-bit sound as big-endian only: little-endian sound
// it would refer to, or gather from another file, is stored in it swapped.
TEST_F(AviSoundSave, PastedSixteenBitSoundIsSavedWithItsSamples)
{
    for (const PastedSound& p : pastes) {
        SCOPED_TRACE(p.what);
        openSource();
        MVid target = 0;
        MVid movie = paste(p, &target);
        EXPECT_TRUE(samples(movie) == expected);
        ASSERT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        expectSavedSound(p.sideFile);
        std::filesystem::remove_all(temp.file(".HSResource"));
    }
}

// A save that a full disk stops anywhere leaves the file and the pasted
// sound as they were; a later save with room stores the samples.
TEST_F(AviSoundSave, FailedSaveOfPastedSoundLeavesItAsItWas)
{
    for (int referenced : {0, 1}) {
        const PastedSound& p = pastes[referenced];
        SCOPED_TRACE(p.what);
        failSavesThenSave(p);
    }
}

// A movie atom written into the movie's own resource fork cannot describe
// little-endian sound either: it is copied into the data fork swapped
// first, and a write that a full disk stops leaves the file as it was.
TEST_F(AviSoundSave, SoundWrittenIntoTheResourceForkKeepsItsSamples)
{
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk first" : "room");
        openSource();
        MVid target = 0;
        MVid movie = paste(pastes[2], &target);
        Bytes before = ::readBytes(mov);
        if (full) {
            {
                FileSizeLimit limit(before.size());
                int16_t id = 128;
                EXPECT_EQ(mvWriteResource(movie, static_cast<MVid>(-1), &id, "Sound", 0),
                          DM_FAILURE);
            }
            EXPECT_TRUE(::readBytes(mov) == before);
            EXPECT_TRUE(samples(movie) == expected);
        }
        int16_t id = 128;
        ASSERT_EQ(mvWriteResource(movie, static_cast<MVid>(-1), &id, "Sound", 0), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        mvDestroyMovie(movie);
        expectSavedSound(true);
        std::filesystem::remove_all(temp.file(".HSResource"));
    }
}

// Version 3 has no byte order setting and stores 16-bit sound big-endian.
const PastedSound versionThreePastes[] = {
    {"version 3, all referenced", 0, false, MV_FORMAT_MAKER_3},
    {"version 3, half copied, half referenced", 1, false, MV_FORMAT_MAKER_3},
    {"version 3, all copied", 2, false, MV_FORMAT_MAKER_3},
};

// Reads answer big-endian words.
Bytes swappedWords(Bytes b)
{
    for (size_t i = 0; i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
    return b;
}

// The AVI's little-endian samples, referred to or copied, are stored in a
// version-3 file swapped: read back they are ffmpeg's decode of the AVI.
TEST_F(AviSoundSave, PastedSixteenBitSoundIsSavedAsVersionThreeWithItsSamples)
{
    for (const PastedSound& p : versionThreePastes) {
        SCOPED_TRACE(p.what);
        openSource();
        ASSERT_TRUE(swappedWords(decoded(avi, "0:a", {"-f", "s16le"})) == expected);
        MVid target = 0;
        MVid movie = paste(p, &target);
        EXPECT_TRUE(samples(movie) == expected);
        ASSERT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        expectSavedSound(false, MV_FORMAT_MAKER_3);
    }
}

TEST_F(AviSoundSave, FailedVersionThreeSaveOfPastedSoundLeavesItAsItWas)
{
    for (const PastedSound& p : versionThreePastes) {
        SCOPED_TRACE(p.what);
        failSavesThenSave(p);
    }
}

TEST_F(AviFfmpeg, EachSoundIndexEntryIsOneChunk)
{
    std::string path = make(sources[0].video, "pcm_u8");
    MVstorage* storage = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &storage), 0);
    MVmovie* movie = nullptr;
    ASSERT_EQ(__mvReadAvi(storage, &movie), 0) << __mvErrorDetail();
    _read.push_back(movie);
    // ffmpeg's own count of the sound packets.
    AVFormatContext* format = nullptr;
    ASSERT_GE(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
    int packets = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (format->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++packets;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    EXPECT_EQ(entries(track(movie, DM_AUDIO)), packets);
    EXPECT_EQ(entries(track(movie, DM_IMAGE)), 30);
}

TEST_F(AviFfmpeg, PlainMotionJpegIsRefusedByName)
{
    std::string path = make({"-c:v", "mjpeg"}, "pcm_s16le");
    MVid movie = 0;
    EXPECT_NE(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS);
    EXPECT_EQ(mvGetErrno(), MV_AVI_UNSUPPORTED);
    EXPECT_STREQ(__mvErrorDetail(), "Unsupported compression type: MJPG");
}

// An empty video chunk is the usual mark of a dropped frame: it shows the
// frame before, and the difference frames after it still decode.
TEST_F(AviFfmpeg, AnEmptyVideoChunkShowsTheFrameBefore)
{
    std::string path = make({"-c:v", "cinepak", "-g", "30"}, "pcm_u8");
    Bytes file = ::readBytes(path);
    Bytes whole(size_t(kFrameBytes) * 6);
    MVid movie = 0, image = 0;
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS);
    ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
    ASSERT_EQ(mvReadFrames(image, 0, 6, uint32_t(whole.size()), whole.data()), DM_SUCCESS);
    mvClose(movie);

    // The index entry of frame 3 (the fourth video entry) says 0 bytes.
    size_t index = 0;
    for (size_t at = 0; at + 4 <= file.size(); ++at)
        if (std::memcmp(&file[at], "idx1", 4) == 0) index = at + 8;
    ASSERT_NE(index, 0u);
    int video = 0;
    for (size_t at = index; at + 16 <= file.size(); at += 16) {
        if (file[at + 2] != 'd' || video++ != 3) continue;
        std::memset(&file[at + 4], 0, 4);   // no key-frame flag
        std::memset(&file[at + 12], 0, 4);  // no bytes
    }
    std::string dropped = temp.file("dropped.avi");
    writeBytes(dropped, file);
    ASSERT_EQ(mvOpenFile(dropped.c_str(), O_RDONLY, &movie), DM_SUCCESS);
    ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
    Bytes frame(kFrameBytes);
    for (int f : {3, 4, 5, 2, 3}) {
        SCOPED_TRACE(f);
        ASSERT_EQ(mvReadFrames(image, f, 1, uint32_t(frame.size()), frame.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        // Frames after the drop build on frame 2, so only frames 2 and 3
        // have known pictures.
        if (f <= 3) {
            EXPECT_TRUE(std::equal(frame.begin(), frame.end(), whole.begin() + 2 * kFrameBytes));
        }
    }
    mvClose(movie);
}

}  // namespace
