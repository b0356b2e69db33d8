/*
 * Opens a movie 600 times beside a side file with random damage and checks that the open itself
 * succeeds in each round. exercise then reads, adds to, writes back and dumps whatever fork came
 * up and returns whether there was one, so the count at the end shows that these paths ran. The
 * generator has a fixed seed, so a failing round can be repeated.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>

#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"
#include "tests/movie/storage/ResourceForkBuilder.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// Damaged side files must open cleanly or not at all; whatever opens must
// survive every operation (the sanitizers watch the memory accesses).
bool exercise(MVstorage* s)
{
    MVresourceFork* fork = __mvS_Dual_Fork(s);
    if (!fork) return false;
    __mvS_Fork_Has_moov(s);
    __mvsetrsent(fork);
    MVresourceEntry e;
    std::vector<unsigned char> buffer(4096);
    char name[300];
    // Entry sizes come from the damaged file, so each read is bounded by the sizes of the two
    // buffers passed.
    while (__mvgetrsent(fork, &e) == 0)
        __mvreadrsdata(fork, &e, buffer.data(), static_cast<int>(buffer.size()), name,
                       sizeof name, s);
    MVresourceEntry added{fourcc("moov"), MV_RS_NEW_ID, 0, 0};
    // A fork opened read-only refuses the new resource, so the write-back can run only in rounds
    // divisible by 3, which open with O_RDWR.
    if (__mvputrsent(fork, &added, "new", MV_RS_APPEND, 3, "n", s) == 0) __mvsyncrs(fork, s);
    testing::internal::CaptureStdout();
    __mvdump_nodes(fork);
    __mvdump_asd_nodes(fork);
    testing::internal::GetCapturedStdout();
    return true;
}

TEST(ResourceForkMutation, DamagedForksNeverCrash)
{
    TempDir dir;
    std::string movie = dir.file("m.mov");
    writeBytes(movie, bytesOf("x"));
    std::filesystem::create_directory(dir.file(".HSResource"));
    const std::vector<unsigned char> bare = buildResourceFile({
        {fourcc("moov"), 128, true, "Movie", bytesOf("atoms and more atoms"), 0},
        {fourcc("moov"), 129, false, "", bytesOf("b"), 0},
        {fourcc("PICT"), -1, true, "P", std::vector<unsigned char>(300, 9), 0},
    });
    std::vector<unsigned char> info(32, 1);
    const std::vector<unsigned char> container =
        buildContainer(0x00051607, {{9, info}, {3, bytesOf("m.mov")}, {2, bare}});

    std::mt19937 random(20261217);
    int withFork = 0;
    for (int round = 0; round < 600; ++round) {
        // Each round damages a fresh copy: odd rounds take the bare resource file, even ones the
        // container that wraps the same bytes.
        std::vector<unsigned char> side = round % 2 ? bare : container;
        int damage = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < damage; ++i)
            side[random() % side.size()] = static_cast<unsigned char>(random());
        if (random() % 5 == 0) side.resize(random() % side.size());
        writeBytes(dir.file(".HSResource/m.mov"), side);
        MVstorage* s = nullptr;
        testing::internal::CaptureStderr();
        int opened = __mvS_CreateWithFile(movie.c_str(), round % 3 ? O_RDONLY : O_RDWR, &s);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(opened, 0) << "round " << round;
        withFork += exercise(s);
        __mvS_Destroy(s);
    }
    // Most small damage leaves a fork that opens: the operations above ran.
    EXPECT_GT(withFork, 150);
}

}  // namespace
