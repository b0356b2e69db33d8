// A holder of one reference on a data-library object: taken when stored,
// given back when replaced or destroyed, so that a report that unwinds a
// build drops what the build had made.
#ifndef TERROV_GEO_GEOREF_H
#define TERROV_GEO_GEOREF_H

#include <utility>

#include "lib/dv/misc/DvRef.h"

//! Counted reference on a T derived from DvRef.
template <typename T>
class GeoRef {
public:
    GeoRef() : _object(nullptr) {}
    //! Takes a reference on object (may be null).
    explicit GeoRef(T* object) : _object(object) { DvRef::refIf(_object); }
    GeoRef(const GeoRef& other) : _object(other._object) { DvRef::refIf(_object); }
    GeoRef(GeoRef&& other) noexcept : _object(other._object) { other._object = nullptr; }
    GeoRef& operator=(GeoRef other) noexcept
    {
        std::swap(_object, other._object);
        return *this;
    }
    ~GeoRef() { DvRef::unrefIf(_object); }

    //! Holds object instead (referenced first, so it may be the one held).
    void reset(T* object = nullptr) { *this = GeoRef(object); }
    T* get() const { return _object; }              //!< the object, or null
    T* operator->() const { return _object; }       //!< the object
    explicit operator bool() const { return _object != nullptr; }  //!< not null

private:
    T* _object;  //!< referenced, or null
};

#endif
