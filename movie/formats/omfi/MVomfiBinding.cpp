// OMF Interchange binding while the toolkit is not loadable: every file is
// "not OMF", so storages fall through to their access method, and asking
// for an OMF storage explicitly fails as a dynamic-linking error.
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"

int __mvOMFI_Verify_Create(MVstorage*, const char*, int mode, void** binding)
{
    *binding = nullptr;
    // The open path's probe (mode 0) answers "not OMF" and leaves the error
    // number and detail as they were.
    if (mode != 0) __mvSetError(MV_DSO_ERROR, "OMF Interchange toolkit is not available");
    return -1;
}

void __mvOMFI_Release(void*) {}

int __mvOMFI_ReadFrame(MVstorage*, int32_t, void*)
{
    __mvSetError(MV_DSO_ERROR, "OMF Interchange toolkit is not available");
    return -1;
}

int __mvOMFI_WriteFrame(MVstorage*, int32_t, const void*, int)
{
    __mvSetError(MV_DSO_ERROR, "OMF Interchange toolkit is not available");
    return -1;
}

int __mvOMFI_isOMFIFile(MVstorage* storage)
{
    return storage && storage->_kind == MV_STORAGE_OMFI && storage->_userData ? 1 : 0;
}
