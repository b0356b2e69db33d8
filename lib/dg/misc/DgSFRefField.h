// The single-value fields that hold a pointer to a live object: the held
// object is referenced (by Refs) while the field holds it. The values are
// never read from or written to scene files; equality compares pointers.
#ifndef DGSFREFFIELD_H
#define DGSFREFFIELD_H

#include <Inventor/fields/SoSField.h>

#include "lib/dg/misc/DgFieldType.h"

//! Shared body of the pointer-holding single-value fields.
template <class T, class Refs>
class DgSFRefField : public SoSField {
public:
    ~DgSFRefField() override { Refs::unref(_value); }

    //! The held pointer (a connected field is brought up to date first).
    T* getValue() const
    {
        evaluate();
        return _value;
    }
    //! Holds p (null allowed); the new value is referenced before the old
    //! one is released, so setting the held value keeps it alive.
    void setValue(T* p)
    {
        Refs::ref(p);
        Refs::unref(_value);
        _value = p;
        valueChanged();
    }
    //! Same pointer on both sides.
    int operator==(const DgSFRefField& f) const { return getValue() == f.getValue(); }
    int operator!=(const DgSFRefField& f) const { return !(*this == f); }

    //! Takes the other field's pointer.
    DgSFRefField& operator=(const DgSFRefField& f)
    {
        setValue(f.getValue());
        return *this;
    }

    SbBool isSame(const SoField& f) const override
    {
        return getTypeId() == f.getTypeId() && *this == static_cast<const DgSFRefField&>(f);
    }
    void copyFrom(const SoField& f) override { *this = static_cast<const DgSFRefField&>(f); }

protected:
    DgSFRefField() : _value(nullptr) {}

    //! Nothing is read: a scene file never carries these values.
    SbBool readValue(SoInput*) override { return TRUE; }
    //! Nothing is written.
    void writeValue(SoOutput*) const override {}

private:
    T* _value;  //!< held through Refs, or null
};

#endif
