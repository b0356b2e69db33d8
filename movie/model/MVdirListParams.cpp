// Directory list: data-parameter entries, the formats chunks are stored in.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/model/MVdirListSteps.h"

int __mvDL_HasDataParamsKeys(const MVdirList* list, const DMparams* params)
{
    for (int i = 0; i < list->_keyCount; ++i)
        if (!dmParamsIsPresent(params, list->_keys[i]._name)) return 0;
    return 1;
}

int __mvDL_AddDataParamsEntry(MVdirList* list, DMparams* params)
{
    if (!list || !params || !list->_params || !__mvDL_HasDataParamsKeys(list, params)) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    if (list->_paramCount == list->_paramRoom) {
        int room = list->_paramRoom * 2;
        void* grown = std::realloc(list->_params, sizeof(DMparams*) * size_t(room));
        if (!grown) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
        list->_params = static_cast<DMparams**>(grown);
        list->_paramRoom = room;
    }
    list->_params[list->_paramCount] = params;
    return list->_paramCount++;
}

int __mvDL_SetDataParamsEntry(MVdirList* list, int index, DMparams* params)
{
    if (!list) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    if (!params) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    if (index < 0 || index >= list->_paramCount) {
        __mvSetErrno(MV_PARAM_OUT_OF_RANGE);
        return -1;
    }
    // The caller owns the list it replaces.
    list->_params[index] = params;
    return 0;
}

int __mvDL_GetNumDataParams(const MVdirList* list)
{
    return list ? list->_paramCount : -1;
}

DMparams* __mvDL_GetDataParamsByIndex(const MVdirList* list, int index)
{
    if (!list || index < 0 || index >= list->_paramCount) return nullptr;
    return list->_params[index];
}

namespace {

// The entries agree on the key list, whatever their byte order.
bool sameKeys(const MVdirList* list, const DMparams* a, const DMparams* b)
{
    for (int i = 0; i < list->_keyCount; ++i) {
        const char* key = list->_keys[i]._name;
        switch (list->_keys[i]._type) {
        case 0:
            if (dmParamsGetEnum(a, key) != dmParamsGetEnum(b, key)) return false;
            break;
        case 1:
            if (dmParamsGetInt(a, key) != dmParamsGetInt(b, key)) return false;
            break;
        case 2: {
            const char* x = dmParamsGetString(a, key);
            const char* y = dmParamsGetString(b, key);
            if (x != y && (!x || !y || std::strcmp(x, y) != 0)) return false;
            break;
        }
        case 3:
            // Whole numbers only: entries that differ in a fraction are one.
            if (std::trunc(dmParamsGetFloat(a, key)) != std::trunc(dmParamsGetFloat(b, key)))
                return false;
            break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

int __mvDL_SameDataParams(const MVdirList* list, const DMparams* a, const DMparams* b)
{
    // Samples stored in another byte order are another format.
    return sameKeys(list, a, b) && __mvAT_IsLittleEndian(a) == __mvAT_IsLittleEndian(b);
}

bool __mvDL_OneStoredFormat(const MVdirList* list)
{
    // A save swaps little-endian sound into a format that stores it
    // big-endian, so that its byte order then tells no entry apart.
    bool bigEndian = __mvDL_StoresBigEndianSound(list);
    for (int i = 1; i < list->_paramCount; ++i)
        if (!sameKeys(list, list->_params[0], list->_params[i]) ||
            (!bigEndian && !__mvDL_SameDataParams(list, list->_params[0], list->_params[i])))
            return false;
    return true;
}
