// The library's calls: the per-thread error handler, the registry of live
// handles (a stale or null handle is refused, never followed) and the
// dispatch to the codec objects.
#include <cstdio>
#include <mutex>
#include <new>
#include <set>

#include "platform/cl/ClErrors.h"
#include "platform/cl/ClRingBuffer.h"
#include "platform/cl/ClScheme.h"

namespace {

// Playback threads decode while the application edits: each thread keeps
// the handler it installed.
thread_local CLerrorHandler currentHandler = nullptr;

std::mutex registryLock;
// Holds each open codec's address from openCodec until closeCodec; registryLock must be held
// around each use.
std::set<const ClCodec*>& liveHandles()
{
    static std::set<const ClCodec*> handles;
    return handles;
}

// The pointer is only compared with the stored addresses, so even a freed one can be asked about.
// The lock covers this lookup and not the codec call that follows it.
bool live(const ClCodec* codec)
{
    std::lock_guard<std::mutex> hold(registryLock);
    return codec && liveHandles().count(codec) != 0;
}

// The handle appears in the message as text only; the handler gets null in its place, since
// nothing may follow the pointer.
int badHandle(CLhandle handle)
{
    clReport(nullptr, CL_ERROR_BAD_HANDLE, "Bad compression library handle %p",
             static_cast<void*>(handle));
    return -1;
}

// Finds the scheme, makes the codec for the role and registers it. The caller's handle is cleared
// before the scheme lookup, so a failure past that point leaves null in it.
int openCodec(int number, ClCodec::Role role, CLhandle* handle)
{
    if (!handle) {
        clReport(nullptr, CL_ERROR_BAD_PARAM, "No place for the handle");
        return -1;
    }
    *handle = nullptr;
    const ClScheme* scheme = clFindScheme(number);
    if (!scheme) {
        clReport(nullptr, CL_ERROR_BAD_SCHEME, "Unknown scheme %d", number);
        return -1;
    }
    ClCodecMaker maker = role == ClCodec::Role::Compressor     ? scheme->compressor
                         : role == ClCodec::Role::Decompressor ? scheme->decompressor
                                                               : scheme->demux;
    if (!maker) {
        const char* what = role == ClCodec::Role::Compressor     ? "compressor"
                           : role == ClCodec::Role::Decompressor ? "decompressor"
                                                                 : "demultiplexer";
        clReport(nullptr, CL_ERROR_UNSUPPORTED, "Scheme %s has no %s", scheme->name, what);
        return -1;
    }
    std::unique_ptr<ClCodec> codec;
    try {
        codec = maker(*scheme);
    } catch (const std::bad_alloc&) {
        clReport(nullptr, CL_ERROR_NO_MEMORY, "No memory to open scheme %s", scheme->name);
        return -1;
    }
    // A maker may also answer with no codec; nothing is reported here in that case.
    if (!codec) return -1;
    std::lock_guard<std::mutex> hold(registryLock);
    // Registered while the unique_ptr still owns the codec, so an insertion that throws frees it;
    // ownership passes to the caller's handle only afterwards.
    liveHandles().insert(codec.get());
    *handle = codec.release();
    return 0;
}

int closeCodec(CLhandle handle, ClCodec::Role role)
{
    {
        std::lock_guard<std::mutex> hold(registryLock);
        // The order of the tests matters: role() is called only once the address is known to be
        // live. A codec closed through the wrong call, such as a decompressor through
        // clCloseCompressor, is refused and stays open.
        if (!handle || liveHandles().count(handle) == 0 || handle->role() != role) {
            clReport(nullptr, CL_ERROR_BAD_HANDLE, "Bad compression library handle %p",
                     static_cast<void*>(handle));
            return -1;
        }
        liveHandles().erase(handle);
    }
    // The address left the set first, so no later lookup finds a codec being destroyed; the lock
    // is released by now, so the destructor does not run under it.
    delete handle;
    return 0;
}

// The codec that owns a ring buffer, or null.
ClCodec* ringOwner(CLbufferHdl buffer)
{
    std::lock_guard<std::mutex> hold(registryLock);
    if (!buffer) return nullptr;
    // Only addresses are compared, and the buffer is not followed; null was refused above so that
    // it cannot match a codec whose ring() is null. Once a codec is closed, its ring is no longer
    // found.
    for (const ClCodec* codec : liveHandles())
        if (codec->ring() == buffer) return const_cast<ClCodec*>(codec);
    return nullptr;
}

// Here words counts ints, not pairs: two parameters are 4 words, and 3 is refused. An empty list
// passes even with null pairs.
int pairsOk(CLhandle handle, int* pairs, int words)
{
    if (!live(handle)) return badHandle(handle);
    if (words < 0 || words % 2 != 0 || (words > 0 && !pairs))
        return handle->fail(CL_ERROR_BAD_PARAM, "Bad parameter list of %d words", words);
    return 0;
}

}  // namespace

void clReportV(CLhandle handle, int code, const char* format, va_list args)
{
    CLerrorHandler handler = currentHandler;
    // Without a handler on this thread the report is dropped; the calls still return their failure
    // value.
    if (!handler) return;
    char text[512];
    // Longer messages are cut to 511 characters and a terminator. The handler gets the result
    // through "%s", so a percent sign in the finished text is not read as a format.
    std::vsnprintf(text, sizeof text, format, args);
    handler(handle, code, "%s", text);
}

void clReport(CLhandle handle, int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    clReportV(handle, code, format, args);
    va_end(args);
}

CLerrorHandler clSetErrorHandler(CLerrorHandler handler)
{
    CLerrorHandler old = currentHandler;
    currentHandler = handler;
    return old;
}

int clQuerySchemeFromName(int schemeClass, const char* name)
{
    // An unknown or null name gives -1 without a report.
    const ClScheme* scheme = name ? clFindSchemeByName(schemeClass, name) : nullptr;
    return scheme ? scheme->number : -1;
}

int clOpenCompressor(int scheme, CLhandle* handle)
{
    return openCodec(scheme, ClCodec::Role::Compressor, handle);
}

int clOpenDecompressor(int scheme, CLhandle* handle)
{
    return openCodec(scheme, ClCodec::Role::Decompressor, handle);
}

int clOpenDemux(int scheme, CLhandle* handle)
{
    return openCodec(scheme, ClCodec::Role::Demux, handle);
}

int clCloseCompressor(CLhandle handle)
{
    return closeCodec(handle, ClCodec::Role::Compressor);
}

int clCloseDecompressor(CLhandle handle)
{
    return closeCodec(handle, ClCodec::Role::Decompressor);
}

int clCloseDemux(CLhandle handle)
{
    return closeCodec(handle, ClCodec::Role::Demux);
}

int clSetParams(CLhandle handle, int* pairs, int words)
{
    if (pairsOk(handle, pairs, words) != 0) return -1;
    // Pairs are applied in order up to the first refusal; those before it keep their effect.
    for (int i = 0; i < words; i += 2)
        if (handle->setParam(pairs[i], pairs[i + 1]) != 0) return -1;
    return 0;
}

int clGetParams(CLhandle handle, int* pairs, int words)
{
    if (pairsOk(handle, pairs, words) != 0) return -1;
    for (int i = 0; i < words; i += 2)
        if (handle->getParam(pairs[i], &pairs[i + 1]) != 0) return -1;
    return 0;
}

int clSetParam(CLhandle handle, int param, int value)
{
    if (!live(handle)) return badHandle(handle);
    return handle->setParam(param, value);
}

int clGetParam(CLhandle handle, int param)
{
    if (!live(handle)) return badHandle(handle);
    int value = 0;
    // A parameter whose value is -1 looks like a failure here; clGetParams keeps status and value
    // apart.
    return handle->getParam(param, &value) != 0 ? -1 : value;
}

int clGetParamID(CLhandle handle, const char* name)
{
    if (!live(handle)) return badHandle(handle);
    return handle->paramId(name);
}

int clCompress(CLhandle handle, int frames, const void* source, int* compressedSize,
               void* destination)
{
    if (!live(handle)) return badHandle(handle);
    if (!source || !compressedSize || !destination)
        return handle->fail(CL_ERROR_BAD_PARAM, "Null buffer passed to compress");
    return handle->compress(frames, source, compressedSize, destination);
}

int clDecompress(CLhandle handle, int frames, int compressedSize, const void* source,
                 void* destination)
{
    if (!live(handle)) return badHandle(handle);
    // A null source is accepted only together with size 0.
    if (!destination || compressedSize < 0 || (compressedSize > 0 && !source))
        return handle->fail(CL_ERROR_BAD_PARAM, "Bad buffers passed to decompress");
    return handle->decompress(frames, compressedSize, source, destination);
}

int clQueryMaxHeaderSize(int scheme)
{
    const ClScheme* s = clFindScheme(scheme);
    if (!s) {
        clReport(nullptr, CL_ERROR_BAD_SCHEME, "Unknown scheme %d", scheme);
        return -1;
    }
    return s->maxHeaderSize;
}

int clReadHeader(CLhandle handle, int size, const void* bytes)
{
    if (!live(handle)) return badHandle(handle);
    if (size < 0 || (size > 0 && !bytes))
        return handle->fail(CL_ERROR_BAD_PARAM, "Bad header of %d bytes", size);
    return handle->readHeader(size, bytes);
}

CLbufferHdl clCreateBuf(CLhandle handle, int kind, int, int size, void** memory)
{
    if (!live(handle)) {
        badHandle(handle);
        return nullptr;
    }
    if (kind != 2) {
        handle->fail(CL_ERROR_BAD_PARAM, "Only input ring buffers are made, not kind %d", kind);
        return nullptr;
    }
    // The ring stays with the codec, and ringOwner later finds that codec by the returned pointer.
    if (handle->makeRing(size) != 0) return nullptr;
    if (memory) *memory = handle->ring()->memory();
    return handle->ring();
}

int clQueryFree(CLbufferHdl buffer, int, void** freeData, int* wrap)
{
    if (!ringOwner(buffer)) {
        clReport(nullptr, CL_ERROR_BAD_HANDLE, "Bad ring buffer %p", static_cast<void*>(buffer));
        return -1;
    }
    std::size_t before = 0;
    std::size_t after = 0;
    // The result is freeSpace's first count and wrap receives its second; both out pointers are
    // optional.
    buffer->freeSpace(&before, &after);
    if (freeData) *freeData = buffer->head();
    if (wrap) *wrap = int(after);
    return int(before);
}

int clUpdateHead(CLbufferHdl buffer, int bytes)
{
    ClCodec* owner = ringOwner(buffer);
    if (!owner) {
        clReport(nullptr, CL_ERROR_BAD_HANDLE, "Bad ring buffer %p", static_cast<void*>(buffer));
        return -1;
    }
    // The sign is tested before the cast, as -1 would become a huge size_t.
    if (bytes < 0 || !buffer->advanceHead(std::size_t(bytes)))
        return owner->fail(CL_ERROR_BAD_PARAM, "%d bytes do not fit the ring buffer", bytes);
    return 0;
}
