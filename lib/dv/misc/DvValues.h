// Scratch buffer for several values of one size.
#ifndef LIB_DV_MISC_DVVALUES_H
#define LIB_DV_MISC_DVVALUES_H

#include <cstddef>

#include "platform/base/FatalAssert.h"

class DvDataType;

//! A buffer for n values of one cell type.
class DvValues {
public:
    DvValues() : _value(nullptr), _size(0), _number(1), _type(nullptr) {}
    ~DvValues();
    DvValues(const DvValues&) = delete;
    DvValues& operator=(const DvValues&) = delete;

    //! Sets the size of one value (only before a buffer exists).
    void setSize(unsigned size);
    //! Sets the number of values, keeping the first ones when keep is set.
    //! Held cells that go are released; new ones start all zero.
    void setNumber(unsigned n, char keep);
    //! Makes every value an all-zero cell of type (referenced, null for
    //! raw bytes again), which the buffer releases (freeData) when
    //! renumbered, given another type or destroyed.
    void holdCells(const DvDataType* type);
    //! The buffer (one must exist).
    void* value() const
    {
        FATAL_ASSERT(_value);
        return _value;
    }
    //! Value i of the buffer.
    void* value(unsigned i) const { return static_cast<char*>(value()) + size_t(i) * _size; }
    //! True when the buffer is the inline one.
    bool isInline() const { return _value == _inline; }
    unsigned size() const { return _size; }      //!< bytes per value
    unsigned number() const { return _number; }  //!< number of values

private:
    //! Reallocates the buffer from old values to _number.
    void resize(unsigned old, char keep);

    void* _value;       //!< null, _inline or a malloc'ed block
    unsigned _size;     //!< bytes per value
    unsigned _number;   //!< values in the buffer
    const DvDataType* _type;  //!< referenced type of held cells, or null
    alignas(8) unsigned char _inline[8];
};

#endif
