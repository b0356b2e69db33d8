// A stand-in OMF Interchange toolkit for tests: the 24 entry points over
// the stand-in's own container files, an error switch, and a call that adds
// audio media objects. Not installed.
#include <cmath>
#include <cstring>

#include "platform/omfi/OmfStandInFile.h"

// C linkage keeps the names unmangled so they can be looked up by name, and default visibility
// exports them even when the build hides symbols.
#define OMF_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The next call fails with this code and text (the test's switch).
int32_t failCode = 0;
std::string failText;
// Byte count asked for by the latest omfmReadSamples, recorded even if that read fails; -1 before
// the first.
int32_t lastReadRequest = -1;

// Clears the session's error first, so a call starting here leaves only its own outcome. An armed
// failure fires once: after omfTestFailNextCall(7, "x"), omfmGetNumSamples returns 0 with error 7,
// and the next call runs normally.
bool fails(OMFsession* s)
{
    s->error = 0;
    if (failCode == 0) return false;
    s->error = failCode;
    s->text = failText;
    failCode = 0;
    return true;
}

bool fails(OMFfile* f)
{
    return fails(f->session);
}

void error(OMFfile* f, const char* text)
{
    f->session->error = 1;
    f->session->text = text;
}

// Numbers are 1-based, so n = 1 is f->media[0]. The pointer goes into a vector and must not be
// kept once another media object is added.
OmfMedia* media(OMFfile* f, int32_t n)
{
    if (n < 1 || size_t(n) > f->media.size()) {
        error(f, "no such media object");
        return nullptr;
    }
    return &f->media[size_t(n) - 1];
}

// The write calls carry no media number; they act on the object added last.
OmfMedia* current(OMFfile* f)
{
    if (f->media.empty()) {
        error(f, "no media object described yet");
        return nullptr;
    }
    return &f->media.back();
}

}  // namespace

// Calls that do not consult fails(), such as omfiOpenFile and omfmCleanup, leave the failure armed
// for a later one. A code of 0 disarms it.
OMF_EXPORT void omfTestFailNextCall(int32_t code, const char* text)
{
    failCode = code;
    failText = text;
}

OMF_EXPORT int32_t omfTestLastReadRequest()
{
    return lastReadRequest;
}

// All bytes form a single sample, so the audio information and omfmGetNumSamples both report 1
// whatever the length.
OMF_EXPORT void omfTestAddAudioMedia(OMFfile* f, int32_t rate, int32_t width, int32_t channels,
                                     const void* data, int32_t bytes)
{
    OmfMedia m;
    m.kind = OMF_MEDIA_AUDIO;
    m.audio = {rate, width, channels, 1};
    const unsigned char* p = static_cast<const unsigned char*>(data);
    m.samples.emplace_back(p, p + bytes);
    f->media.push_back(m);
}

OMF_EXPORT int32_t omfmGetNumMediaObjects(OMFfile* f)
{
    return fails(f) ? 0 : int32_t(f->media.size());
}

// Reading the error does not clear it, but the next call that runs fails() does, so ask right
// after the call in question.
OMF_EXPORT int32_t omfiGetErrorCode(OMFsession* s)
{
    return s->error;
}

OMF_EXPORT const char* omfiGetErrorString(OMFsession* s, int32_t)
{
    return s->text.c_str();
}

// For audio, desc stays untouched; the returned kind tells the caller whether it was filled.
OMF_EXPORT int32_t omfmGetNthMediaDesc(OMFfile* f, int32_t n, OMFmediaDesc* desc)
{
    if (fails(f)) return 0;
    OmfMedia* m = media(f, n);
    if (!m) return 0;
    if (m->kind == OMF_MEDIA_VIDEO) {
        *desc = m->desc;
        // Points into the file object, so the name is good only until omfiCloseFile.
        desc->fileName = f->name.c_str();
    }
    return m->kind;
}

OMF_EXPORT void omfmSetMediaDesc(OMFfile* f, int32_t kind, const OMFmediaDesc* desc)
{
    if (fails(f)) return;
    if (!f->writing) return error(f, "file not open for writing");
    OmfMedia m;
    m.kind = kind;
    m.desc = *desc;
    // The caller's string may not outlive this call; omfmGetNthMediaDesc supplies the file's own
    // name instead.
    m.desc.fileName = nullptr;
    f->media.push_back(m);
    f->writeSample = 0;
}

OMF_EXPORT void omfmSoftwareCodec(OMFfile* f, int32_t)
{
    fails(f);
}

OMF_EXPORT int32_t omfmGetNumSamples(OMFfile* f, int32_t n)
{
    if (fails(f)) return 0;
    OmfMedia* m = media(f, n);
    return m ? int32_t(m->samples.size()) : 0;
}

OMF_EXPORT void omfGetAudioInfoStruct(OMFfile* f, int32_t n, OMFaudioInfo* info)
{
    if (fails(f)) return;
    if (OmfMedia* m = media(f, n)) *info = m->audio;
}

OMF_EXPORT void omfGetVideoInfoStruct(OMFfile* f, int32_t n, OMFvideoInfo* info)
{
    if (fails(f)) return;
    OmfMedia* m = media(f, n);
    if (!m) return;
    // Running totals with one entry more than there are samples: sizes 100, 150 and 120 give 0,
    // 100, 250, 370, and the last is also endOfData. The array lives in the media object, and each
    // call rebuilds it.
    m->offsets.assign(1, 0);
    for (const auto& s : m->samples) m->offsets.push_back(m->offsets.back() + int64_t(s.size()));
    info->sampleSize = m->samples.empty() ? 0 : int32_t(m->samples[0].size());
    info->offsets = m->desc.compression == OMF_COMPRESSION_JPEG ? m->offsets.data() : nullptr;
    info->numSamples = int32_t(m->samples.size());
    // Hundredths of the edit rate: 30000/1001 gives 2997. A zero denominator would divide by zero,
    // so it yields 100.
    info->timeScale = m->desc.editRate.denominator
                          ? int32_t(std::lround(double(m->desc.editRate.numerator) /
                                                m->desc.editRate.denominator * 100))
                          : 100;
    // The handle is simply the media number, which OMPutTIFDJPEGTableID takes back as n.
    info->tableIdHandle = n;
    info->endOfData = m->offsets.back();
}

OMF_EXPORT void omfmGetJPEGComprTables(OMFfile* f, int32_t n, unsigned char* l, unsigned char* c)
{
    if (fails(f)) return;
    if (OmfMedia* m = media(f, n)) {
        std::memcpy(l, m->luminance, 64);
        std::memcpy(c, m->chrominance, 64);
    }
}

// Stores the number unchecked; omfmReadSamples and omfmWriteSamples test it when they use it.
OMF_EXPORT void omfmTIFFSetFrameNumber(OMFfile* f, int32_t, int32_t frame)
{
    if (fails(f)) return;
    if (f->writing)
        f->writeSample = frame;
    else
        f->readSample = frame;
}

// The selection does not advance, so reading again returns the same sample from its start.
OMF_EXPORT int32_t omfmReadSamples(OMFfile* f, int32_t n, int32_t bytes, void* buffer)
{
    lastReadRequest = bytes;
    if (fails(f)) return 0;
    OmfMedia* m = media(f, n);
    if (!m) return 0;
    if (f->readSample < 1 || size_t(f->readSample) > m->samples.size()) {
        error(f, "sample out of range");
        return 0;
    }
    const auto& s = m->samples[size_t(f->readSample) - 1];
    int32_t count = std::min(bytes, int32_t(s.size()));
    std::memcpy(buffer, s.data(), size_t(count));
    return count;
}

OMF_EXPORT void omfmWriteSamples(OMFfile* f, int32_t bytes, const void* buffer)
{
    if (fails(f)) return;
    OmfMedia* m = current(f);
    if (!m) return;
    if (f->writeSample < 0) return error(f, "sample out of range");
    // Skipped frames become empty samples: writing frame 3 to a new object makes four, the first
    // three empty.
    if (m->samples.size() <= size_t(f->writeSample)) m->samples.resize(size_t(f->writeSample) + 1);
    const unsigned char* p = static_cast<const unsigned char*>(buffer);
    // The increment lets consecutive writes follow on without selecting each frame.
    m->samples[size_t(f->writeSample++)].assign(p, p + bytes);
}

OMF_EXPORT void* OMGetTIFFData(OMFfile*, int32_t)
{
    return nullptr;
}

OMF_EXPORT void omfmAudioSetSampleNumber(OMFfile* f, int32_t, int32_t)
{
    fails(f);
}

OMF_EXPORT OMFsession* omfiBeginSession()
{
    return new OMFsession;
}

OMF_EXPORT int32_t omfiEndSession(OMFsession* s)
{
    delete s;
    return 0;
}

OMF_EXPORT OMFfile* omfiOpenFile(OMFsession* s, const char* name)
{
    OMFfile* f = new OMFfile;
    if (!omfStandInLoad(name, f->media)) {
        delete f;
        return nullptr;
    }
    f->session = s;
    f->name = name;
    return f;
}

OMF_EXPORT OMFfile* omfiCreateFile(OMFsession* s, const char* name)
{
    // Saving an empty container first makes an unwritable name fail here, not at omfmCleanup.
    if (!omfStandInSave(name, {})) return nullptr;
    OMFfile* f = new OMFfile;
    f->session = s;
    f->name = name;
    f->writing = true;
    return f;
}

// Written media stay in memory until this call, so it must come before omfiCloseFile, which only
// frees the object.
OMF_EXPORT void omfmCleanup(OMFfile* f)
{
    if (f->writing && !omfStandInSave(f->name, f->media)) error(f, "cannot write the file");
}

OMF_EXPORT void omfiCloseFile(OMFfile* f)
{
    delete f;
}

OMF_EXPORT OMFrational OMExactEditRateFromFloat(double rate)
{
    double whole = std::round(rate);
    // Near-whole rates become n/1 and the rest n/1001: 25.0 gives 25/1, while 29.97 * 1001 =
    // 29999.97 rounds to 30000/1001.
    if (std::fabs(rate - whole) < 1e-4) return {int32_t(whole), 1};
    return {int32_t(std::lround(rate * 1001)), 1001};
}

OMF_EXPORT void omfmSetJPEGComprTables(OMFfile* f, const unsigned char* l, const unsigned char* c)
{
    if (fails(f)) return;
    if (OmfMedia* m = current(f)) {
        std::memcpy(m->luminance, l, 64);
        std::memcpy(m->chrominance, c, 64);
    }
}

#ifndef OMF_STANDIN_WITHOUT_TABLE_ID
// Defining the macro builds a plug-in that lacks this one entry point. The id stored here comes
// back as resolutionId from omfmGetNthMediaDesc.
OMF_EXPORT void OMPutTIFDJPEGTableID(OMFfile* f, int32_t n, int32_t id)
{
    if (fails(f)) return;
    if (OmfMedia* m = media(f, n)) m->desc.resolutionId = id;
}
#endif
