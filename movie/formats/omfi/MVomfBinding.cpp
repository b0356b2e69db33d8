// Binding a file to the toolkit: a session and the file opened (or made)
// through it, kept while the storage lives.
#include <cerrno>
#include <new>

#include "movie/formats/omfi/MVomfPlugin.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"

// Ties a file to a toolkit session in an MVomfToolkit and turns toolkit errors into library
// errors. __mvOMFI_Verify_Create loads the plug-in, begins the session and then opens or makes the
// file; __mvOMFI_Destroy closes the file and ends the session. Code that has called the toolkit
// asks __mvOMFI_Check, which passes a pending error on through __mvOMFI_SetError and its fixed -1.
int __mvOMFI_SetError(int code, const char* text)
{
    __mvSetError(code, "%s", text ? text : "");
    return -1;
}

int __mvOMFI_Check(MVomfToolkit* t)
{
    int32_t code = t->api.omfiGetErrorCode(t->session);
    if (code == 0) return 0;
    return __mvOMFI_SetError(MV_OMFI_ERROR, t->api.omfiGetErrorString(t->session, code));
}

int __mvOMFI_Verify_Create(MVomfToolkit** toolkit, int mode, const char* name)
{
    *toolkit = nullptr;
    MVomfToolkit* t = new (std::nothrow) MVomfToolkit;
    if (!t) return -1;
    // The order matters: the session is begun through entries that __mvOMFI_Plugin has just filled
    // in.
    if (!__mvOMFI_Plugin(&t->plugin, &t->pluginPath, &t->api) ||
        !(t->session = t->api.omfiBeginSession())) {
        delete t;
        return -1;
    }
    t->file = mode == 2 ? t->api.omfiCreateFile(t->session, name)
                        : t->api.omfiOpenFile(t->session, name);
    if (!t->file) {
        t->api.omfiEndSession(t->session);
        errno = 0;
        delete t;
        return -1;
    }
    t->fileName = name;
    t->mode = mode;
    *toolkit = t;
    return 0;
}

int __mvOMFI_Destroy(MVomfToolkit* t)
{
    // The file is cleaned up and closed while its session still runs.
    if (t->file) {
        t->api.omfmCleanup(t->file);
        t->api.omfiCloseFile(t->file);
        t->file = nullptr;
    }
    int ended = t->api.omfiEndSession(t->session);
    delete t;
    return ended;
}

void __mvOMFI_Release(void* binding)
{
    __mvOMFI_Destroy(static_cast<MVomfToolkit*>(binding));
}

int __mvOMFI_isOMFIFile(MVstorage* storage)
{
    if (!storage || storage->_kind != MV_STORAGE_OMFI || !storage->_userData) return 0;
    MVomfToolkit* bound = static_cast<MVomfToolkit*>(storage->_userData);
    // A second session is used, so the test leaves the bound session and its open file alone.
    OMFsession* session = bound->api.omfiBeginSession();
    if (!session) return 0;
    OMFfile* file = bound->api.omfiOpenFile(session, bound->fileName.c_str());
    if (file) {
        bound->api.omfmCleanup(file);
        bound->api.omfiCloseFile(file);
    }
    bound->api.omfiEndSession(session);
    return file ? 1 : 0;
}
