// The per-compare-type cache of the minimum and maximum cell shared by the
// array and data storages (private to them).
#ifndef LIB_DV_COLUMNS_DVCACHEDSTORAGE_H
#define LIB_DV_COLUMNS_DVCACHEDSTORAGE_H

#include "lib/dv/types/DvDataType.h"

//! Cached extremes for one compare type.
struct DvExtremeCache {
    dvCompareType compareType = DV_COMPARE_ORDER;  //!< what the cells are for
    const void* min = nullptr;                     //!< cached minimum, 0 if unknown
    const void* max = nullptr;                     //!< cached maximum, 0 if unknown

    //! Forgets both cells (the cells moved or the count grew).
    void clear() { min = max = nullptr; }

    //! The cached cell for ct, computing it with compute when unknown.
    template <typename F>
    const void* get(dvCompareType ct, const void*& slot, const DvDataType* type, F compute)
    {
        if (ct != compareType) {
            compareType = ct;
            clear();
        }
        if (slot != nullptr) return slot;
        const void* result = compute();
        // The type's shared null is not remembered: it says "none".
        if (result != nullptr && !type->isNull(result)) slot = result;
        return result;
    }
};

#endif
