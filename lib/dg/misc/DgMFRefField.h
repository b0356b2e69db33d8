// The multiple-value fields that hold pointers to live objects. Every
// non-null value is referenced (by Refs) once per position that holds it;
// new values are referenced before old ones are released, so storing a
// value already present never frees it. The count and the allocated count
// are kept equal. Values are never read from or written to scene files.
#ifndef DGMFREFFIELD_H
#define DGMFREFFIELD_H

#include <Inventor/fields/SoMField.h>

#include "lib/dg/misc/DgFieldType.h"

#include <cstdlib>
#include <cstring>

//! Shared body of the pointer-holding multiple-value fields.
template <class T, class Refs>
class DgMFRefField : public SoMField {
public:
    ~DgMFRefField() override { deleteAllValues(); }

    //! Value i (a connected field is brought up to date first).
    T* operator[](int i) const
    {
        evaluate();
        return _values[i];
    }
    //! The value array from start (null when the field is empty).
    T* const* getValues(int start) const
    {
        evaluate();
        return _values ? _values + start : nullptr;
    }

    //! Index of the first position holding p; otherwise -1, after appending
    //! p when addIfNotFound is set.
    int find(T* p, SbBool addIfNotFound = FALSE)
    {
        evaluate();
        for (int i = 0; i < num; i++)
            if (_values[i] == p) return i;
        if (addIfNotFound) set1Value(num, p);
        return -1;
    }

    //! Stores n values at start..start+n-1, growing the field as needed;
    //! other positions keep their values.
    void setValues(int start, int n, T* const* values)
    {
        evaluate();
        int c = num;
        for (int i = 0; i < n; i++) Refs::ref(values[i]);
        // The values may come from this field's own array (self-assignment),
        // which growing moves.
        T** fresh = static_cast<T**>(std::malloc(sizeof(T*) * (n > 0 ? n : 1)));
        if (n > 0) std::memcpy(fresh, values, sizeof(T*) * n);
        if (start + n > c) makeRoom(start + n);
        for (int i = start; i < start + n && i < c; i++) Refs::unref(_values[i]);
        for (int i = 0; i < n; i++) _values[start + i] = fresh[i];
        std::free(fresh);
        valueChanged();
    }

    //! Stores p at i, growing the field with nulls when i is past the end.
    void set1Value(int i, T* p)
    {
        evaluate();
        Refs::ref(p);
        if (i < num)
            Refs::unref(_values[i]);
        else
            makeRoom(i + 1);
        _values[i] = p;
        valueChanged();
    }

    //! The field then holds exactly p.
    void setValue(T* p)
    {
        evaluate();
        Refs::ref(p);
        makeRoom(1);
        Refs::unref(_values[0]);
        _values[0] = p;
        valueChanged();
    }

    //! Removes every value.
    void setValue()
    {
        deleteAllValues();
        valueChanged();
    }

    //! Same count and the same pointer at every position.
    int operator==(const DgMFRefField& f) const
    {
        evaluate();
        f.evaluate();
        if (num != f.num) return FALSE;
        for (int i = 0; i < num; i++)
            if (_values[i] != f._values[i]) return FALSE;
        return TRUE;
    }
    int operator!=(const DgMFRefField& f) const { return !(*this == f); }

    //! Takes the other field's values (assigning a field to itself keeps
    //! every value alive).
    DgMFRefField& operator=(const DgMFRefField& f)
    {
        evaluate();
        int n = f.getNum();
        if (n < num) deleteAllValues();
        setValues(0, n, f._values);
        return *this;
    }

    SbBool isSame(const SoField& f) const override
    {
        return getTypeId() == f.getTypeId() && *this == static_cast<const DgMFRefField&>(f);
    }
    void copyFrom(const SoField& f) override { *this = static_cast<const DgMFRefField&>(f); }

    //! Releases every value and frees the array.
    void deleteAllValues() override { allocValues(0); }

protected:
    DgMFRefField() : _values(nullptr) {}

    //! Resizes to m values: kept ones are copied, dropped ones released,
    //! new positions null.
    void allocValues(int m) override
    {
        int k = num < m ? num : m;
        T** fresh = m > 0 ? static_cast<T**>(std::malloc(sizeof(T*) * m)) : nullptr;
        for (int i = 0; i < k; i++) fresh[i] = _values[i];
        for (int i = m; i < num; i++) Refs::unref(_values[i]);
        std::free(_values);
        for (int i = k; i < m; i++) fresh[i] = nullptr;
        _values = fresh;
        num = maxNum = m;
    }

    //! Copies value from into to; the value is then held once per position.
    void copyValue(int to, int from) override
    {
        Refs::ref(_values[from]);
        Refs::unref(_values[to]);
        _values[to] = _values[from];
    }

    int fieldSizeof() const override { return sizeof(T*); }
    void* valuesPtr() override { return _values; }
    void setValuesPtr(void* ptr) override { _values = static_cast<T**>(ptr); }

    //! Nothing is read: a scene file never carries these values.
    SbBool readValue(SoInput*) override { return TRUE; }
    //! Nothing is written.
    void writeValue(SoOutput*) const override {}
    //! Nothing is read.
    SbBool read1Value(SoInput*, int) override { return TRUE; }
    //! Nothing is written.
    void write1Value(SoOutput*, int) const override {}

private:
    T** _values;  //!< num pointers, or null when empty
};

#endif
