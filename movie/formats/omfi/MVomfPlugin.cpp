// Loading the toolkit plug-in: once per module path for the life of the
// process, and only from a file that only root or the running user can
// change.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "movie/formats/omfi/MVomfPlugin.h"

// Loads the toolkit module and hands out copies of its entry points. __mvOMFI_Plugin looks the
// chosen path up among the modules tried and calls load() for a new one, which checks the file's
// owner and mode, opens it and resolves the names. The outcome is remembered either way, so a path
// that failed is not tried again in this process. One mutex guards both the chosen path and the
// table; __mvOMFI_SetPluginPath and __mvOMFI_Plugin take it, and the helpers rely on that.
const char* const kOmfPluginDirectory = "/usr/lib/media/movie/";
const char* const kOmfPluginName = "omfi.so";

namespace {

struct Loaded {
    void* handle = nullptr;
    MVomfEntries api{};
};

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::string& chosenPath()
{
    static std::string path = std::string(kOmfPluginDirectory) + kOmfPluginName;
    return path;
}

// Modules tried, by path; a null handle is a module found unusable.
std::map<std::string, Loaded>& tried()
{
    static std::map<std::string, Loaded> modules;
    return modules;
}

bool trusted(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;  // absent: nothing to say
    bool owner = st.st_uid == 0 || st.st_uid == getuid();
    // Mode 0755 passes, 0775 is refused for its group bit. stat follows symbolic links, so it is
    // the file linked to that counts.
    if (owner && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    std::fprintf(stderr,
                 "Movie Library: %s is not used: it must belong to root or to you and be "
                 "writable by nobody else\n",
                 path.c_str());
    return false;
}

template <typename F>
bool resolve(void* handle, const char* name, F& slot)
{
    // F is deduced from the member, which gives the pointer that function's type.
    slot = reinterpret_cast<F>(dlsym(handle, name));
    return slot != nullptr;
}

bool resolveAll(void* handle, MVomfEntries& a)
{
    // The chain stops at the first missing name with earlier entries already filled, so a null
    // handle, not the entries, marks a module as unusable.
    return resolve(handle, "omfmGetNumMediaObjects", a.omfmGetNumMediaObjects) &&
           resolve(handle, "omfiGetErrorCode", a.omfiGetErrorCode) &&
           resolve(handle, "omfiGetErrorString", a.omfiGetErrorString) &&
           resolve(handle, "omfmGetNthMediaDesc", a.omfmGetNthMediaDesc) &&
           resolve(handle, "omfmSetMediaDesc", a.omfmSetMediaDesc) &&
           resolve(handle, "omfmSoftwareCodec", a.omfmSoftwareCodec) &&
           resolve(handle, "omfmGetNumSamples", a.omfmGetNumSamples) &&
           resolve(handle, "omfGetAudioInfoStruct", a.omfGetAudioInfoStruct) &&
           resolve(handle, "omfGetVideoInfoStruct", a.omfGetVideoInfoStruct) &&
           resolve(handle, "omfmGetJPEGComprTables", a.omfmGetJPEGComprTables) &&
           resolve(handle, "omfmTIFFSetFrameNumber", a.omfmTIFFSetFrameNumber) &&
           resolve(handle, "omfmReadSamples", a.omfmReadSamples) &&
           resolve(handle, "omfmWriteSamples", a.omfmWriteSamples) &&
           resolve(handle, "OMGetTIFFData", a.OMGetTIFFData) &&
           resolve(handle, "omfmAudioSetSampleNumber", a.omfmAudioSetSampleNumber) &&
           resolve(handle, "omfiBeginSession", a.omfiBeginSession) &&
           resolve(handle, "omfiEndSession", a.omfiEndSession) &&
           resolve(handle, "omfiOpenFile", a.omfiOpenFile) &&
           resolve(handle, "omfiCreateFile", a.omfiCreateFile) &&
           resolve(handle, "omfmCleanup", a.omfmCleanup) &&
           resolve(handle, "omfiCloseFile", a.omfiCloseFile) &&
           resolve(handle, "OMExactEditRateFromFloat", a.OMExactEditRateFromFloat) &&
           resolve(handle, "omfmSetJPEGComprTables", a.omfmSetJPEGComprTables) &&
           resolve(handle, "OMPutTIFDJPEGTableID", a.OMPutTIFDJPEGTableID);
}

Loaded load(const std::string& path)
{
    Loaded loaded;
    if (!trusted(path)) return loaded;
    // Lazy binding puts off the module's own function references until they are called; the names
    // needed here are looked up at once by resolveAll.
    void* handle = dlopen(path.c_str(), RTLD_LAZY);
    if (!handle) return loaded;
    // A module lacking a name stays loaded but unused.
    if (resolveAll(handle, loaded.api)) loaded.handle = handle;
    return loaded;
}

}  // namespace

void __mvOMFI_SetPluginPath(const char* path)
{
    std::lock_guard<std::mutex> hold(lock());
    // Affects later lookups only: toolkits already made hold their own copy of the entries. Null
    // brings back the default path.
    chosenPath() = path ? path : std::string(kOmfPluginDirectory) + kOmfPluginName;
}

bool __mvOMFI_Plugin(void** handle, std::string* path, MVomfEntries* api)
{
    std::lock_guard<std::mutex> hold(lock());
    const std::string& chosen = chosenPath();
    auto found = tried().find(chosen);
    // Loading happens with the mutex held, so two threads asking for the same path cannot both
    // load it.
    if (found == tried().end()) found = tried().emplace(chosen, load(chosen)).first;
    // On failure the three outputs are left as they were.
    if (!found->second.handle) return false;
    *handle = found->second.handle;
    *path = chosen;
    *api = found->second.api;
    return true;
}
