// Binding files to the toolkit plug-in: which module is used, sessions per
// binding, and the toolkit's errors in the library's detail.
#include <sys/stat.h>

#include <filesystem>

#include "movie/formats/omfi/MVomfToolkit.h"
#include "movie/internal/MVerrno.h"
#include "tests/movie/formats/omfi/OmfFixture.h"

namespace {

struct OmfBinding : OmfFixture {
    //! A stand-in file with one small uncompressed video media object.
    std::string standInFile(const std::string& name)
    {
        std::string path = temp.file(name);
        OMFsession* session = standIn.begin();
        OMFfile* file = standIn.create(session, path.c_str());
        OMFmediaDesc d{OMF_PIXEL_RGB, OMF_LAYOUT_FULL, 4, 2, {25, 1}, 24, OMF_COMPRESSION_NONE, 0,
                       nullptr};
        standIn.setDesc(file, OMF_MEDIA_VIDEO, &d);
        // One 4 by 2 picture at 24 bits a pixel takes 4 * 2 * 3 = 24 bytes, in step with the
        // descriptor above.
        Bytes pixels(4 * 2 * 3, 9);
        standIn.write(file, int32_t(pixels.size()), pixels.data());
        standIn.cleanup(file);
        standIn.close(file);
        standIn.end(session);
        return path;
    }

    //! The kind of storage a named file gets.
    int kindOf(const std::string& path)
    {
        MVstorage* s = nullptr;
        EXPECT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &s), 0);
        // The expectation above does not stop the test, so a missing storage is reported as -1
        // instead of being dereferenced.
        int kind = s ? s->_kind : -1;
        __mvS_Destroy(s);
        return kind;
    }

    bool createsOmfMovie(const std::string& name)
    {
        Params params;
        mvSetMovieDefaults(params, MV_FORMAT_OMFI);
        MVid movie = 0;
        // The error number is left as the failed creation set it, for the caller to check.
        if (mvCreateFile(temp.file(name).c_str(), params, nullptr, &movie) != DM_SUCCESS)
            return false;
        mvClose(movie);
        return true;
    }

    //! A copy of the stand-in module with `mode`.
    std::string moduleCopy(const std::string& name, mode_t mode)
    {
        std::string path = temp.file(name);
        // copy_file refuses to overwrite, so each copy within a test needs a name of its own.
        std::filesystem::copy_file(OMF_STANDIN, path);
        // chmod sets the mode exactly, whatever the umask or the source file's mode.
        chmod(path.c_str(), mode);
        return path;
    }
};

TEST_F(OmfBinding, WithoutAUsablePluginFilesAreOrdinary)
{
    std::string path = standInFile("plain.omf");
    // The same file is first shown to bind with the default module, so the change to ordinary
    // storage below can only come from the module set there.
    EXPECT_EQ(kindOf(path), MV_STORAGE_OMFI);
    EXPECT_TRUE(createsOmfMovie("made.omf"));
    const char* unusable[] = {"/nonexistent/omfi.so", OMF_STANDIN_INCOMPLETE};
    for (const char* module : unusable) {
        SCOPED_TRACE(module);
        __mvOMFI_SetPluginPath(module);
        EXPECT_EQ(kindOf(path), MV_STORAGE_FILE);
        // Cleared so that the number checked below comes from the creation and not from the
        // binding before it. Binding falls back to ordinary storage, but creating an OMFI movie
        // has no such fallback and must fail.
        mvClearErrno();
        EXPECT_FALSE(createsOmfMovie("refused.omf"));
        EXPECT_EQ(mvGetErrno(), MV_DSO_ERROR);
        MVid movie = 0;
        EXPECT_NE(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS);
    }
}

TEST_F(OmfBinding, AModuleOthersCanChangeIsNotLoaded)
{
    std::string path = standInFile("plain.omf");
    // 0664 lets the group write to the module; the 0644 copy further down has the same contents,
    // so the mode alone decides.
    __mvOMFI_SetPluginPath(moduleCopy("writable.so", 0664).c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(kindOf(path), MV_STORAGE_FILE);
    // The second binding is there to show that the refusal is not reported again.
    EXPECT_EQ(kindOf(path), MV_STORAGE_FILE);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("writable.so"), std::string::npos);
    // First and last occurrence being the same means exactly one; the check above rules out the
    // case where both are npos.
    EXPECT_EQ(said.find("writable.so"), said.rfind("writable.so")) << "said once: " << said;

    __mvOMFI_SetPluginPath(moduleCopy("kept.so", 0644).c_str());
    EXPECT_EQ(kindOf(path), MV_STORAGE_OMFI);
}

TEST_F(OmfBinding, EachOpeningHasItsOwnSession)
{
    std::string path = standInFile("twice.omf");
    MVstorage* a = nullptr;
    MVstorage* b = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &a), 0);
    ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &b), 0);
    auto* first = static_cast<MVomfToolkit*>(a->_userData);
    auto* second = static_cast<MVomfToolkit*>(b->_userData);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first->session, second->session);
    EXPECT_NE(first->file, second->file);
    // The loaded module is shared, while the session and file belong to one binding.
    EXPECT_EQ(first->plugin, second->plugin);
    EXPECT_EQ(__mvOMFI_isOMFIFile(a), 1);
    // The second binding must still answer after the first is gone, which would fail if destroying
    // one ended a shared session.
    __mvS_Destroy(a);
    EXPECT_EQ(__mvOMFI_isOMFIFile(b), 1);
    __mvS_Destroy(b);
}

TEST_F(OmfBinding, ToolkitErrorsCarryTheToolkitsText)
{
    std::string path = standInFile("failing.omf");
    standIn.failNext(7, "media catalogue unreadable");
    MVid movie = 0;
    mvClearErrno();
    EXPECT_NE(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS);
    EXPECT_EQ(mvGetErrno(), MV_OMFI_ERROR);
    // The text looked up for the error number carries the toolkit's own message, searched for as a
    // part because other words may surround it.
    EXPECT_NE(std::string(mvGetErrorStr(MV_OMFI_ERROR)).find("media catalogue unreadable"),
              std::string::npos);
    // The next opening reads.
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS);
    mvClose(movie);
}

}  // namespace
