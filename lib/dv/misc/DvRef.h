// Intrusive reference count at the root of every library object.
#ifndef LIB_DV_MISC_DVREF_H
#define LIB_DV_MISC_DVREF_H

#include <cstdint>

#include "platform/base/FatalAssert.h"

//! Reference-counted object: new objects start at 0; the last unref deletes.
class DvRef {
public:
    DvRef() : _ref(0) {}
    DvRef(const DvRef&) : _ref(0) {}
    DvRef& operator=(const DvRef&) { return *this; }
    virtual ~DvRef() {}

    //! Takes a reference.
    void ref() { _ref += 1; }
    //! Releases a reference; deletes the object when it was the last.
    void unref()
    {
        FATAL_ASSERT(_ref > 0);
        if (--_ref == 0) delete this;
    }
    //! Releases a reference without deleting at 0 (for handing an object back).
    void unrefNoDelete()
    {
        FATAL_ASSERT(_ref > 0);
        --_ref;
    }
    //! The current count.
    int32_t getRefCount() const { return _ref; }

    //! Takes a reference on obj when it is not null.
    static void refIf(DvRef* obj) { if (obj) obj->ref(); }
    //! Releases a reference on obj when it is not null.
    static void unrefIf(DvRef* obj) { if (obj) obj->unref(); }

protected:
    int32_t _ref;  //!< number of holders
};

#endif
