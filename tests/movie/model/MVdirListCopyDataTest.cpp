// Chunk data copied into another movie's file: copied by the kernel between
// descriptors (gathered from views of the source files into few writes),
// the file is byte for byte what copying through memory makes (a
// destination whose access method has no descriptor), over old bytes,
// across batches, with large chunks, read backwards, across file systems
// and over the file's own chunks; a source that ends early fails as it does
// through memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "movie/model/MVdirListSteps.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// An access method on files without a descriptor the library can use:
// names "plain:<path>".
struct PlainHandle {
    int fd;
};

int plainMatch(const char* name)
{
    return std::strncmp(name, "plain:", 6) == 0;
}

void* plainOpen(uintptr_t name, uintptr_t flags, uintptr_t mode)
{
    int fd = ::open(reinterpret_cast<const char*>(name) + 6, int(flags), mode_t(mode));
    return fd < 0 ? nullptr : new PlainHandle{fd};
}

int plainClose(void* h)
{
    int fd = static_cast<PlainHandle*>(h)->fd;
    delete static_cast<PlainHandle*>(h);
    return ::close(fd);
}

int64_t plainSeek(void* h, int64_t offset, int whence)
{
    return ::lseek(static_cast<PlainHandle*>(h)->fd, offset, whence);
}

int plainRead(void* h, void* buffer, int count)
{
    return __mvAM_ReadFully(static_cast<PlainHandle*>(h)->fd, buffer, count, "plain_read");
}

int plainWrite(void* h, const void* buffer, int count)
{
    return __mvAM_WriteFully(static_cast<PlainHandle*>(h)->fd, buffer, count, "plain_write");
}

int plainFcntl(void*, int command, uintptr_t)
{
    return command == MV_AM_GETFL ? O_RDWR : -1;
}

int plainTruncate(void* h, int64_t length)
{
    return ::ftruncate(static_cast<PlainHandle*>(h)->fd, length);
}

void plainMulti(void*, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {}

struct ChunkCopy : MovieFixture {
    void SetUp() override
    {
        MovieFixture::SetUp();
        static bool added = __mvAddAccessMethod("plain", plainMatch, plainOpen, plainClose,
                                                plainSeek, plainRead, plainWrite, plainFcntl,
                                                plainTruncate, plainMulti) == 0;
        ASSERT_TRUE(added);
    }
    void TearDown() override
    {
        for (MVmovie* m : _made) __mvMV_Destroy(m);
        MovieFixture::TearDown();
    }

    // A movie on `path` (made with `bytes`), through the access method
    // that serves `name`.
    MVmovie* movieOn(const std::string& name, const std::string& path, const Bytes& bytes = {})
    {
        writeBytes(path, bytes);
        MVmovie* movie = movieNamed(name, O_RDWR);
        _made.push_back(movie);
        return movie;
    }

    // Two image tracks whose chunks (of sizes up to `largest`, most of them
    // no multiple of 8) alternate in the source's file; the first one's.
    // With `backwards`, each chunk is shown before those stored before it.
    MVtrack* interleaved(MVmovie* source, int chunks, int largest = 3001, bool backwards = false)
    {
        MVtrack* one = addImage(source, 30, 1, 1);
        MVtrack* other = addImage(source, 30, 1, 1);
        __mvT_SetTimeScale(one, 600);
        __mvT_SetTimeScale(other, 600);
        for (int i = 0; i < chunks; ++i) {
            for (MVtrack* t : {one, other}) {
                Bytes data(size_t(1 + (i * 97777 + (t == one ? 0 : 55)) % largest));
                for (size_t b = 0; b < data.size(); ++b) data[b] = uint8_t(b * 31 + size_t(i) + 1);
                EXPECT_EQ(__mvT_InsertData(t, 1, backwards ? 0 : 20 * int64_t(i), 20, 600,
                                           uint32_t(data.size()),
                                           data.data(), 1, 0),
                          0);
            }
        }
        return one;
    }

    // The copy of all of `from` into a new track of `to`; 0 or -1.
    static int copyInto(MVtrack* from, MVmovie* to)
    {
        MVtrack* track = nullptr;
        Params params;
        dmSetImageDefaults(params, 1, 1, DM_PACKING_RGBX);
        dmParamsSetFloat(params, DM_IMAGE_RATE, 30.0);
        EXPECT_EQ(__mvMV_AddTrack(to, DM_IMAGE, params, nullptr, &track), 0);
        __mvT_SetTimeScale(track, 600);
        return __mvT_CopyFramesAtTime(from, 0, __mvT_GetDuration(from, 600), 600, track, 0, 600, 0);
    }

    static MVtrack* firstTrack(MVmovie* movie)
    {
        MVtrack* track = nullptr;
        EXPECT_EQ(__mvMV_FindTrackByIndex(movie, 0, &track), 0);
        return track;
    }

    std::vector<MVmovie*> _made;
};

TEST_F(ChunkCopy, TheKernelsCopyIsTheCopyThroughMemory)
{
    struct Case {
        const char* name;
        int chunks;       // 700 small chunks make more than one batch
        int largest;      // the largest chunk's size
        size_t oldBytes;  // the destination file's bytes before, 0xEE
        int64_t writeAt;  // where the copy's space starts
        bool backwards;   // the copy reads the file from its end to its start
    };
    const Case cases[] = {
        {"into an empty file", 40, 3001, 0, 0, false},
        {"across batches", 700, 3001, 0, 0, false},
        {"over old bytes, across batches", 700, 3001, 4 << 20, 24, false},
        {"over old bytes and past their end", 400, 3001, 200000, 8, false},
        {"large and small chunks", 24, 700001, 3 << 20, 16, false},
        {"read backwards", 300, 3001, 0, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tag = std::to_string(++n);
        const std::string sourceFile = temp.file("source" + tag), kernelFile = temp.file("kernel" + tag),
                          memoryFile = temp.file("memory" + tag);
        MVmovie* source = movieOn(sourceFile, sourceFile);
        MVtrack* from = interleaved(source, c.chunks, c.largest, c.backwards);
        Bytes old(c.oldBytes, 0xee);
        MVmovie* kernel = movieOn(kernelFile, kernelFile, old);
        MVmovie* memory = movieOn("plain:" + memoryFile, memoryFile, old);
        for (MVmovie* to : {kernel, memory}) {
            __mvFM_SetLocationToWrite(to->_fileSpace, c.writeAt);
            ASSERT_EQ(copyInto(from, to), 0) << mvGetErrorStr(mvGetErrno());
        }
        Bytes viaKernel = readBytes(kernelFile);
        EXPECT_GT(viaKernel.size(), size_t(c.chunks) * size_t(c.largest) / 3);
        EXPECT_TRUE(viaKernel == readBytes(memoryFile));
        // And each chunk holds its bytes.
        MVtrack* copied = firstTrack(kernel);
        ASSERT_EQ(__mvT_GetNumDataIndex(copied), c.chunks);
        for (int i = 0; i < c.chunks; i += 7) {
            uint32_t size = 0;
            int params = 0, type = 0;
            int32_t frames = 0;
            ASSERT_EQ(__mvT_GetDataInfo(from, i, &size, &params, &type, &frames), 0);
            Bytes a(size), b(size);
            ASSERT_EQ(__mvT_ReadData(from, i, size, a.data()), 0);
            ASSERT_EQ(__mvT_ReadData(copied, i, size, b.data()), 0);
            EXPECT_TRUE(a == b) << i;
        }
    }
}

// Chunks of the movie's own file copied over the place they are read from
// (its space handed out again) are all read before they are overwritten.
TEST_F(ChunkCopy, OverItsOwnChunksTheCopyReadsThemFirst)
{
    std::vector<Bytes> files;
    for (const std::string& name : {std::string(), std::string("plain:")}) {
        std::string path = temp.file("own" + std::to_string(files.size()));
        MVmovie* movie = movieOn(name + path, path);
        MVdirList* list = __mvT_DirList(interleaved(movie, 60));
        std::vector<MVdataPiece> pieces;
        for (int i = 0; i < list->_count; ++i) {
            const MVdirEntry& e = list->_entries[i];
            pieces.push_back(MVdataPiece{e._dataRef, e._offset, e._size});
        }
        ASSERT_GT(pieces.back()._offset, 60000);
        int own = __mvDL_FindDataRef(list, movie->_storage);
        ASSERT_GE(own, 0);
        __mvFM_SetLocationToWrite(movie->_fileSpace, 40000);
        std::vector<int64_t> offsets;
        ASSERT_EQ(__mvDL_CopyChunkData(list, pieces, list, own, &offsets), 0)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(offsets.front(), 40000);
        files.push_back(readBytes(path));
    }
    EXPECT_TRUE(files[0] == files[1]);
}

TEST_F(ChunkCopy, AcrossFileSystemsTheCopyIsTheSame)
{
    // Shared memory's file system is another than the temporary folder's.
    std::string other = "/dev/shm/mvchunkcopy" + std::to_string(getpid());
    struct stat shm {}, tmp {};
    if (stat("/dev/shm", &shm) != 0 || stat(temp.path().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system";
    MVmovie* source = movieOn(other, other);
    MVtrack* from = interleaved(source, 20, 700001);
    MVmovie* kernel = movieOn(temp.file("kernel.mv"), temp.file("kernel.mv"));
    MVmovie* memory = movieOn("plain:" + temp.file("memory.mv"), temp.file("memory.mv"));
    EXPECT_EQ(copyInto(from, kernel), 0) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(copyInto(from, memory), 0) << mvGetErrorStr(mvGetErrno());
    EXPECT_TRUE(readBytes(temp.file("kernel.mv")) == readBytes(temp.file("memory.mv")));
    unlink(other.c_str());
}

TEST_F(ChunkCopy, ASourceThatEndsEarlyFailsAsThroughMemory)
{
    for (int largest : {3001, 700001}) {
        SCOPED_TRACE(largest);
        const std::string tag = std::to_string(largest);
        const std::string sourceFile = temp.file("source" + tag);
        MVmovie* source = movieOn(sourceFile, sourceFile);
        MVtrack* from = interleaved(source, 30, largest);
        // The last chunks' bytes are gone.
        ASSERT_EQ(truncate(sourceFile.c_str(), off_t(readBytes(sourceFile).size() / 2)), 0);
        MVmovie* kernel = movieOn(temp.file("kernel" + tag), temp.file("kernel" + tag));
        MVmovie* memory = movieOn("plain:" + temp.file("memory" + tag), temp.file("memory" + tag));
        mvClearErrno();
        EXPECT_EQ(copyInto(from, memory), -1);
        int throughMemory = mvGetErrno();
        EXPECT_NE(throughMemory, 0);
        mvClearErrno();
        EXPECT_EQ(copyInto(from, kernel), -1);
        EXPECT_EQ(mvGetErrno(), throughMemory);
        // Nothing of the failed copy is listed.
        EXPECT_EQ(__mvT_GetNumDataIndex(firstTrack(kernel)), 0);
    }
}

}  // namespace
