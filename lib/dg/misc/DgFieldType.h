// The type statics every field class of the library carries.
#ifndef DGFIELDTYPE_H
#define DGFIELDTYPE_H

#include <Inventor/SbName.h>
#include <Inventor/SoType.h>

//! Declares the type statics of a field class built on a shared body.
#define DG_FIELD_TYPE_HEADER(cls)                                          \
public:                                                                    \
    static void initClass();                                               \
    static void* createInstance();                                         \
    static SoType getClassTypeId() { return classTypeId; }                 \
    SoType getTypeId() const override { return classTypeId; }              \
                                                                           \
private:                                                                   \
    static SoType classTypeId

//! Defines them: the type is registered once under parentCls.
#define DG_FIELD_TYPE_SOURCE(cls, parentCls)                                \
    SoType cls::classTypeId;                                                \
    void* cls::createInstance() { return new cls; }                         \
    void cls::initClass()                                                   \
    {                                                                       \
        if (classTypeId != SoType::badType()) return;                       \
        classTypeId = SoType::createType(parentCls::getClassTypeId(), #cls, \
                                         &cls::createInstance, 0);          \
    }

#endif
