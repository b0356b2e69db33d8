// Run-time class identity for library objects without the platform's RTTI:
// each class has a static type record linked to its parent's.
#ifndef LIB_DV_MISC_DVBASE_H
#define LIB_DV_MISC_DVBASE_H

#include "lib/dv/misc/DvRef.h"
#include "lib/dv/misc/DvTypes.h"

//! A class's type record; its address is the class's type id.
struct DvTypeInfo {
    const DvTypeInfo* parent;  //!< the parent class's record, null for DvBase
};

//! Declares the class text and type record of a class derived from DvBase.
#define DV_BASE_HEADER(cls)                                              \
public:                                                                  \
    static const char* _className;                                       \
    static DvTypeInfo _typeInfo;                                         \
    static const char* classTypeName() { return _className; }            \
    static DvTypeId getClassTypeId() { return &_typeInfo; }              \
    const char* typeName() const override { return _className; }         \
    DvTypeId getTypeId() const override { return &_typeInfo; }

//! Defines them: the record links to the parent's (address only, so the
//! order of static initialisation does not matter).
#define DV_BASE_SOURCE(cls, parentCls, text)                             \
    const char* cls::_className = text;                                  \
    DvTypeInfo cls::_typeInfo = { &parentCls::_typeInfo };

//! Root of the library's classes: reference count plus class identity.
class DvBase : public DvRef {
public:
    static DvTypeInfo _typeInfo;  //!< root record (no parent)

    ~DvBase() override {}
    //! The class text used in messages and saved paths.
    virtual const char* typeName() const = 0;
    //! Address of the object's class type record.
    virtual DvTypeId getTypeId() const;
    //! True when other is exactly of this object's class.
    virtual Boolean isSameType(const DvBase* other) const;

    //! True when this object's class is id's class or derives from it.
    Boolean isSubClass(DvTypeId id) const;
    //! DvBase's own type record.
    static DvTypeId getClassTypeId() { return &_typeInfo; }
};

#endif
