// OMF movies through the stand-in toolkit: the binding pointed at the
// stand-in module, and the module's own calls for building and inspecting
// its files.
#ifndef TESTS_MOVIE_FORMATS_OMFI_OMFFIXTURE_H
#define TESTS_MOVIE_FORMATS_OMFI_OMFFIXTURE_H

#include <dlfcn.h>

#include <string>
#include <vector>

#include "movie/api/MVmovieFile.h"
#include "movie/internal/MVomfi.h"
#include "platform/omfi/OmfInterface.h"
#include "tests/movie/support/MovieFixture.h"

using Bytes = std::vector<unsigned char>;

//! The stand-in module's calls, resolved by the test itself.
struct StandIn {
    // Members are initialised in the order they are declared, and each pointer below is looked up
    // through this handle, so it has to stay first.
    void* handle = dlopen(OMF_STANDIN, RTLD_NOW);
    template <typename F>
    F get(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    omfiBeginSession_f begin = get<omfiBeginSession_f>("omfiBeginSession");
    omfiEndSession_f end = get<omfiEndSession_f>("omfiEndSession");
    omfiOpenFile_f open = get<omfiOpenFile_f>("omfiOpenFile");
    omfiCreateFile_f create = get<omfiCreateFile_f>("omfiCreateFile");
    omfmCleanup_f cleanup = get<omfmCleanup_f>("omfmCleanup");
    omfiCloseFile_f close = get<omfiCloseFile_f>("omfiCloseFile");
    omfmGetNthMediaDesc_f desc = get<omfmGetNthMediaDesc_f>("omfmGetNthMediaDesc");
    omfmSetMediaDesc_f setDesc = get<omfmSetMediaDesc_f>("omfmSetMediaDesc");
    omfmGetNumSamples_f samples = get<omfmGetNumSamples_f>("omfmGetNumSamples");
    omfmTIFFSetFrameNumber_f select = get<omfmTIFFSetFrameNumber_f>("omfmTIFFSetFrameNumber");
    omfmReadSamples_f read = get<omfmReadSamples_f>("omfmReadSamples");
    omfmWriteSamples_f write = get<omfmWriteSamples_f>("omfmWriteSamples");
    void (*addAudio)(OMFfile*, int32_t, int32_t, int32_t, const void*, int32_t) =
        get<void (*)(OMFfile*, int32_t, int32_t, int32_t, const void*, int32_t)>(
            "omfTestAddAudioMedia");
    void (*failNext)(int32_t, const char*) = get<void (*)(int32_t, const char*)>("omfTestFailNextCall");
    int32_t (*lastRead)() = get<int32_t (*)()>("omfTestLastReadRequest");
};

//! A stand-in file opened for looking at.
struct OpenedOmf {
    OpenedOmf(const StandIn& s, const std::string& path) : standIn(s)
    {
        // A failed open leaves `file` null, which tests check before using it. The session is
        // ended either way, after the file is closed.
        session = s.begin();
        file = s.open(session, path.c_str());
    }
    ~OpenedOmf()
    {
        if (file) standIn.close(file);
        standIn.end(session);
    }
    // Media are counted from 1, so desc(1) describes the first. Starting from a zeroed descriptor
    // keeps stray values out of the result.
    OMFmediaDesc desc(int n) const
    {
        OMFmediaDesc d{};
        standIn.desc(file, n, &d);
        return d;
    }
    // `j` counts from 0 while the toolkit's frame numbers start at 1, so sample(1, 0) selects
    // frame 1. The selection must come before the read. The buffer starts at 4 MiB, well above the
    // 921600 bytes of a 640x480 RGB frame, and is then cut to the count the read returned.
    Bytes sample(int media, int j) const
    {
        Bytes out(1 << 22);
        standIn.select(file, media, j + 1);
        out.resize(size_t(standIn.read(file, media, int32_t(out.size()), out.data())));
        return out;
    }
    // Only a reference is held, so the StandIn must outlive this object; the fixture's member
    // does.
    const StandIn& standIn;
    OMFsession* session = nullptr;
    OMFfile* file = nullptr;
};

struct OmfFixture : MovieFixture {
    void SetUp() override
    {
        MovieFixture::SetUp();
        __mvOMFI_SetPluginPath(OMF_STANDIN);
        // A fatal failure in SetUp makes gtest skip the test body, so no test calls through
        // pointers looked up in a module that did not load.
        ASSERT_NE(standIn.handle, nullptr) << dlerror();
    }
    void TearDown() override
    {
        __mvOMFI_SetPluginPath(nullptr);
        MovieFixture::TearDown();
    }

    //! A new OMF movie on `name` with one image track of `params`.
    MVid create(const std::string& name, DMparams* params, MVid* track)
    {
        // Returns 0 if the file cannot be made, and then leaves `track` as it was. Otherwise the
        // movie is the caller's to close.
        Params movieParams;
        mvSetMovieDefaults(movieParams, MV_FORMAT_OMFI);
        MVid movie = 0;
        EXPECT_EQ(mvCreateFile(temp.file(name).c_str(), movieParams, nullptr, &movie), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        if (!movie) return 0;
        EXPECT_EQ(mvAddTrack(movie, DM_IMAGE, params, nullptr, track), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        return movie;
    }

    StandIn standIn;
};

//! Image track parameters for an OMF movie.
inline void imageParams(DMparams* p, int width, int height, int packing, const char* compression,
                        int interlacing, double quality)
{
    // The defaults go in first, since they would otherwise overwrite the settings that follow. The
    // rate is fixed at 25 to match the test pictures.
    dmSetImageDefaults(p, width, height, packing);
    dmParamsSetString(p, DM_IMAGE_COMPRESSION, compression);
    dmParamsSetEnum(p, DM_IMAGE_INTERLACING, interlacing);
    dmParamsSetFloat(p, DM_IMAGE_QUALITY_SPATIAL, quality);
    dmParamsSetFloat(p, DM_IMAGE_RATE, 25.0);
    dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
}

#endif
